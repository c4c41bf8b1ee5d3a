// Writes "PasswdSettings.ini" (format 16) and "PasswdSettings.txt" (format 17). The new file is
// written beside the old one and renamed over it at the end, so a failed or interrupted write
// never leaves the list of kept copies half written.
#include <cerrno>
#include <string>

#include "dbfile/LineWriter.h"
#include "messages/Messages.h"
#include "settings/SettingsFile.h"

namespace quorvel {

namespace {

// Markers are cut to 23 characters, one less than the 24-character field the reader scans markers
// with.
constexpr int kMarkerMax = 23;
// The time tag limit is two less than the time field size the reader scans it with, and names and
// the other text fields are one less than theirs.
constexpr int kTimeTagMax = kTimeFieldSize - 2;
constexpr int kNameMax = kFileNameFieldSize - 1;
constexpr int kFieldMax = kDateFieldSize - 1;

// Gives column i, or an empty string when the parallel column is shorter; a negative i also lands
// there through the unsigned cast. Field then refuses the empty text, so a missing date fails the
// write instead of shifting lines.
const std::string& At(const std::vector<std::string>& column, int i) {
  static const std::string kNone;
  return static_cast<std::size_t>(i) < column.size() ? column[i] : kNone;
}

// Formats t in UTC in the same "%m-%d-%Y  %H:%M:%S" form as the kept-copy dates. The result is
// empty when gmtime_r fails or strftime finds no room, and Time reports that as a failure.
std::string TimeTag(std::time_t t) {
  std::tm parts{};
  if (gmtime_r(&t, &parts) == nullptr) return {};
  char text[32];
  std::size_t n = std::strftime(text, sizeof text, "%m-%d-%Y  %H:%M:%S", &parts);
  return std::string(text, n);
}

// Wraps the line writer so that every write returns a bool and each failure passes through Fail,
// which sets saveFailed and reports. Callers chain the writes with &&, so the first failure stops
// the rest.
class SettingsOutput {
 public:
  SettingsOutput(LineWriter& out, SettingsState& state) : out_(out), state_(state) {}

  bool Int(int value) {
    if (out_.WriteNumber(value) == kLineOk) return true;
    return Fail("Error writing exteneded settings file.");
  }
  bool FormatNumber(int value) {
    if (out_.WriteFormatNumber(value) == kLineOk) return true;
    return Fail("Error writing exteneded settings file.");
  }
  bool Marker(const char* marker) {
    if (out_.WriteString(marker, kMarkerMax) > 0) return true;
    return Fail("Error writing exteneded settings file.");
  }
  bool Time(std::time_t now) {
    std::string tag = TimeTag(now);
    int rc = out_.WriteString(tag, kTimeTagMax);
    if (rc == kLineFailed || tag.empty()) return Fail("Problem writing setting file, error outputing time string.");
    // A complete write returns one more than the text's length; any other count is reported as out
    // of range.
    if (rc != static_cast<int>(tag.size()) + 1)
      return Fail("Problem writing setting file, error outputing time string;\nnumber of characters out of range.");
    return true;
  }
  // `what` names the field in the messages, e.g. "backup file name". An empty field would be
  // taken for a skipped blank line on reading and shift every later line, so it is refused.
  bool Field(const std::string& value, int maxLength, const char* what) {
    // An empty value is never passed to the writer. It gets rc 0, which fails the check below
    // because an empty string needs rc 1; for "abc" only rc 4 passes.
    int rc = value.empty() ? 0 : out_.WriteString(value, maxLength);
    if (rc == kLineFailed) {
      std::string text = std::string("Problem writing settings file, error outputing ") + what + " string.";
      return Fail(text.c_str());
    }
    if (rc != static_cast<int>(value.size()) + 1) {
      std::string text = std::string("Problem writing settings file, error outputing ") + what +
                         " string;\nnumber of characters out of range.";
      return Fail(text.c_str());
    }
    return true;
  }
  bool Fail(const char* message) {
    state_.saveFailed = true;
    ReportMessage("%s", message);
    return false;
  }

