#pragma once
// A sync with the remote copy: fetch the remote list and the newest remote copy, merge that copy
// (opened with its own master password) into the table, save, upload the saved database as the
// next remote copy with the remote rotation, replace the remote "PasswdSettings.txt", log out.
#include "sync/SyncContext.h"

namespace quorvel {

// SyncRemote results.
inline constexpr int kSyncDone = 0;
inline constexpr int kSyncFailed = 1;

// Runs one sync; every failure is reported and ends it with kSyncFailed. Nothing local changes
// before the merge; the user's master password stays the user's whatever the remote copy's is;
// the remote keeps every earlier copy and its settings copy until the new ones are in place.
int SyncRemote(SyncContext& ctx);

}  // namespace quorvel
