// Upload of the saved database as the next remote copy, and the rotation of the remote list.
#include "sync/RemoteRotation.h"

#include <sys/stat.h>

#include "messages/Messages.h"
#include "settings/BackupRotation.h"
#include "settings/SettingsFile.h"
#include "store/TagTime.h"
#include "sync/RemoteOperations.h"

namespace quorvel {

std::string NextRemoteCopyName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return NextBackupName(dot == std::string::npos ? name : name.substr(0, dot)) + ".txt";
}

int RemoteRotation(SyncContext& ctx, const std::string& settingsTemp) {
  return RemoteRotation(ctx, settingsTemp, CurrentTagText());
}

int RemoteRotation(SyncContext& ctx, const std::string& settingsTemp, const std::string& nowTag) {
  const std::string& working = ctx.save.paths.workingPath;
  struct stat st {};
  if (::stat(working.c_str(), &st) != 0) {
    ReportMessage("Unable to find the current local passwords database file %s.\nIt's location should be:\n%s\n"
                  "This error should be impossible. Check for a full disk or possible file permission problems.",
                  working.c_str(), working.c_str());
    return kRotationNoLocalFile;
  }
  RemoteKeptFiles& list = ctx.list();
  if (!ctx.save.changesPending && list.Count() == 0) return kRotationNothingSaved;
  if (st.st_size < 0) return kRotationNoSize;
  const std::string size = std::to_string(static_cast<unsigned long long>(st.st_size));

  std::string name = kFirstRemoteCopyName;
  if (list.Count() > 0) {
    const int minAge = list.RemoteMinAgeDifference;
    if (minAge != 0 && BackupAgeMinutes(list.RemoteBackupFileDate.back(), nowTag) <= minAge) return kRotationOk;
    name = NextRemoteCopyName(list.RemoteBackupFileName.back());
  }
  if (SyncJobKilled(ctx.state)) return kRotationUploadFailed;

  // A copy of that name left unlisted by a cut sync would otherwise stand beside the new one.
  RemoveOtherCopiesNamed(ctx, name, "");
  std::string id;
  if (PutRemoteFile(ctx, working, name, id) != kPutOk) {
    return list.Count() == 0 ? kRotationFirstUploadFailed : kRotationUploadFailed;
  }
  const int keep = list.NumberOfRemoteFilesToKeep > 0 ? list.NumberOfRemoteFilesToKeep : 1;
  while (list.Count() >= keep) {
    const std::string oldest = list.RemoteBackupFileName.front();
    // The copy just uploaded may carry an old entry's name; it stays.
    if (oldest != name && RemotePresent(ctx.type(), RemoteFileExists(ctx, oldest)) &&
        DeleteRemoteFile(ctx, list.RemoteBackupFileID.front(), oldest) != 0) {
      ReportMessage("Unable to delete old remote backup file.\nfilename : %s\nYou should check the file remote server)",
                    oldest.c_str());
    }
    list.RemoveOldest();
  }
  list.Append(name, nowTag, id, size);

  // The list goes to a temporary file: its failure is the sync's, not the local data's.
  SettingsState& settings = ctx.save.settings;
  const bool saveFailed = settings.saveFailed;
  const int written = WriteRemoteSettings(settingsTemp, settings);
  settings.saveFailed = saveFailed;
  return written == kSettingsWriteOk ? kRotationOk : kRotationListNotWritten;
}

}  // namespace quorvel
