#pragma once
// The inactivity lock every front end shares: once two minutes pass without a completed action,
// the master password is demanded again before the next action. The front end restarts the lock
// after each completed action and checks it before each action; the clock can be replaced.
#include <cstdint>
#include <functional>

#include "platform/SecureMemory.h"

namespace quorvel {

class FrontEnd;

inline constexpr std::int64_t kLockMilliseconds = 120000;

// Milliseconds on a steady clock.
using LockClock = std::function<std::int64_t()>;

// Results of Unlock besides kEndProgram (the user quit at the password prompt).
inline constexpr int kUnlockOk = 0;
inline constexpr int kUnlockFailed = 1;  // every attempt missed: the action is abandoned

class InactivityLock {
 public:
  // Without a clock the lock measures std::chrono::steady_clock.
  InactivityLock();
  explicit InactivityLock(LockClock clock);

  void SetClock(LockClock clock);
  // The end of a completed action (and the start of the main loop): the deadline starts over and
  // the lock is open.
  void Restart();
  // Sets the flag once kLockMilliseconds have passed since the last Restart; true while locked.
  bool CheckLocked();
  bool Locked() const { return locked_; }

  // Before an action: when locked, asks the master password through `ask` up to `attempts`
  // times. A match restarts the lock. A miss reports "oops... try again !" (with a leading blank
  // when more than one attempt is allowed); the last of several misses adds
  // " are we having a bad day?". kUnlockOk, kUnlockFailed or kEndProgram.
  int Unlock(const std::function<int(SecretString&)>& ask, const SecretString& masterPassword, int attempts);
  // The same through the front end's master-password prompt.
  int Unlock(FrontEnd& frontEnd, const SecretString& masterPassword, int attempts);

 private:
  std::int64_t Now() const;

  LockClock clock_;
  std::int64_t lastAction_ = 0;
  bool locked_ = false;
};

}  // namespace quorvel
