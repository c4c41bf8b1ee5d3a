#pragma once
// The run's sync flags, shared by the driver and every backend. One SyncState lives in the
// program object and is passed by reference; a default-constructed one is idle.
#include <atomic>

namespace quorvel {

// The result of a backend step the user stopped.
inline constexpr int kSyncKilled = 999;

struct SyncState {
  // Set when the user stops a sync: the progress window is closed, or Ctrl-C in text mode. A
  // signal handler may set it, so it is a lock-free atomic. Cleared before a sync starts and after
  // it ends.
  std::atomic<bool> JobKilled{false};
  // Set while a sync runs, so a second one cannot start inside it (the progress window repaints
  // while the sync runs in it).
  bool syncInProgress = false;
};
static_assert(std::atomic<bool>::is_always_lock_free, "JobKilled is set from a signal handler");

// The check every backend makes between two steps: when the user stopped the sync, reports the
// progress line " job killed " and returns true; the backend then returns kSyncKilled.
bool SyncJobKilled(const SyncState& state);

}  // namespace quorvel
