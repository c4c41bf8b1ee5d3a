/*
 * Stop signals are recorded by a handler that only sets a flag, and ordinary code acts on them
 * later. WaitForInput blocks the signals around its check so ppoll is the only place they get
 * through. EndRunEarly takes the early-end action out of its shared slot, runs it, then ends by
 * the signal or by the exit code.
 */
#include "platform/StopSignals.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quorvel {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only the first signal is kept until ClearStopSignal; any later one is dropped.
volatile sig_atomic_t gPending = 0;
bool gInstalled = false;

std::function<void(const EarlyEnd&)>& Action() {
  static std::function<void(const EarlyEnd&)> action;
  return action;
}

// Restores the default disposition and unblocks the signal so that raise ends the process by it.
// The _exit(128 + signal) line, for example 143 for SIGTERM, runs only if raise returns.
[[noreturn]] void EndBySignal(int signal) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(signal, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

extern "C" void RecordStopSignal(int signal) {
  if (gPending == 0) gPending = signal;
}

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kStopSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = RecordStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  for (int s : kStopSignals) sigaction(s, &sa, nullptr);
  gInstalled = true;
}

void RestoreStopSignals() {
  if (!gInstalled) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int s : kStopSignals) sigaction(s, &sa, nullptr);
  gInstalled = false;
}

int PendingStopSignal() { return gPending; }

void ClearStopSignal() { gPending = 0; }

void SetEarlyEndAction(std::function<void(const EarlyEnd& how)> action) { Action() = std::move(action); }

void EndRunEarly(const EarlyEnd& how) {
  // Taken out first: the clean-up may itself meet a signal or the end of input.
  std::function<void(const EarlyEnd&)> action = std::move(Action());
  Action() = nullptr;
  if (action) action(how);
  // When a signal is given, the exit code is not used.
  if (how.signal > 0) EndBySignal(how.signal);
  std::fflush(nullptr);
  std::exit(how.exitCode);
}

void ActOnStopSignal() {
  const int signal = gPending;
  // With no action set, the signal stays recorded and the caller simply goes on.
  if (signal == 0 || !Action()) return;
  EndRunEarly(EarlyEnd{.signal = signal});
}

bool WaitForInput(int fd) {
  // The stop signals are held back between the check and the wait; ppoll lets them in only
  // while it waits, so one that arrives in between still ends the wait.
  const sigset_t stop = StopSet();
  sigset_t before;
  // If the mask cannot be changed, there is no wait and only the flag is reported.
  if (sigprocmask(SIG_BLOCK, &stop, &before) != 0) return gPending == 0;
  sigset_t during = before;
  // The during set is the caller's own mask with the three stop signals let through.
  for (int s : kStopSignals) sigdelset(&during, s);
  pollfd p{fd, POLLIN, 0};
  while (gPending == 0) {
    const int rc = ppoll(&p, 1, nullptr, &during);
    // Only an interrupted wait is retried. Ready input, end of input or any other error ends the
    // loop, and the caller's read sees which it was.
    if (rc >= 0 || errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return gPending == 0;
}

}  // namespace quorvel
