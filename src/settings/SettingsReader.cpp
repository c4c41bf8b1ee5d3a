// Reads "PasswdSettings.ini" / "PasswdSettings.txt". Every line of the file may be preceded by
// one blank line, which is skipped; integers follow "%15i" scan rules.
#include <cstdint>
#include <limits>
#include <string>

#include "dbfile/LineReader.h"
#include "messages/Messages.h"
#include "settings/SettingsFile.h"

namespace quorvel {

namespace {

constexpr const char* kErrorReading = "Error reading settings file.";
constexpr int kMarkerFieldSize = 24;
constexpr int kWarnMinVectorSize = 4;
constexpr int kMinVectorHeadroom = 4;

// The lines of one settings file with the skip-one-blank rule applied to text lines as well.
class SettingsLines {
 public:
  explicit SettingsLines(LineReader& reader) : reader_(reader) {}
  bool Int(int& value) { return reader_.ReadNumber(value) == kLineOk; }
  // -1 when nothing could be read, else the length.
  int Text(std::string& out, int fieldSize) {
    int n = reader_.ReadText(out, fieldSize);
    if (n == 0) n = reader_.ReadText(out, fieldSize);
    return n < 0 ? -1 : n;
  }

 private:
  LineReader& reader_;
};

// What the body yields; committed to the state only when the whole file was read.
struct ParsedSettings {
  LocalKeptFiles local;
  RemoteKeptFiles remote;
};

bool Fail(const char* message) {
  ReportMessage("%s", message);
  return false;
}

bool ReadEntries(SettingsLines& in, bool remote, int count, int maxEntryNumber, int integersPerEntry,
                 int byteFlags, ParsedSettings& out) {
  for (int n = 1; n <= count; ++n) {
    int number = 0;
    if (!in.Int(number)) return Fail(kErrorReading);
    if (number < 0 || number > maxEntryNumber) return Fail("Bad settings file...\nRecord number out of range.");
    if (number != n) return Fail("Bad settings file...\nRecord out of sequence.");
    int lines = 0;
    if (!in.Int(lines)) return Fail(kErrorReading);
    if (!remote && lines != kLocalEntryLines) return Fail("Bad settings file...\nNumber of lines must be 6 (for now).");
    if (remote && lines != kRemoteEntryLines) return Fail("Bad settings file...\nNumber of lines must be 8.");
    int type = 0;
    if (!in.Int(type)) return Fail(kErrorReading);
    if (type != 1) return Fail("Bad settings file...\nRecord Type label bad.");
    int again = 0;
    if (!in.Int(again)) return Fail(kErrorReading);
    int integersRead = 4;
    if (byteFlags > 0) {
      int flags = 0;
      if (!in.Int(flags)) return Fail(kErrorReading);
      integersRead = 3;
    }
    // Room for integer fields a later version may add: the difference less one is skipped.
    for (int skip = integersPerEntry - integersRead - 1; skip > 0; --skip) {
      int unused = 0;
      if (!in.Int(unused)) return Fail(kErrorReading);
    }
    std::string name, date, id, size;
    if (in.Text(name, kFileNameFieldSize) <= 0) return Fail(kErrorReading);
    if (in.Text(date, kDateFieldSize) < 0) return Fail(kErrorReading);
    if (remote) {
      if (in.Text(id, kDateFieldSize) < 0) return Fail(kErrorReading);
      if (in.Text(size, kDateFieldSize) < 0) return Fail(kErrorReading);
      out.remote.Append(std::move(name), std::move(date), std::move(id), std::move(size));
    } else {
      out.local.Append(std::move(name), std::move(date));
    }
  }
  return true;
}

// One slot more than the minimum vector size, without overflowing for the largest size a file
// may state.
int SlotsFor(int minVectorSize) {
  return minVectorSize < std::numeric_limits<int>::max() ? minVectorSize + 1 : minVectorSize;
}

bool ReadBody(SettingsLines& in, bool remote, const SettingsReadOptions& options, ParsedSettings& out) {
  int headerLines = 0;
  if (!in.Int(headerLines)) return Fail(kErrorReading);
  if (options.databaseFormat == 16 && headerLines < kSettingsHeaderLines) return Fail(kErrorReading);

  int encryptOption = -1;
  int checksumType = -1;
  if (!in.Int(encryptOption) || !in.Int(checksumType)) return Fail(kErrorReading);
  // No encryption or checksum scheme is defined for this file.
  if (encryptOption != 0 || checksumType != 0) return Fail(kErrorReading);

  std::string timeWritten;
  if (in.Text(timeWritten, kTimeFieldSize) < 0) return Fail(kErrorReading);

  int integersPerEntry = 0;
  if (!in.Int(integersPerEntry)) return Fail(kErrorReading);
  if (integersPerEntry < kSettingsIntegersPerEntry)
    return Fail("error reading settings file...\nbad number of integer flags.");
  int byteFlags = 0;
  if (!in.Int(byteFlags)) return Fail(kErrorReading);
  if (byteFlags != 0) return Fail("error reading settings file...\nbad number of byte flags.");

  if (headerLines > 12) {
    int reserved = 0;
    if (!in.Int(reserved) || !in.Int(reserved)) return Fail(kErrorReading);
  }

  int count = 0;
  if (!in.Int(count)) return Fail(kErrorReading);
  if (count < 0) return Fail("error reading settings file...\nbad number of records.");
  int countAgain = 0;
  if (!in.Int(countAgain)) return Fail(kErrorReading);
  if (countAgain != count || count > kSettingsMaxEntries)
    return Fail("error reading settings file...\nbad number of backup file entries.");

  int minVectorSize = 0;
  if (!in.Int(minVectorSize)) return Fail(kErrorReading);
  if (minVectorSize < kWarnMinVectorSize) {
    ReportMessage("warning: minimum settings pointer vector size too small...\nreset to 4.");
    minVectorSize = kWarnMinVectorSize;
  }
  if (minVectorSize < count) minVectorSize = count + kMinVectorHeadroom;

  int toKeep = 0;
  if (!in.Int(toKeep)) return Fail(kErrorReading);
  if (toKeep < 0) return Fail("error reading settings file...\nbad minimum number of backup files to keep.");
  int minAge = 0;
  if (!in.Int(minAge)) return Fail(kErrorReading);
  if (minAge < 0) return Fail("error reading settings file...\nbad minimum age difference of backup files.");

  // 64-bit: a header count near the lowest int must not wrap round into a huge skip.
  for (std::int64_t skip = std::int64_t{headerLines} - 15; skip > 0; --skip) {
    std::string unused;
    if (in.Text(unused, kMarkerFieldSize) < 0) return Fail(kErrorReading);
  }

  // Only the slots the entries need are allocated: the vector size comes from the file.
  if (remote) {
    out.remote.capacity = SlotsFor(minVectorSize);
    out.remote.NumberOfRemoteFilesToKeep = toKeep;
    out.remote.RemoteMinAgeDifference = minAge;
    out.remote.RemoteBackupFileName.reserve(count);
  } else {
    out.local.capacity = SlotsFor(minVectorSize);
    out.local.NumberOfFilesToKeep = toKeep;
    out.local.MinAgeDifference = minAge;
    out.local.BackupFileName.reserve(count);
  }
  if (!ReadEntries(in, remote, count, minVectorSize, integersPerEntry, byteFlags, out)) return false;

  std::string trailer;
  if (in.Text(trailer, kTrailerFieldSize) < 0) return Fail(kErrorReading);
  return true;
}

}  // namespace

int ReadSettings(const std::string& path, int kind, SettingsState& state, const SettingsReadOptions& options) {
  const bool remote = (kind & 1) != 0;
  if (remote) state.remote.Clear();
  else state.local.Clear();

  LineReader reader;
  if (!reader.Open(path)) {
    ReportMessage("unable to open settings file.");
    return kSettingsCannotOpen;
  }
  SettingsLines in(reader);

  std::string marker;
  if (in.Text(marker, kMarkerFieldSize) < 0) {
    if (!remote) {
      bool helpShown = options.showFirstRunHelp && options.showFirstRunHelp();
      if (!helpShown)
        ReportMessage(
            "Unable to read (or empty) settings file...\nThe program will attempt to create one.\nNote : This is "
            "normal if it is the frist time that you have run this program.%&",
            static_cast<std::uint32_t>(0x4040));
      state.firstRun = true;
    }
    return kSettingsEmpty;
  }
  if (marker != kSettingsStartMarker) {
    ReportMessage("Bad settings file. Start string missing or corrupt.");
    return kSettingsBadStart;
  }

  int format = 0;
  if (!in.Int(format) || format < kSettingsFormatLocal || format > 18) {
    ReportMessage("Unrecognized settings file format.");
    return kSettingsBadFormat;
  }
  if ((format & 1) != (kind & 1)) {
    ReportMessage("Unexpected settings file format.");
    return kSettingsWrongKind;
  }

  ParsedSettings parsed;
  bool bodyOk = ReadBody(in, remote, options, parsed);

  std::string endMarker;
  if (in.Text(endMarker, kMarkerFieldSize) < 0) {
    ReportMessage("Error reading settings file.");
    return kSettingsEndUnreadable;
  }
  if (endMarker != kSettingsEndMarker) {
    ReportMessage("Bad settings file. End string missing.");
    return kSettingsBadEnd;
  }
  // A body that failed never counts as read, even when the end marker happens to follow.
  if (!bodyOk) return kSettingsEndUnreadable;

  if (remote) state.remote = std::move(parsed.remote);
  else state.local = std::move(parsed.local);
  return kSettingsOk;
}

}  // namespace quorvel