 private:
  LineWriter& out_;
  SettingsState& state_;
};

// The header values of either list, so one WriteHeader serves both formats.
struct ListView {
  bool remote;
  int count;
  int toKeep;
  int minAge;
  int encryptOption;
  int checksumType;
};

// The order matches what the reader takes. It is the start marker, format, header line count,
// encryption and checksum options, and time, then integers per entry. A zero byte-flag count
// follows, then the two reserved zeros read when the header line count exceeds 12. The entry count
// comes twice, since the reader requires both to agree, then the minimum vector size, files to
// keep and minimum age.
bool WriteHeader(SettingsOutput& w, const ListView& list, std::time_t now) {
  return w.Marker(kSettingsStartMarker) &&
         w.FormatNumber(list.remote ? kSettingsFormatRemote : kSettingsFormatLocal) &&
         w.Int(kSettingsHeaderLines) && w.Int(list.encryptOption) && w.Int(list.checksumType) && w.Time(now) &&
         w.Int(kSettingsIntegersPerEntry) && w.Int(0) && w.Int(0) && w.Int(0) && w.Int(list.count) &&
         w.Int(list.count) && w.Int(kSettingsMinVectorSize) && w.Int(list.toKeep) && w.Int(list.minAge);
}

// Writes the entry number, line count, type 1 and the number again; the reader requires the number
// to equal the entry's 1-based position and the type to be 1.
bool WriteEntryHead(SettingsOutput& w, int n, int lines) { return w.Int(n) && w.Int(lines) && w.Int(1) && w.Int(n); }

// The zero and the end marker close the file only after everything else was written; a failure of
// the final commit also sets saveFailed through w.Fail.
int Finish(LineWriter& out, SettingsOutput& w, bool ok) {
  if (ok) ok = w.Int(0) && w.Marker(kSettingsEndMarker);
  if (!ok) return kSettingsWriteFailed;  // the old file stays as it was
  if (!out.Finish()) {
    w.Fail("Error writing exteneded settings file.");
    return kSettingsWriteFailed;
  }
  return kSettingsWriteOk;
}

// Fails before a SettingsOutput exists, so saveFailed is set here directly.
bool Open(LineWriter& out, const std::string& path, SettingsState& state) {
  if (out.Open(path, LineWriter::Mode::Replace)) return true;
  state.saveFailed = true;
  ReportMessage("unable to open settings file for write.");
  return false;
}

}  // namespace

// Entries go out in list order as numbers 1 to Count(), with names from BackupFileName and dates
// through At, so a short date column cannot be indexed past its end.
int WriteLocalSettings(const std::string& path, SettingsState& state, std::time_t now) {
  LineWriter out;
  // The list in memory is kept: it still names the copies on disk for a later write.
  if (!Open(out, path, state)) return kSettingsWriteCannotOpen;
  SettingsOutput w(out, state);
  const LocalKeptFiles& list = state.local;
  ListView view{false, list.Count(), list.NumberOfFilesToKeep, list.MinAgeDifference, list.SettingsEncryptOption,
                list.ChecksumType};
  bool ok = WriteHeader(w, view, now);
  for (int i = 0; ok && i < view.count; ++i) {
    ok = WriteEntryHead(w, i + 1, kLocalEntryLines);
    // A blank name gets its own message; once ok is false the Field calls below are skipped.
    if (ok && list.BackupFileName[i].empty())
      ok = w.Fail("Bad settings database. BackupFileName cannot be zero length.");
    ok = ok && w.Field(list.BackupFileName[i], kNameMax, "backup file name") &&
         w.Field(At(list.BackupFileDate, i), kFieldMax, "backup file date");
  }
  return Finish(out, w, ok);
}

// Same layout as the local writer, with the id and size fields after each date, so each entry has
// four text lines.
int WriteRemoteSettings(const std::string& path, SettingsState& state, std::time_t now) {
  LineWriter out;
  if (!Open(out, path, state)) return kSettingsWriteCannotOpen;
  SettingsOutput w(out, state);
  const RemoteKeptFiles& list = state.remote;
  ListView view{true, list.Count(), list.NumberOfRemoteFilesToKeep, list.RemoteMinAgeDifference,
                list.SettingsRemoteEncryptOption, list.RemoteChecksumType};
  bool ok = WriteHeader(w, view, now);
  for (int i = 0; ok && i < view.count; ++i) {
    ok = WriteEntryHead(w, i + 1, kRemoteEntryLines);
    if (ok && list.RemoteBackupFileName[i].empty())
      ok = w.Fail("Bad settings database. RemoteBackupFileName cannot be zero length.");
    ok = ok && w.Field(list.RemoteBackupFileName[i], kNameMax, "backup file name") &&
         w.Field(At(list.RemoteBackupFileDate, i), kFieldMax, "backup file date") &&
         w.Field(At(list.RemoteBackupFileID, i), kFieldMax, "backup file ID") &&
         w.Field(At(list.RemoteBackupFileSize, i), kFieldMax, "backup file Size");
  }
  return Finish(out, w, ok);
}

// Stamps the header with the current time.
int WriteLocalSettings(const std::string& path, SettingsState& state) {
  return WriteLocalSettings(path, state, std::time(nullptr));
}

int WriteRemoteSettings(const std::string& path, SettingsState& state) {
  return WriteRemoteSettings(path, state, std::time(nullptr));
}

}  // namespace quorvel
