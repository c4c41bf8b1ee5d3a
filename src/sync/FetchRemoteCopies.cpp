// The fetch every backend shares after its own connect step: the remote list from the settings
// copy, then the newest remote database copy that exists.
#include <filesystem>
#include <system_error>

#include "messages/Messages.h"
#include "settings/SettingsFile.h"
#include "sync/RemoteOperations.h"

namespace quorvel {

namespace {

// The remote list comes from the server: a name that is not a plain file name would make the
// rotation read, overwrite or delete files outside the remote folder.
bool PlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

int CheckRemoteNames(const RemoteKeptFiles& list) {
  for (const std::string& name : list.RemoteBackupFileName) {
    if (!PlainFileName(name)) {
      ReportMessage("Bad remote settings file.\nThe remote backup file name \"%s\" is not a plain file name.",
                    name.c_str());
      return 2;
    }
  }
  return 0;
}

// Reads the settings copy into the remote list; a missing or empty copy is replaced by the
// current list first (a first sync).
int ReadRemoteList(SyncContext& ctx, const std::string& settingsTemp) {
  SettingsState& settings = ctx.save.settings;
  int rc = ReadSettings(settingsTemp, kSettingsKindRemote, settings);
  if (rc == kSettingsCannotOpen || rc == kSettingsEmpty) {
    // The temporary file is no local settings file: a failed write of it must not hold back the
    // end-of-run backup of the local data.
    const bool saveFailed = settings.saveFailed;
    WriteRemoteSettings(settingsTemp, settings);
    settings.saveFailed = saveFailed;
    rc = ReadSettings(settingsTemp, kSettingsKindRemote, settings);
  }
  // A damaged settings copy is no empty remote: going on would start the numbering afresh over
  // the copies that are there.
  if (rc != kSettingsOk) return 2;
  return CheckRemoteNames(settings.remote);
}

// No remote copy yet: the local database stands in for it, so the merge merges it with itself.
int UseLocalCopy(SyncContext& ctx, const std::string& databaseTemp) {
  std::error_code ec;
  std::filesystem::copy_file(ctx.save.paths.workingPath, databaseTemp,
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    ReportMessage("Copy of database to scratch file location failed.\nCheck file permisions or disk possibly full.");
    return 2;
  }
  ReportProgress("No remote password files found ... ");
  return 0;
}

// The newest listed copy that exists; -1 after the messages when none does.
int NewestExistingCopy(SyncContext& ctx) {
  const RemoteKeptFiles& list = ctx.list();
  const int newest = list.Count() - 1;
  const std::int32_t type = ctx.type();
  if (RemotePresent(type, RemoteFileExists(ctx, list.RemoteBackupFileName[newest]))) return newest;

  const std::string where = RemoteDisplayPath(ctx, list.RemoteBackupFileName[newest]);
  ReportMessage("Remote database file does not exsist.\nPossible bad remote settings file, corrupted file system, "
                "or someone moved or deleted the remote database file.\nThe file should be located at:\n%s",
                where.c_str());
  ReportMessage("%s will now try to find an older remote file to open.%!", ctx.programName.c_str());
  for (int i = newest - 1; i >= 0; --i) {
    if (RemotePresent(type, RemoteFileExists(ctx, list.RemoteBackupFileName[i]))) {
      const std::string found = RemoteDisplayPath(ctx, list.RemoteBackupFileName[i]);
      ReportMessage("%s found the following file and will now try to read it:\n%s.%!", ctx.programName.c_str(),
                    found.c_str());
      return i;
    }
  }
  ReportMessage("%s cound not find an older remote Database file\n%!", ctx.programName.c_str());
  return -1;
}

}  // namespace

int FetchRemoteCopies(SyncContext& ctx, const std::string& databaseTemp, const std::string& settingsTemp) {
  bool settingsFetched = false;
  int rc = ConnectRemote(ctx, settingsTemp, settingsFetched);
  if (rc != 0) return rc;

  if (!settingsFetched && RemotePresent(ctx.type(), RemoteFileExists(ctx, kRemoteSettingsCopyName))) {
    rc = GetRemoteFile(ctx, kRemoteSettingsCopyName, settingsTemp);
    if (rc != 0) return rc;
  }
  if (SyncJobKilled(ctx.state)) return kSyncKilled;

  rc = ReadRemoteList(ctx, settingsTemp);
  if (rc != 0) return rc;
  if (ctx.list().Count() == 0) return UseLocalCopy(ctx, databaseTemp);

  const int chosen = NewestExistingCopy(ctx);
  if (chosen < 0) return 2;
  if (SyncJobKilled(ctx.state)) return kSyncKilled;
  rc = GetRemoteFile(ctx, ctx.list().RemoteBackupFileName[chosen], databaseTemp);
  if (rc != 0) return rc > 0 ? -rc : -1;
  if (SyncJobKilled(ctx.state)) return kSyncKilled;
  return 0;
}

}  // namespace quorvel
