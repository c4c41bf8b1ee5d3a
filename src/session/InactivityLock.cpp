/*
 * The lock keeps the time of the last completed action and a locked flag. CheckLocked sets the
 * flag once kLockMilliseconds (two minutes) have passed. Only Restart clears it, either called
 * directly or after a matching password in Unlock.
 */
#include "session/InactivityLock.h"

#include <chrono>
#include <utility>

#include "messages/Messages.h"
#include "messages/ResultCodes.h"
#include "session/FrontEnd.h"

namespace quorvel {

InactivityLock::InactivityLock() : InactivityLock(LockClock{}) {}

InactivityLock::InactivityLock(LockClock clock) : clock_(std::move(clock)) { lastAction_ = Now(); }

void InactivityLock::SetClock(LockClock clock) {
  clock_ = std::move(clock);
  Restart();
}

// An injected clock takes priority. Otherwise the time comes from steady_clock in milliseconds,
// which never goes backwards.
std::int64_t InactivityLock::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void InactivityLock::Restart() {
  lastAction_ = Now();
  locked_ = false;
}

bool InactivityLock::CheckLocked() {
  // The lock is sticky. For example, with the last action at 0 and now at 120000 it locks, and
  // later calls return true without reading the clock.
  if (!locked_ && Now() - lastAction_ >= kLockMilliseconds) locked_ = true;
  return locked_;
}

int InactivityLock::Unlock(const std::function<int(SecretString&)>& ask, const SecretString& masterPassword,
                           int attempts) {
  if (!locked_) return kUnlockOk;
  for (int i = 0; i < attempts; ++i) {
    SecretString entered;
    const int rc = ask(entered);
    if (rc == kEndProgram) return kEndProgram;
    // A prompt result other than kResultOk or kEndProgram counts as a miss.
    if (rc == kResultOk && entered == masterPassword) {
      Restart();
      return kUnlockOk;
    }
    ReportMessage(attempts == 1 ? "oops... try again !" : " oops... try again !");
  }
  if (attempts > 1) ReportMessage(" are we having a bad day?");
  return kUnlockFailed;
}

int InactivityLock::Unlock(FrontEnd& frontEnd, const SecretString& masterPassword, int attempts) {
  return Unlock([&frontEnd](SecretString& out) { return frontEnd.AskMasterPassword(out); }, masterPassword, attempts);
}

}  // namespace quorvel
