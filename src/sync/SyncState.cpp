/*
 * Implements the between-steps stop check that the driver and every backend call.
 */
#include "sync/SyncState.h"

#include "messages/Messages.h"

namespace quorvel {

bool SyncJobKilled(const SyncState& state) {
  if (!state.JobKilled.load()) return false;
  ReportProgress(" job killed ");
  return true;
}

}  // namespace quorvel
