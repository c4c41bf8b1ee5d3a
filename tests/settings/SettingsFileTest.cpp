/*
 * ReadSettings, WriteLocalSettings and WriteRemoteSettings are tested against settings text built
 * line by line. Each case changes single lines of a known good layout and checks the result code,
 * the exact messages caught by a MessageRecorder, and how many local entries are left. Fixed files
 * under QUORVEL_TEST_DATA_DIR must read back to known entries and must match the writers' output
 * byte for byte when the time is fixed. The writer tests check round trips at the extremes, and
 * that a refused entry or an unopenable folder leaves the old file and the list as they were.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

namespace quorvel {
namespace {

using test::MessageRecorder;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

constexpr std::time_t kFixedTime = 1709647629;  // 03-05-2024  14:07:09 UTC
const std::string kDataDir = std::string(QUORVEL_TEST_DATA_DIR) + "/settings/";
const std::string kBase = "/home/user/.local/share/passwdData/";

// Right-aligns v in 15 columns: Num(14) gives 13 spaces and then "14". The 32-byte buffer holds
// any int, including -2147483648.
std::string Num(int v) {
  char text[32];
  std::snprintf(text, sizeof text, "%15i", v);
  return text;
}

// The lines of a settings file; tests change single lines before joining them.
struct SettingsLinesBuilder {
  std::vector<std::string> lines;

  // Builds a good local file with `count` entries. It has 15 header lines, kStart through kAge,
  // then six lines per entry: number n, line count 6, record type 1, n again, the file path and
  // the date. A 0 line and the end marker close it. For count 2 that is 15 + 12 + 2 = 29 lines,
  // and the second entry starts at kFirstEntry + 6 = 21.
  static SettingsLinesBuilder Local(int count) {
    SettingsLinesBuilder b;
    b.lines = {"1s1t1a1r1t1o1f1f1i1l1e1", " 16", Num(14), Num(0), Num(0), "03-05-2024  14:07:09", Num(4), Num(0),
               Num(0), Num(0), Num(count), Num(count), Num(100), Num(20), Num(0)};
    for (int n = 1; n <= count; ++n) {
      for (const auto& l : {Num(n), Num(6), Num(1), Num(n), kBase + "PASSWD_" + std::to_string(n - 1),
                            std::string("03-01-2024  10:00:00")})
        b.lines.push_back(l);
    }
    b.lines.push_back(Num(0));
    b.lines.push_back("8e8n8d8o8f8f8i8l8e8");
    return b;
  }
  std::string Text() const {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
};

// Header line numbers (0-based) of the builder's layout.
enum Line { kStart, kFormat, kHeader, kEncrypt, kChecksum, kTime, kInts, kBytes, kRes1, kRes2, kCount, kCount2,
            // The indices follow Local's header order, so kFirstEntry (15) is the first line of
            // the first entry.
            kVector, kKeep, kAge, kFirstEntry };

// One reader case: the edit to apply, the kind passed to ReadSettings, the expected result, and
// every message in order.
struct ReadCase {
  const char* name;
  std::function<void(SettingsLinesBuilder&)> change;
  int kind;
  int result;
  std::vector<std::string> messages;
  int count;  // entries in the list after reading
};

class SettingsReaderTest : public ::testing::Test {
 protected:
  // Each call overwrites the same file in the test's temporary folder and returns its path.
  std::string Write(const std::string& text) {
    std::string path = (dir_.path() / "PasswdSettings.ini").string();
    WriteFileBytes(path, text);
    return path;
  }
  std::vector<std::string> Texts(const MessageRecorder& rec) {
    std::vector<std::string> all;
    for (const auto& m : rec.messages()) all.push_back(m.text);
    return all;
  }
  TempDir dir_;
};

TEST_F(SettingsReaderTest, EdgeCases) {
  const std::string kEndMissing = "Bad settings file. End string missing.";
  // Most body errors report their own message followed by kEndMissing, with kSettingsBadEnd as the
  // result.
  const std::vector<ReadCase> cases = {
      {"plain file", [](auto&) {}, kSettingsKindLocal, kSettingsOk, {}, 2},
      {"bad start marker", [](auto& b) { b.lines[kStart] = std::string("1s1t1a1r1t1o1f1f1i1l1eX"); }, kSettingsKindLocal,
       kSettingsBadStart, {"Bad settings file. Start string missing or corrupt."}, 0},
      {"format 15", [](auto& b) { b.lines[kFormat] = std::string(" 15"); }, kSettingsKindLocal, kSettingsBadFormat,
       {"Unrecognized settings file format."}, 0},
      {"format 19", [](auto& b) { b.lines[kFormat] = std::string(" 19"); }, kSettingsKindLocal, kSettingsBadFormat,
       {"Unrecognized settings file format."}, 0},
      {"format not a number", [](auto& b) { b.lines[kFormat] = std::string("x"); }, kSettingsKindLocal, kSettingsBadFormat,
       {"Unrecognized settings file format."}, 0},
      {"local reads format 17", [](auto& b) { b.lines[kFormat] = std::string(" 17"); }, kSettingsKindLocal, kSettingsWrongKind,
       {"Unexpected settings file format."}, 0},
      {"remote reads format 16 (the local list is left alone)", [](auto&) {}, kSettingsKindRemote,
       kSettingsWrongKind, {"Unexpected settings file format."}, 1},
      {"format 18 is local", [](auto& b) { b.lines[kFormat] = std::string(" 18"); }, kSettingsKindLocal, kSettingsOk, {}, 2},
      {"second entry numbered 3", [](auto& b) { b.lines[kFirstEntry + 6] = Num(3); }, kSettingsKindLocal,
       kSettingsBadEnd, {"Bad settings file...\nRecord out of sequence.", kEndMissing}, 0},
      {"entry number beyond the vector", [](auto& b) { b.lines[kFirstEntry] = Num(101); }, kSettingsKindLocal,
       kSettingsBadEnd, {"Bad settings file...\nRecord number out of range.", kEndMissing}, 0},
      {"entry of 7 lines", [](auto& b) { b.lines[kFirstEntry + 1] = Num(7); }, kSettingsKindLocal, kSettingsBadEnd,
       {"Bad settings file...\nNumber of lines must be 6 (for now).", kEndMissing}, 0},
      {"record type 2", [](auto& b) { b.lines[kFirstEntry + 2] = Num(2); }, kSettingsKindLocal, kSettingsBadEnd,
       {"Bad settings file...\nRecord Type label bad.", kEndMissing}, 0},
      {"empty file name", [](auto& b) { b.lines[kFirstEntry + 4] = std::string("\n"); }, kSettingsKindLocal, kSettingsBadEnd,
       {"Error reading settings file.", kEndMissing}, 0},
      {"3 integer fields", [](auto& b) { b.lines[kInts] = Num(3); }, kSettingsKindLocal, kSettingsBadEnd,
       {"error reading settings file...\nbad number of integer flags.", kEndMissing}, 0},
      {"byte flags", [](auto& b) { b.lines[kBytes] = Num(1); }, kSettingsKindLocal, kSettingsBadEnd,
       {"error reading settings file...\nbad number of byte flags.", kEndMissing}, 0},
      {"encryption option 1", [](auto& b) { b.lines[kEncrypt] = Num(1); }, kSettingsKindLocal, kSettingsBadEnd,
       {"Error reading settings file.", kEndMissing}, 0},
      {"negative count", [](auto& b) { b.lines[kCount] = Num(-1); }, kSettingsKindLocal, kSettingsBadEnd,
       {"error reading settings file...\nbad number of records.", kEndMissing}, 0},
      {"counts differ", [](auto& b) { b.lines[kCount2] = Num(1); }, kSettingsKindLocal, kSettingsBadEnd,
       {"error reading settings file...\nbad number of backup file entries.", kEndMissing}, 0},
      {"10001 entries", [](auto& b) { b.lines[kCount] = b.lines[kCount2] = Num(10001); }, kSettingsKindLocal,
       kSettingsBadEnd, {"error reading settings file...\nbad number of backup file entries.", kEndMissing}, 0},
      {"vector size 2", [](auto& b) { b.lines[kVector] = Num(2); }, kSettingsKindLocal, kSettingsOk,
       {"warning: minimum settings pointer vector size too small...\nreset to 4."}, 2},
      {"negative keep", [](auto& b) { b.lines[kKeep] = Num(-1); }, kSettingsKindLocal, kSettingsBadEnd,
       {"error reading settings file...\nbad minimum number of backup files to keep.", kEndMissing}, 0},
      {"negative age", [](auto& b) { b.lines[kAge] = Num(-1); }, kSettingsKindLocal, kSettingsBadEnd,
       {"error reading settings file...\nbad minimum age difference of backup files.", kEndMissing}, 0},
      {"failed body before a good end marker",
       [](auto& b) {
         // The body is cut off at the first entry, and the end marker follows right after the bad
         // age line. This gives only the age message and kSettingsEndUnreadable.
         b.lines[kAge] = Num(-1);
         b.lines.resize(kFirstEntry);
         b.lines.push_back("8e8n8d8o8f8f8i8l8e8");
       },
       kSettingsKindLocal, kSettingsEndUnreadable,
       {"error reading settings file...\nbad minimum age difference of backup files."}, 0},
      {"end marker missing", [](auto& b) { b.lines.pop_back(); }, kSettingsKindLocal, kSettingsEndUnreadable,
       {"Error reading settings file."}, 0},
      {"end marker wrong", [](auto& b) { b.lines.back() = std::string("8e8n8d8o8f8f8i8l8e9"); }, kSettingsKindLocal,
       kSettingsBadEnd, {kEndMissing}, 0},
      // The extremes of a signed count must not overflow (the sanitizer build checks this).
      {"header count at the lowest int", [](auto& b) { b.lines[kHeader] = Num(-2147483647 - 1); }, kSettingsKindLocal,
       kSettingsBadEnd, {"warning: minimum settings pointer vector size too small...\nreset to 4.", kEndMissing}, 0},
      {"vector size at the highest int", [](auto& b) { b.lines[kVector] = Num(2147483647); }, kSettingsKindLocal,
       kSettingsOk, {}, 2},
      {"header of 17 lines skips two", [](auto& b) {
         // The header count is raised to 17 and two extra lines are put before the first entry;
         // the reader must skip them and still find both entries.
         b.lines[kHeader] = Num(17);
         b.lines.insert(b.lines.begin() + kFirstEntry, {"extra one", "extra two"});
       }, kSettingsKindLocal, kSettingsOk, {}, 2},
      {"header of 12 lines has no reserved lines", [](auto& b) {
         b.lines[kHeader] = Num(12);
         // The erase range runs from kRes1 through kRes2 inclusive, which takes the two reserved
         // lines out of the header.
         b.lines.erase(b.lines.begin() + kRes1, b.lines.begin() + kRes2 + 1);
       }, kSettingsKindLocal, kSettingsOk, {}, 2},
      {"wider entries skip the difference less one", [](auto& b) {
         // The integer count goes from 4 to 6, and each entry gets one extra 0 line before its
         // file name. The later index is inserted first so the earlier index still points at the
         // first entry's name line.
         b.lines[kInts] = Num(6);
         b.lines.insert(b.lines.begin() + kFirstEntry + 10, Num(0));
         b.lines.insert(b.lines.begin() + kFirstEntry + 4, Num(0));
       }, kSettingsKindLocal, kSettingsOk, {}, 2},
  };
  // Every case starts again from a fresh two-entry file.
  for (const auto& c : cases) {
    SettingsLinesBuilder b = SettingsLinesBuilder::Local(2);
    c.change(b);
    std::string path = Write(b.Text());
    MessageRecorder rec;
    SettingsState state;
    // A stale entry is seeded first. A count of 0 shows that a failed read clears the list, a
    // count of 2 shows that a good read replaces it rather than appending, and the remote case's 1
    // shows that the local list was left alone.
    state.local.Append("stale", "stale");
    EXPECT_EQ(ReadSettings(path, c.kind, state), c.result) << c.name;
    EXPECT_EQ(Texts(rec), c.messages) << c.name;
    EXPECT_EQ(state.local.Count(), c.count) << c.name;
    EXPECT_EQ(state.remote.Count(), 0) << c.name;
    // A file with content never counts as a first run, whatever the outcome.
    EXPECT_FALSE(state.firstRun) << c.name;
  }
}

TEST_F(SettingsReaderTest, VectorSizeTwoGivesFiveSlots) {
  SettingsLinesBuilder b = SettingsLinesBuilder::Local(0);
  b.lines[kVector] = Num(2);
  MessageRecorder rec;
  SettingsState state;
  ASSERT_EQ(ReadSettings(Write(b.Text()), kSettingsKindLocal, state), kSettingsOk);
  // The capacity is one more than the vector size after the reset to 4, which gives 5.
  EXPECT_EQ(state.local.capacity, 5);
  // A vector size below the count becomes count + 4.
  b = SettingsLinesBuilder::Local(7);
  b.lines[kVector] = Num(5);
  ASSERT_EQ(ReadSettings(Write(b.Text()), kSettingsKindLocal, state), kSettingsOk);
  // Seven entries with vector size 5 become 7 + 4 = 11, so the capacity is 12.
  EXPECT_EQ(state.local.capacity, 12);
}

// A header count of 13 is accepted when the database format is 19 and refused when it is 16. The
// refusal also empties the list.
TEST_F(SettingsReaderTest, HeaderBelow14RefusedOnlyAfterFormat16Database) {
  SettingsLinesBuilder b = SettingsLinesBuilder::Local(1);
  b.lines[kHeader] = Num(13);
  std::string path = Write(b.Text());
  MessageRecorder rec;
  SettingsState state;
  SettingsReadOptions options;
  options.databaseFormat = 19;
  EXPECT_EQ(ReadSettings(path, kSettingsKindLocal, state, options), kSettingsOk);
  options.databaseFormat = 16;
  EXPECT_NE(ReadSettings(path, kSettingsKindLocal, state, options), kSettingsOk);
  EXPECT_EQ(rec.messages().front().text, "Error reading settings file.");
  EXPECT_EQ(state.local.Count(), 0);
}

TEST_F(SettingsReaderTest, EmptyAndMissingFiles) {
  std::string path = Write("");
  {
    MessageRecorder rec;
    SettingsState state;
    // An empty local file gives kSettingsEmpty, a single notice in the style checked below, and
    // sets firstRun.
    EXPECT_EQ(ReadSettings(path, kSettingsKindLocal, state), kSettingsEmpty);
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].text,
              "Unable to read (or empty) settings file...\nThe program will attempt to create one.\nNote : This is "
              "normal if it is the frist time that you have run this program.");
    EXPECT_EQ(rec.messages()[0].style, 0x4040u);
    EXPECT_TRUE(state.firstRun);
  }
  {
    // The help file shown in place of the notice.
    MessageRecorder rec;
    SettingsState state;
    int helpCalls = 0;
    SettingsReadOptions options;
    // The callback returns true, which replaces the notice, and it is called exactly once.
    options.showFirstRunHelp = [&] { return ++helpCalls > 0; };
    EXPECT_EQ(ReadSettings(path, kSettingsKindLocal, state, options), kSettingsEmpty);
    EXPECT_EQ(helpCalls, 1);
    EXPECT_TRUE(rec.messages().empty());
  }
  {
    MessageRecorder rec;
    SettingsState state;
    // An empty remote file is also kSettingsEmpty, but it shows nothing and is not a first run.
    EXPECT_EQ(ReadSettings(path, kSettingsKindRemote, state), kSettingsEmpty);
    EXPECT_TRUE(rec.messages().empty());
    EXPECT_FALSE(state.firstRun);
  }
  {
    MessageRecorder rec;
    SettingsState state;
    EXPECT_EQ(ReadSettings((dir_.path() / "none").string(), kSettingsKindLocal, state), kSettingsCannotOpen);
    EXPECT_EQ(rec.Transcript(), "unable to open settings file.");
  }
}

// The expected contents of both fixed local files.
void ExpectTwoLocalEntries(const SettingsState& state) {
  ASSERT_EQ(state.local.Count(), 2);
  EXPECT_EQ(state.local.BackupFileName[0], kBase + "PASSWD_0");
  EXPECT_EQ(state.local.BackupFileDate[0], "03-01-2024  10:00:00");
  EXPECT_EQ(state.local.BackupFileName[1], kBase + "PASSWD_1");
  EXPECT_EQ(state.local.BackupFileDate[1], "03-05-2024  14:07:09");
  EXPECT_EQ(state.local.NumberOfFilesToKeep, 20);
  EXPECT_EQ(state.local.MinAgeDifference, 60);
}

TEST(SettingsVectors, ReadFixedFiles) {
  MessageRecorder rec;
  // Two files with different layouts must read to the same two entries, keep count and age.
  for (const char* file : {"local_two_entries.ini", "local_windows_layout.ini"}) {
    SettingsState state;
    EXPECT_EQ(ReadSettings(kDataDir + file, kSettingsKindLocal, state), kSettingsOk) << file;
    ExpectTwoLocalEntries(state);
  }
  SettingsState state;
  EXPECT_EQ(ReadSettings(kDataDir + "remote_one_entry.txt", kSettingsKindRemote, state), kSettingsOk);
  ASSERT_EQ(state.remote.Count(), 1);
  EXPECT_EQ(state.remote.RemoteBackupFileName[0], "PASSWD_0.txt");
  EXPECT_EQ(state.remote.RemoteBackupFileDate[0], "03-04-2024  08:30:00");
  EXPECT_EQ(state.remote.RemoteBackupFileID[0], "00000000000000000000000");
  EXPECT_EQ(state.remote.RemoteBackupFileSize[0], "12345");
  EXPECT_EQ(state.remote.NumberOfRemoteFilesToKeep, 5);
  EXPECT_EQ(state.local.Count(), 0);
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
}

// With kFixedTime the writers reproduce the fixed files exactly. The local file is written with
// permissions 0600, readable and writable only by its owner.
TEST(SettingsVectors, WritersProduceTheFixedFiles) {
  TempDir dir;
  MessageRecorder rec;
  SettingsState state;
  state.local.Append(kBase + "PASSWD_0", "03-01-2024  10:00:00");
  state.local.Append(kBase + "PASSWD_1", "03-05-2024  14:07:09");
  state.local.MinAgeDifference = 60;
  state.remote.Append("PASSWD_0.txt", "03-04-2024  08:30:00", "00000000000000000000000", "12345");
  state.remote.NumberOfRemoteFilesToKeep = 5;
  std::string local = (dir.path() / "PasswdSettings.ini").string();
  std::string remote = (dir.path() / "PasswdSettings.txt").string();
  ASSERT_EQ(WriteLocalSettings(local, state, kFixedTime), kSettingsWriteOk);
  ASSERT_EQ(WriteRemoteSettings(remote, state, kFixedTime), kSettingsWriteOk);
  EXPECT_EQ(ReadFileBytes(local), ReadFileBytes(kDataDir + "local_two_entries.ini"));
  EXPECT_EQ(ReadFileBytes(remote), ReadFileBytes(kDataDir + "remote_one_entry.txt"));
  struct stat st {};
  ASSERT_EQ(stat(local.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(state.saveFailed);
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
}

TEST(SettingsWriter, RoundTripsDefaultsAndLongNames) {
  TempDir dir;
  MessageRecorder rec;
  std::string path = (dir.path() / "PasswdSettings.ini").string();
  SettingsState empty;
  ASSERT_EQ(WriteLocalSettings(path, empty), kSettingsWriteOk);
  SettingsState back;
  // The value set here is replaced on reading: an empty state writes the default keep count and an
  // age of 0.
  back.local.NumberOfFilesToKeep = 3;
  ASSERT_EQ(ReadSettings(path, kSettingsKindLocal, back), kSettingsOk);
  EXPECT_EQ(back.local.Count(), 0);
  EXPECT_EQ(back.local.NumberOfFilesToKeep, kDefaultFilesToKeep);
  EXPECT_EQ(back.local.MinAgeDifference, 0);

  SettingsState state;
  // 9998 characters is the longest name written here, and it round trips; the next test shows that
  // 9999 is refused.
  std::string longName(9998, 'n');
  state.local.Append(longName, "03-01-2024  10:00:00");
  state.local.Append("b", "03-02-2024  10:00:00");
  // The largest int keep count must survive the round trip.
  state.local.NumberOfFilesToKeep = 0x7fffffff;
  ASSERT_EQ(WriteLocalSettings(path, state), kSettingsWriteOk);
  SettingsState read;
  ASSERT_EQ(ReadSettings(path, kSettingsKindLocal, read), kSettingsOk);
  EXPECT_EQ(read.local.BackupFileName, state.local.BackupFileName);
  EXPECT_EQ(read.local.BackupFileDate, state.local.BackupFileDate);
  EXPECT_EQ(read.local.NumberOfFilesToKeep, 0x7fffffff);
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
}

TEST(SettingsWriter, RefusesBadEntriesAndKeepsTheOldFile) {
  TempDir dir;
  std::string path = (dir.path() / "PasswdSettings.ini").string();
  SettingsState good;
  good.local.Append("/d/PASSWD_0", "03-01-2024  10:00:00");
  ASSERT_EQ(WriteLocalSettings(path, good, kFixedTime), kSettingsWriteOk);
  const std::string before = ReadFileBytes(path);

  struct Case {
    std::string name, date, message;
  };
  // Each case makes one bad entry: an empty name, a name with a newline, a name of 9999
  // characters, a 61-character date, or an empty date. Each must be refused with its exact
  // message.
  const Case cases[] = {
      {"", "03-01-2024  10:00:00", "Bad settings database. BackupFileName cannot be zero length."},
      {"a\nb", "03-01-2024  10:00:00", "Problem writing settings file, error outputing backup file name string."},
      {std::string(9999, 'n'), "03-01-2024  10:00:00",
       "Problem writing settings file, error outputing backup file name string."},
      {"/d/PASSWD_1", std::string(61, '1'), "Problem writing settings file, error outputing backup file date string."},
      {"/d/PASSWD_1", "",
       "Problem writing settings file, error outputing backup file date string;\nnumber of characters out of range."},
  };
  for (const auto& c : cases) {
    MessageRecorder rec;
    // Each case starts as a copy of the good state, so the bad entry is appended after one valid
    // entry.
    SettingsState state = good;
    state.local.Append(c.name, c.date);
    EXPECT_EQ(WriteLocalSettings(path, state, kFixedTime), kSettingsWriteFailed) << c.message;
    EXPECT_EQ(rec.Transcript(), c.message);
    EXPECT_TRUE(state.saveFailed);
    // A refused write leaves the earlier file byte for byte as it was and sets saveFailed.
    EXPECT_EQ(ReadFileBytes(path), before);
  }
  MessageRecorder rec;
  SettingsState remote;
  // The remote writer refuses an empty name in the same way.
  remote.remote.Append("", "d", "i", "s");
  EXPECT_EQ(WriteRemoteSettings(path, remote), kSettingsWriteFailed);
  EXPECT_EQ(rec.Transcript(), "Bad settings database. RemoteBackupFileName cannot be zero length.");
}

TEST(SettingsWriter, UnwritableFolderKeepsTheList) {
  TempDir dir;
  MessageRecorder rec;
  SettingsState state;
  state.local.Append("/d/PASSWD_0", "03-01-2024  10:00:00");
  // The folder does not exist, so the file cannot be opened. saveFailed is set, and the entry
  // stays in the list.
  EXPECT_EQ(WriteLocalSettings((dir.path() / "missing" / "PasswdSettings.ini").string(), state),
            kSettingsWriteCannotOpen);
  EXPECT_EQ(rec.Transcript(), "unable to open settings file for write.");
  EXPECT_TRUE(state.saveFailed);
  EXPECT_EQ(state.local.Count(), 1);
}

}  // namespace
}  // namespace quorvel
