// The text-mode sync: the run's sync, with Ctrl-C stopping it between two steps (the backends see
// JobKilled and end with " job killed ") instead of ending the program in the middle of it.
#include <signal.h>

#include <atomic>

#include "textui/TextMenus.h"

namespace quorvel {

namespace {

// The flag a Ctrl-C sets while a sync runs; a signal handler reaches nothing else.
std::atomic<std::atomic<bool>*> gStopFlag{nullptr};
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

void StopSync(int) {
  std::atomic<bool>* flag = gStopFlag.load();
  if (flag != nullptr) flag->store(true);
}

class CtrlCStopsSync {
 public:
  explicit CtrlCStopsSync(std::atomic<bool>& flag) {
    gStopFlag.store(&flag);
    struct sigaction action {};
    action.sa_handler = StopSync;
    sigemptyset(&action.sa_mask);
    // Reads and transfers go on; the sync notices the flag at its next step.
    action.sa_flags = SA_RESTART;
    installed_ = sigaction(SIGINT, &action, &previous_) == 0;
  }
  ~CtrlCStopsSync() {
    if (installed_) sigaction(SIGINT, &previous_, nullptr);
    gStopFlag.store(nullptr);
  }
  CtrlCStopsSync(const CtrlCStopsSync&) = delete;
  CtrlCStopsSync& operator=(const CtrlCStopsSync&) = delete;

 private:
  struct sigaction previous_ {};
  bool installed_ = false;
};

}  // namespace

int SyncTX(TextUiContext& ctx) {
  if (!ctx.hooks.sync) return kResultOk;
  if (ctx.syncState == nullptr) return ctx.hooks.sync();
  SyncState& state = *ctx.syncState;
  state.JobKilled = false;
  int rc;
  {
    CtrlCStopsSync stop(state.JobKilled);
    rc = ctx.hooks.sync();
  }
  state.JobKilled = false;
  return rc;
}

}  // namespace quorvel
