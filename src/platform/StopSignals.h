#pragma once
// Ending a run early. SIGINT, SIGTERM and SIGHUP end a text or brief run the way Quit does, and so
// does a script that runs out with no terminal to go on from. The signal handler only records the
// signal; the run acts on it where that is safe: while it waits for input (WaitForInput, which
// InputLines uses) and at the points that call ActOnStopSignal. What the run does before it ends
// (restore the terminal, drop an untouched scratch copy, wipe the secrets) is start-up's early-end
// action; this file only ends the process after it.
#include <functional>

namespace quorvel {

// Handlers without SA_RESTART, so that a read blocked on the terminal returns.
void InstallStopSignals();
// Default dispositions again; a signal recorded but not yet acted on stays recorded.
void RestoreStopSignals();

// The recorded signal, or 0.
int PendingStopSignal();
// Forgets a recorded signal (tests).
void ClearStopSignal();

// How a run ends early: by a signal (signal > 0), else with an exit code.
struct EarlyEnd {
  int signal = 0;
  int exitCode = 0;
};

// Start-up's clean-up before an early end. It runs at most once and must not end the process.
void SetEarlyEndAction(std::function<void(const EarlyEnd& how)> action);
// Runs the early-end action, then ends the process: by the signal with its default disposition
// (so the parent sees how it ended), else with the exit code.
[[noreturn]] void EndRunEarly(const EarlyEnd& how);
// Ends the run early when a signal is recorded and an early-end action is set; returns otherwise.
void ActOnStopSignal();

// Waits until `fd` has input (or end of input) without losing a signal that arrives just before
// the wait. False when a stop signal is recorded.
bool WaitForInput(int fd);

}  // namespace quorvel
