// Saving the table. The database is written to a temporary file beside its target, flushed and
// synced, and renamed over the target only when the writer reported success: a crash, a full disk
// or a failing writer leaves the previous file whole (and with it the next start's recovery).
#include "platform/FileOps.h"
#include "settings/SaveDatabase.h"

#include <cerrno>

#include "messages/ErrorText.h"
#include "messages/Messages.h"

namespace quorvel {

void MarkRecoveredScratch(SaveContext& ctx) { ctx.changesPending = true; }

int SaveDatabase(SaveContext& ctx, const std::string& path) {
  DatabaseSession& session = ctx.session;
  const bool toWorkingFile = path.empty();
  const std::string& target = toWorkingFile ? ctx.paths.workingPath : path;

  if (session.loadFailed) {
    // What is in memory is not what the file held: writing it would destroy the file.
    ReportMessage("The password database was not read correctly, so it will not be saved.\n"
                  "Nothing was written to\n%s\nRestart the program to read the file again.",
                  target.c_str());
    return kSaveFailed;
  }
  if (session.table.count == 0 && !session.firstRun) {
    int answer = ReportMessage(
        "You are about to save an empty PASSWD file.\nThis may wipe out existing password data.\n"
        "Do you wish to save the file?%?");
    if (answer != kIdYes) return kSaveOk;
  }

  LineWriter out;
  // The working file is ours; any other file is a name the user gave, written through.
  if (target.empty() || !out.Open(target, toWorkingFile ? LineWriter::Mode::Replace : LineWriter::Mode::Export)) {
    if (toWorkingFile) {
      ReportMessage("unable to open scratch file for write.");
    } else {
      ReportMessage("unable to open output file for write.\nfile name = %s", target.c_str());
    }
    ctx.settings.saveFailed = true;
    return kSaveCannotOpen;
  }

  int rc = ctx.writeDatabase ? ctx.writeDatabase(session, out) : WriteDatabase(session, out);
  if (rc != kResultOk) {
    // The writer has said what went wrong; the unfinished file is dropped with the writer.
    ctx.settings.saveFailed = true;
    return kSaveFailed;
  }
  if (!out.Finish()) {
    int error = errno;
    char reason[256];
    GetErrorText(reason, sizeof reason, error);
    ReportMessage("An error occurred while finishing the database file.\nfile name = %s\n%s\n"
                  "The previous contents of the file were kept.",
                  target.c_str(), reason);
    ctx.settings.saveFailed = true;
    return kSaveFailed;
  }
  FlushFolderOf(target);  // the rename itself is done; this only hurries it to the disk
  if (toWorkingFile) ctx.changesPending = true;
  return kSaveOk;
}

}  // namespace quorvel
