// Merge another database file into the table; write the table to another file.
#include "settings/MergeWrite.h"

#include <filesystem>
#include <system_error>

#include "messages/Messages.h"
#include "settings/FileDialogs.h"
#include "store/RemoteSettings.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

// Opening the other file makes its password, options and load state the session's own. None of
// that may outlive the merge: later saves would re-key the user's database with the other file's
// password, or be refused because the other file failed to load.
class SessionKeeper {
 public:
  explicit SessionKeeper(DatabaseSession& s)
      : s_(s), password_(s.masterPassword), options_(s.options), firstRun_(s.firstRun),
        loadFailed_(s.loadFailed), handed_(s.handedPassword) {
    // The other file is always read with its own password, asked for now.
    s_.firstRun = false;
    s_.handedPassword = nullptr;
  }
  ~SessionKeeper() {
    s_.masterPassword = password_;
    s_.options = options_;
    s_.firstRun = firstRun_;
    s_.loadFailed = loadFailed_;
    s_.handedPassword = handed_;
  }
  SessionKeeper(const SessionKeeper&) = delete;
  SessionKeeper& operator=(const SessionKeeper&) = delete;

 private:
  DatabaseSession& s_;
  SecretString password_;
  DatabaseOptions options_;
  bool firstRun_;
  bool loadFailed_;
  SecretString* handed_;
};

}  // namespace

int MergeFile(SaveContext& ctx) {
  std::string fileName;
  int rc = OpenDatabaseFileDialog(ctx, fileName);
  if (rc == kDialogCancelled) return kResultOk;
  if (rc != kDialogChosen) {
    ReportMessage("OpenFileDialg on merge file failed!\nAborting merge...");
    return kResultOk;
  }
  if (fileName.empty()) return kResultOk;
  return MergeFromFile(ctx, fileName);
}

int MergeFromFile(SaveContext& ctx, const std::string& fileName) {
  // An empty file would send the opener into creating a new database (and a new master password)
  // in place of the merge.
  std::error_code ec;
  if (std::filesystem::file_size(fileName, ec) == 0 || ec) {
    ReportMessage("The file %s holds no password database.\nAborting merge...", fileName.c_str());
    return kResultOk;
  }

  DatabaseSession& session = ctx.session;
  std::string fileTime;
  if (GetFileTime2(fileName.c_str(), fileTime) != kFileTimeOk) {
    ReportMessage("GetFileTime2 on merge file failed!\nAborting merge...");
    return kResultOk;
  }
  session.fileTimeText = fileTime;

  const std::int32_t countBefore = session.table.count;
  int opened;
  {
    SessionKeeper keep(session);
    opened = OpenDatabase(session, fileName);
    if (opened != kResultOk && session.table.count > countBefore) TruncateTable(session.table, countBefore);
  }
  if (opened != kResultOk) return opened;

  SortAndMergeTable(session.table);
  ParseRemoteSettingsRecord(session.table, session.remote);
  int saved = SaveDatabase(ctx);
  return saved == kSaveOk ? kResultOk : saved;
}

int WriteFile(SaveContext& ctx) {
  std::string fileName;
  int rc = SaveDatabaseFileDialog(ctx, fileName);
  if (rc != kDialogChosen) {
    ReportMessage("SaveFileDialg for write file failed!\nAborting write...");
    return kSaveOk;
  }
  if (fileName.empty()) return kSaveOk;

  std::string fileTime;
  if (GetFileTime2(fileName.c_str(), fileTime) != kFileTimeOk) {
    ReportMessage("GetFileTime2 on write file failed!\nAborting write...");
    return kSaveOk;
  }
  ctx.session.fileTimeText = fileTime;
  int saved = SaveDatabase(ctx, fileName);
  if (saved == kSaveOk && ctx.namesChosenFiles) ReportMessage("File saved to %s", fileName.c_str());
  return saved;
}

}  // namespace quorvel
