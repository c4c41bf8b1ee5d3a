#pragma once
// Flags shared by the sync driver and every backend for the run of one sync.
#include <csignal>

namespace quorvel {

struct SyncState {
  // Set when the user stops a sync (progress window closed, Ctrl-C in text mode); a signal
  // handler may set it, hence the type. Backends poll it between steps and stop with 999.
  volatile std::sig_atomic_t jobKilled = 0;
};

inline bool JobKilled(const SyncState& state) { return state.jobKilled != 0; }

}  // namespace quorvel
