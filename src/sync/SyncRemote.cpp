// The sync driver.
#include "sync/SyncRemote.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "messages/Messages.h"
#include "settings/MergeWrite.h"
#include "settings/TempFileName.h"
#include "store/RemoteSettings.h"
#include "store/TagTime.h"
#include "sync/RemoteOperations.h"
#include "sync/RemoteRotation.h"

namespace quorvel {

namespace {

// The two temporary files of a sync; both go when the sync ends, whatever the outcome (the
// database copy is encrypted, but a password file has no business lingering in /tmp).
struct TempFiles {
  std::string settings;
  std::string database;
  ~TempFiles() {
    if (!settings.empty()) ::unlink(settings.c_str());
    if (!database.empty()) ::unlink(database.c_str());
  }
};

// Whatever happens, the sync ends idle: the backend session closed (a failed step must not leave
// a server connection open), the remote list dropped, the remote settings read from the table
// again, and the flag cleared.
class SyncRun {
 public:
  explicit SyncRun(SyncContext& ctx) : ctx_(ctx) {
    ctx_.state.syncInProgress = true;
    // Each sync learns the remote list (and its rotation settings) from the remote side.
    ctx_.list() = RemoteKeptFiles{};
  }
  ~SyncRun() {
    if (connected) LogoutRemote(ctx_);
    ctx_.list() = RemoteKeptFiles{};
    // From now on the remote settings are the (merged) table's, as after any load.
    ParseRemoteSettingsRecord(ctx_.save.session.table, ctx_.remote());
    ctx_.state.syncInProgress = false;
  }
  SyncRun(const SyncRun&) = delete;
  SyncRun& operator=(const SyncRun&) = delete;

  bool connected = false;

 private:
  SyncContext& ctx_;
};

bool Fails(const char* message) {
  ReportMessage(message);
  return false;
}

bool MakeTempFiles(TempFiles& temp) {
  if (GetValidTempFileName(temp.settings) != kTempNameOk) {
    temp.settings.clear();
    return Fails("Unable to create temporary file for remote settings!\nAborting sync...");
  }
  if (GetValidTempFileName(temp.database) != kTempNameOk) {
    temp.database.clear();
    return Fails("Unable to create temporary file for remote passwords!\nAborting sync...");
  }
  return true;
}

// Merges the downloaded copy, asked for with its own master password, and saves the table.
// The remote settings of this sync stay in force until it ends (the merged table may carry
// another copy of them); the user's master password is kept by the merge.
bool MergeRemoteCopy(SyncContext& ctx, const std::string& databaseTemp) {
  std::string fileTime;
  if (GetFileTime2(databaseTemp.c_str(), fileTime) != kFileTimeOk) {
    return Fails("GetFileTime2 on merge file failed!\nAborting merge...");
  }
  std::error_code ec;
  if (std::filesystem::file_size(databaseTemp, ec) == 0 || ec) {
    ReportMessage("The file %s holds no password database.\nAborting merge...", databaseTemp.c_str());
    return false;
  }
  ReportProgress("Prompt for password of remote database file ...");
  const RemoteSettings inUse = ctx.remote();
  const int merged = MergeFromFile(ctx.save, databaseTemp);
  ::unlink(databaseTemp.c_str());
  ctx.remote() = inUse;
  // The opener and the save have said what went wrong.
  if (merged != kResultOk) return false;
  ReportProgress("Remote data merged into local database ...");
  return true;
}

// Replaces the remote settings copy. The path-based backends write it under a staging name and
// rename it over the old one; on Cloud at Cost the old copy is deleted once the new one is
// there. Either way the remote is never without a settings copy.
bool ReplaceSettingsCopy(SyncContext& ctx, const std::string& settingsTemp) {
  std::string id;
  if (SyncJobKilled(ctx.state) || PutRemoteFile(ctx, settingsTemp, kRemoteSettingsCopyName, id) != kPutOk) {
    return Fails("Unable to save the remote settings file!\nAborting sync...");
  }
  RemoveOtherCopiesNamed(ctx, kRemoteSettingsCopyName, id);
  return true;
}

}  // namespace

int SyncRemote(SyncContext& ctx) {
  if (ctx.state.syncInProgress) {
    ReportMessage("A synchronisation is already running.");
    return kSyncFailed;
  }
  SyncRun run(ctx);
  TempFiles temp;
  if (!MakeTempFiles(temp)) return kSyncFailed;

  run.connected = true;
  if (FetchRemoteCopies(ctx, temp.database, temp.settings) != 0) {
    ReportMessage("Unable to retrieve remote file for sync!\nAborting sync...");
    return kSyncFailed;
  }
  if (!MergeRemoteCopy(ctx, temp.database)) return kSyncFailed;

  if (RemoteRotation(ctx, temp.settings) != kRotationOk) {
    ReportMessage("Unable to save remote file!\nAborting sync...");
    return kSyncFailed;
  }
  if (!ReplaceSettingsCopy(ctx, temp.settings)) return kSyncFailed;

  ReportProgress("logging out ... ");
  run.connected = false;
  LogoutRemote(ctx);
  ReportProgress("done!%&", 1);
  return kSyncDone;
}

}  // namespace quorvel
