// Opening the database: the frame around the readers, and the create flow for an empty file.
#include <string>

#include "dbfile/CipherResources.h"
#include "dbfile/DatabaseFormat.h"
#include "dbfile/DatabaseInternal.h"
#include "dbfile/HashCycles.h"
#include "messages/Messages.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

int Failed(DatabaseSession& s) {
  s.loadFailed = true;
  return kResultFailed;
}

int FailWith(DatabaseSession& s, const char* message) {
  ReportMessage(message);
  return Failed(s);
}

// The file is empty: make a new database with a new master password, then read it back.
// On kResultOk the reader is open on the new file and `first` holds its first line.
int CreateDatabase(DatabaseSession& s, const std::string& path, LineReader& in, std::string& first) {
  if (s.firstRun) {
    ReportMessage(
        "The program will now create a new password database file for you. To do so, you must create a master "
        "password. You may change this later, if you wish.\nWhen you click the OK button below, another window will "
        "appear. Enter your new master password into both boxes in that window and then press Done.%!");
  } else if (ReportMessage("unable to read (or empty) passwd file.\nThe program will creat one for you.\nDo you wish "
                           "to continue?%?") != kIdYes) {
    return Failed(s);
  }
  s.createPath = path;
  // A new database is as strong as this machine allows at about a second per unlock; saves reuse
  // the digest computed at unlock, so they do not pay for it.
  s.options.autoHashCycles = true;
  s.options.hashCycles = s.newDatabaseCycles ? s.newDatabaseCycles() : SuggestedHashCycles();
  if (ReserveTable(s.table, kNewDatabaseCapacity) != kTableOk) return Failed(s);
  for (;;) {
    const int rc = s.newMasterPassword ? s.newMasterPassword() : kEndProgram;
    if (rc == kEndProgram) return Failed(s);
    if (!s.masterPassword.empty()) break;
    ReportMessage("You must set a password...\nTry again...");
  }
  in.Close();
  if (!in.Open(path)) return FailWith(s, "unable to re-open passwd file.");
  if (in.ReadText(first, kStartMarkerRead) <= 0) return FailWith(s, "unable to re-read (or empty) new passwd file.");
  return kResultOk;
}

int ReadBody(DatabaseSession& s, LineReader& in, const std::string& first) {
  if (first != kStartMarker) return FailWith(s, "Bad passwd file. Start string missing or corrupt.");
  int format = 0;
  if (in.ReadNumber(format) != kLineOk) return FailWith(s, kMsgReadError);
  if (static_cast<unsigned>(format) > static_cast<unsigned>(kLastFormat)) {
    return FailWith(s, "Unrecognized passwd file format.");
  }

  SecretTable& table = s.table;
  const std::int32_t before = table.count;
  ReadContext ctx{s, in, ProcessCipherState(), format};
  int rc = format < kFirstExtendedFormat ? ReadOldFormat(ctx) : ReadExtendedFormat(ctx);
  if (rc == kResultOk) {
    std::string end;
    const int n = in.ReadText(end, kEndMarkerRead);
    if (n < 0) {
      ReportMessage(kMsgReadError);
      rc = kResultFailed;
    } else if (end != kEndMarker) {
      ReportMessage("Bad passwd file. End string missing.");
    }
  }
  if (rc != kResultOk) {
    // Nothing of a partly read file stays in the table.
    TruncateTable(table, before);
    s.loadFailed = true;
    return rc;
  }
  in.Close();
  RebuildDerivedState(table);
  SortAndMergeTable(table);
  if (ParseRemoteSettingsRecord(table, s.remote) != kRemoteRecordOk) {
    return FailWith(s, "Error reading Remote Settings data from passwd file.");
  }
  s.options.lastFormatNumber = format;
  return kResultOk;
}

}  // namespace

int OpenDatabase(DatabaseSession& session, const std::string& path) {
  LineReader in;
  if (!in.Open(path)) return FailWith(session, "unable to open passwd file.");
  std::string fileTime;
  session.fileTimeText.clear();
  if (GetFileTime2(path.c_str(), fileTime) == kFileTimeOk) session.fileTimeText = fileTime;

  std::string first;
  bool created = false;
  if (in.ReadText(first, kStartMarkerRead) <= 0) {
    const int rc = CreateDatabase(session, path, in, first);
    if (rc != kResultOk) return rc;
    created = true;
    // The password was just set twice over: the read-back does not ask for it again.
    session.firstRun = true;
  }
  const int rc = ReadBody(session, in, first);
  // The first-run shortcut (no prompt) was only for reading back the file just made.
  if (created) session.firstRun = false;
  return rc;
}

}  // namespace quorvel
