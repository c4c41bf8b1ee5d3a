// Reading the checked-in fixtures, and every header and record check with its message.
#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "dbfile/DatabaseFormat.h"

namespace quorvel::test {
namespace {

// Opens checked-in fixture files with OpenDatabase and checks both what a good file loads and the
// exact transcript a damaged file produces. Each test builds a fresh SessionState whose scripted
// prompt answers with the fixture password, plus a MessageRecorder that collects everything the
// reader shows. Damaged files are made by splitting a good fixture into lines, editing one, and
// writing the result into a TempDir; FileEdits applies that recipe to the Header and Records
// tables. A failed read must set loadFailed and leave the table exactly as it was before the call.
constexpr const char* kPassword19 = "Tessaly fixture 19";

// A null field becomes "<absent>", so a field the reader left out never compares equal to an empty
// string.
std::string Str(const SecretPtr& p) { return p ? std::string(p->view()) : std::string("<absent>"); }

TEST(ReadFixtures, Format19WrittenWithThreeCycles) {
  MessageRecorder rec;
  SessionState s;
  s.typed = {kPassword19};
  ASSERT_EQ(OpenDatabase(s.session, DataFile("format19_three_cycles.passwd")), kResultOk) << rec.Transcript();
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
  // The count of 3 includes the deleted third record, which the reader keeps with only its name
  // and date.
  ASSERT_EQ(s.table.count, 3);
  EXPECT_EQ(Str(s.table.SysName[1]), "Bank");
  EXPECT_EQ(Str(s.table.SysPW[1]), "p@ss w0rd!~");
  const AuxList& list = *s.table.ExData[1];
  // count covers only the entries after the two fixed ones at indexes 0 and 1, so its two counted
  // entries sit at indexes 2 and 3.
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.entries[2].name.view(), "Extra 1");
  EXPECT_EQ(list.entries[2].value.view(), "PIN 4321");
  EXPECT_EQ(list.entries[3].value.view(), "second\tsecret");
  EXPECT_EQ(list.entries[3].flags, kEntryFlagsHidden);
  EXPECT_EQ(s.table.SystemFlags[2], kArchiveFlag);
  EXPECT_EQ(Str(s.table.SysUN[2]), "bob");
  // Record 3 is deleted: its location stays null, but its date is still read.
  EXPECT_FALSE(s.table.IsLive(3));
  EXPECT_EQ(Str(s.table.SysLocation[3]), "<absent>");
  EXPECT_EQ(Str(s.table.SysPWdat[3]), "07-01-2022  00:00:00");
  // Reading copies the file's hash cycles and format number into the session options.
  EXPECT_EQ(s.options.hashCycles, 3);
  EXPECT_EQ(s.options.lastFormatNumber, 19);
}

TEST(ReadFixtures, Format18Tagged) {
  MessageRecorder rec;
  SessionState s;
  s.typed = {kPassword19};
  ASSERT_EQ(OpenDatabase(s.session, DataFile("format18_tagged.passwd")), kResultOk) << rec.Transcript();
  ASSERT_EQ(s.table.count, 2);
  EXPECT_EQ(s.table.ExData[1]->entries[2].value.view(), "PIN 4321");
  EXPECT_EQ(s.options.lastFormatNumber, 18);
}

TEST(ReadFixtures, Format18RecordOfThirteenLinesHasNoListLines) {
  // Up to format 18 a record of at most 13 lines stores no list lines, so the reader goes
  // straight to the name field, which here is the list's time tag and no hex text.
  auto lines = SplitLines(ReadAll(DataFile("format18_tagged.passwd")));
  // Index 28 is record 1's line count L; it is checked as 30 before being replaced with 13.
  ASSERT_EQ(lines[28], "             30");
  lines[28] = "             13";
  TempDir dir;
  const std::string path = (dir.path() / "PASSWD").string();
  WriteFileBytes(path, JoinLines(lines));
  MessageRecorder rec;
  SessionState s;
  s.typed = {kPassword19};
  // With L = 13 the list lines go unread, and the list's time tag is taken as the hex name, so the
  // read fails with the extended-file error.
  EXPECT_EQ(OpenDatabase(s.session, path), kResultFailed);
  EXPECT_EQ(rec.Transcript(), "Error reading extened passwd file.");
}

// Format 17 keeps no per-field tags, so the record's single date fills the password tag and the
// entry flags tags alike.
TEST(ReadFixtures, Format17DatesEveryFieldByTheRecord) {
  MessageRecorder rec;
  SessionState s;
  s.typed = {"Old style 17"};
  ASSERT_EQ(OpenDatabase(s.session, DataFile("format17_untagged.passwd")), kResultOk) << rec.Transcript();
  ASSERT_EQ(s.table.count, 2);
  EXPECT_EQ(Str(s.table.SysName[1]), "Shop");
  EXPECT_EQ(Str(s.table.SysPW[1]), "hunter2!");
  EXPECT_EQ(Str(s.table.SysPWdat[1]), "08-09-2011  12:13:14");
  std::string tag;
  FormatTag(s.table.SysTags[1]->password, tag);
  EXPECT_EQ(tag, "08-09-2011  12:13:14");
  FormatTag(s.table.ExData[1]->entries[1].flagsTag, tag);
  EXPECT_EQ(tag, "08-09-2011  12:13:14");
  EXPECT_EQ(s.table.ExData[1]->entries[1].flags, 135);
  EXPECT_EQ(Str(s.table.SysPW[2]), "Tab\there");
  EXPECT_EQ(Str(s.table.SysLocation[2]), "");
  EXPECT_EQ(s.table.SystemFlags[2], kArchiveFlag);
  ASSERT_NE(s.table.ExData[2], nullptr);  // L = 13: an empty list is made
  EXPECT_EQ(s.table.ExData[2]->count, 0);
  EXPECT_EQ(s.options.hashCycles, 2);
}

// Format 0 carries its master password in the file itself, so the read never prompts and takes the
// password from there.
TEST(ReadFixtures, ClearFormat0) {
  MessageRecorder rec;
  SessionState s;
  ASSERT_EQ(OpenDatabase(s.session, DataFile("format0_clear.passwd")), kResultOk) << rec.Transcript();
  EXPECT_EQ(s.prompts, 0);
  EXPECT_EQ(s.masterPassword.view(), "gardenia");
  ASSERT_EQ(s.table.count, 2);
  EXPECT_EQ(Str(s.table.SysUN[2]), "");
  EXPECT_EQ(Str(s.table.SysPW[2]), "secret with blanks");
  // Format 0 stores no record dates, so each record is given the file time that the session
  // recorded while opening.
  EXPECT_EQ(Str(s.table.SysPWdat[1]), s.session.fileTimeText);
}

// No password is scripted, because format 6 reads without prompting.
TEST(ReadFixtures, Format6RewritesOldDatesAndThePlaceholder) {
  MessageRecorder rec;
  SessionState s;
  ASSERT_EQ(OpenDatabase(s.session, DataFile("format6_dated.passwd")), kResultOk) << rec.Transcript();
  ASSERT_EQ(s.table.count, 3);
  std::string fileTime;
  ASSERT_EQ(GetFileTime2(DataFile("format6_dated.passwd").c_str(), fileTime), kFileTimeOk);
  EXPECT_EQ(Str(s.table.SysPWdat[1]), "03-04-2009  00:00:00");
  EXPECT_EQ(Str(s.table.SysPWdat[2]), "12-25-2010  13:05:09");
  // Record 3 holds the placeholder date, which is replaced by the file's own time as GetFileTime2
  // reports it.
  EXPECT_EQ(Str(s.table.SysPWdat[3]), fileTime);
}

// Each broken fixture must fail with exactly its one message; because the session starts empty,
// the table must stay at 0 records.
TEST(ReadFixtures, BrokenHeaderFixtures) {
  const std::pair<const char*, const char*> cases[] = {
      {"bad_start_marker.passwd", "Bad passwd file. Start string missing or corrupt."},
      {"unknown_format_20.passwd", "Unrecognized passwd file format."},
      {"master_key_15_digits.passwd", "problem reading master key;\nnumber of characters out of range."},
      {"codetype_4.passwd", "Unrecognized password file format;\ncodetype is out of range."},
  };
  for (auto [file, message] : cases) {
    SCOPED_TRACE(file);
    MessageRecorder rec;
    SessionState s;
    s.typed = {kPassword19};
    EXPECT_EQ(OpenDatabase(s.session, DataFile(file)), kResultFailed);
    EXPECT_EQ(rec.Transcript(), message);
    EXPECT_TRUE(s.loadFailed);
    EXPECT_EQ(s.table.count, 0);
  }
}

// The format 19 fixture with one line replaced, removed or inserted.
struct Edit {
  // Used as the test's name suffix by the name generator of the INSTANTIATE_TEST_SUITE_P calls, so
  // it must be a valid identifier.
  const char* name;
  int line;                 // index into the file's lines
  const char* replacement;  // nullptr removes the line
  const char* message;      // the whole transcript expected
  // kResultOk is used for edits that only cause a warning and let the read go on.
  int result = kResultFailed;
  const char* insertAfter = nullptr;  // inserted after `line` instead of replacing
};

// Parameterised over Edit; every instance starts from the format 19 fixture.
class FileEdits : public ::testing::TestWithParam<Edit> {};

TEST_P(FileEdits, GiveTheirMessage) {
  const Edit& e = GetParam();
  auto lines = SplitLines(ReadAll(DataFile("format19_three_cycles.passwd")));
  // Negative indexes count back from the end: with 90 lines, -1 gives 89, the last line.
  const int at = e.line >= 0 ? e.line : static_cast<int>(lines.size()) + e.line;
  if (e.insertAfter != nullptr) {
    // The new line goes after `at`, so the named line keeps its index and every later line moves
    // down by one.
    lines.insert(lines.begin() + at + 1, e.insertAfter);
  } else if (e.replacement == nullptr) {
    lines.erase(lines.begin() + at);
  } else {
    lines[static_cast<std::size_t>(at)] = e.replacement;
  }
  TempDir dir;
  const std::string path = (dir.path() / "PASSWD").string();
  WriteFileBytes(path, JoinLines(lines));

  MessageRecorder rec;
  SessionState s;
  // A record present before the read shows whether a failed read leaves the table alone; after a
  // good read the file's three records sit beside it, making 4.
  AddSecret(s.table, "Before", "l", "u", "p");
  s.typed = {kPassword19};
  EXPECT_EQ(OpenDatabase(s.session, path), e.result);
  EXPECT_EQ(rec.Transcript(), e.message);
  if (e.result == kResultFailed) {
    EXPECT_TRUE(s.loadFailed);
    ASSERT_EQ(s.table.count, 1);
    EXPECT_EQ(Str(s.table.SysName[1]), "Before");
  } else {
    EXPECT_EQ(s.table.count, 4);
  }
}

// Builds a run of n letters 'A' that stands in for a field of that length.
std::string Cut(int n) { return std::string(n, 'A'); }
// kBadHex puts a non-hex 'G' in front of fifteen 'A's; the 15, 31 and 127 strings are the lengths
// the "Short" edits use.
const std::string kKey15 = Cut(15), kIdea31 = Cut(31), kHash127 = Cut(127), kBadHex = std::string("G").append(Cut(15));

// Line indexes: 0 start, 1 format, 2 N, 3 cycles, 4 codetype, 5 time, 6-9 keys, 10 IDEA key,
// 11 hash, 12 checksum, 13 constant, 14 automatic cycles, 15 count option, 16 blocks,
// 17 programs, 18 systems, 19-25 the other counts, 26 vector size; record 1 from 27 (its list
// tag at 35, entries 0 and 1 at 36-47, entries 2 and 3 at 48-67, its name at 68). -1 is the
// last line.
INSTANTIATE_TEST_SUITE_P(
    Header, FileEdits,
    ::testing::Values(
        Edit{"FormatMinusOne", 1, " -1", "Unrecognized passwd file format."},
        Edit{"FormatNotNumber", 1, "x", "Error reading passwd file."},
        Edit{"HeaderCountSmall", 2, "24", "Error reading extened passwd file."},
        Edit{"CyclesZero", 3, "0", "Bad passwd file...\nNumber of hash cycles out of range."},
        Edit{"CyclesHuge", 3, "40", "Bad passwd file...\nNumber of hash cycles out of range."},
        Edit{"MasterKeyEmpty", 6, "", "problem reading master key."},
        Edit{"MasterKeyBadHex", 6, kBadHex.c_str(), "problem with the master key format;\nsize out of range."},
        Edit{"MasterSeedShort", 7, kKey15.c_str(), "problem reading master seed;\nnumber of characters out of range."},
        Edit{"PermKeyBadHex", 8, kBadHex.c_str(), "problem with the permutation key format;\nsize out of range."},
        Edit{"PermSeedEmpty", 9, "", "problem reading permutation seed."},
        Edit{"IdeaKeyShort", 10, kIdea31.c_str(), "problem reading IDEA key;\nnumber of characters out of range."},
        Edit{"HashShort", 11, kHash127.c_str(), "problem reading hash;\nnumber of characters out of range."},
        Edit{"ChecksumEmpty", 12, "", "Error reading extened passwd file."},
        Edit{"CountOption", 15, "1", "error reading password database...\nbad count data encryption option."},
        Edit{"Blocks", 16, "-1", "error reading password database...\nbad number of blocks."},
        Edit{"Programs", 17, "-1", "error reading password database...\nbad number of programs."},
        Edit{"SystemsHuge", 18, "10001", "error reading password database...\nbad number of systems."},
        Edit{"SystemsBelowBlocks", 16, "4", "error reading password database...\nbad number of systems."},
        Edit{"AddressBook", 19, "-1", "error reading password database...\nbad number of address book entries."},
        Edit{"Notebook", 20, "-1", "error reading password database...\nbad number of notebook entries."},
        Edit{"Rules", 21, "1", "error reading password database...\nbad number of password rules."},
        Edit{"Ledger", 22, "-1", "error reading password database...\nbad number of ledger entries."},
        Edit{"Journal", 23, "-1", "error reading password database...\nbad number of journal entries."},
        Edit{"CheckList", 24, "-1", "error reading password database...\nbad number of check list entries."},
        Edit{"Appointments", 25, "-1", "error reading password database...\nbad number of appointment entries."},
        Edit{"VectorSmall", 26, "50", "warning: minimum vector size too small...\nreset to 100.", kResultOk},
        Edit{"VectorNotNumber", 26, "x", "Error reading extened passwd file."}),
    [](const auto& info) { return std::string(info.param.name); });

// Edits to record 1 ("Bank"); LineCountWrong keeps 30 lines but claims 10, so the message names
// the record by number and name, and a changed end marker only warns and still returns kResultOk.
INSTANTIATE_TEST_SUITE_P(
    Records, FileEdits,
    ::testing::Values(
        Edit{"NumberHuge", 27, "10001", "Bad passwd file...\nRecord number out of range."},
        Edit{"OutOfSequence", 27, "2", "Bad passwd file...\nRecord out of sequence."},
        Edit{"LinesTooFew", 28, "3", "Bad passwd file...\nNumber of lines in record bad."},
        Edit{"LinesNot10Or30", 28, "29", "Bad passwd file...\nNumber of lines must be either 10 or 30."},
        Edit{"LineCountWrong", 28, "10", "Bad passwd file...\nLine count wrong for system number 1 (Bank)."},
        Edit{"TypeLabel", 29, "3", "Bad passwd file...\nRecord Type label bad."},
        Edit{"ProgramOption", 32, "1", "Bad passwd file...\nProgram option out of range."},
        Edit{"SystemType", 33, "2", "Bad database...\nSystem Type label bad."},
        Edit{"TooManyEntries", 34, "12", "Bad passwd file...\nNumber of lines in record bad."},
        Edit{"EntryNotNumber", 36, "x", "Error reading extened passwd file."},
        Edit{"NameNotHex", 68, "80ZZ", "Error reading extened passwd file."},
        Edit{"NameOddLength", 68, "800", "Error reading extened passwd file."},
        Edit{"NameEmpty", 68, "", "Error reading extened passwd file."},
        Edit{"EndMarkerDiffers", -1, "9e9n9d", "Bad passwd file. End string missing.", kResultOk},
        Edit{"EndMarkerMissing", -1, nullptr, "Error reading passwd file."}),
    [](const auto& info) { return std::string(info.param.name); });

// With N = 25 the constant and automatic cycles lines are absent; with N = 30 two extra lines
// follow the automatic cycles line and are skipped.
TEST(HeaderLines, TwentyFiveHasNoFlagLinesAndThirtySkipsTwo) {
  const auto original = SplitLines(ReadAll(DataFile("format19_three_cycles.passwd")));
  TempDir dir;
  const std::string path = (dir.path() / "PASSWD").string();
  {
    auto lines = original;
    lines[2] = "25";
    // Erasing indexes 13 and 14 removes the constant and automatic cycles lines, matching the
    // header count of 25.
    lines.erase(lines.begin() + 13, lines.begin() + 15);
    WriteFileBytes(path, JoinLines(lines));
    MessageRecorder rec;
    SessionState s;
    // With no flag line in the file, the option must keep the value it had before the read.
    s.options.autoHashCycles = true;
    s.typed = {kPassword19};
    EXPECT_EQ(OpenDatabase(s.session, path), kResultOk) << rec.Transcript();
    EXPECT_TRUE(s.options.autoHashCycles);
  }
  {
    auto lines = original;
    lines[2] = "30";
    lines[14] = "3";  // bit 0 becomes the flag
    // Their content is never parsed, so the read still finds the count option on the line right
    // after them.
    lines.insert(lines.begin() + 15, {"extra one", "extra two"});
    WriteFileBytes(path, JoinLines(lines));
    MessageRecorder rec;
    SessionState s;
    s.typed = {kPassword19};
    EXPECT_EQ(OpenDatabase(s.session, path), kResultOk) << rec.Transcript();
    // autoHashCycles starts false in this fresh session, so the true value can only have come from
    // bit 0 of the 3.
    EXPECT_TRUE(s.options.autoHashCycles);
    EXPECT_EQ(s.table.count, 3);
  }
}

// Records already in the table count toward capacity together with the file's records.
TEST(VectorSize, CapacityCoversTheFileAndTheRecordsAlreadyLoaded) {
  MessageRecorder rec;
  SessionState s;
  for (int i = 0; i < 150; ++i) AddSecret(s.table, std::string("n").append(std::to_string(i)).c_str(), "l", "u", "p");
  s.typed = {kPassword19};
  ASSERT_EQ(OpenDatabase(s.session, DataFile("format19_three_cycles.passwd")), kResultOk);
  // 150 already loaded plus 3 from the file plus 100 spare, where 100 is the minimum vector size
  // named in the reset warning.
  EXPECT_GE(s.table.Capacity(), 150 + 3 + 100);
}

// A stored vector size of two billion is accepted, but the capacity stays bounded instead of
// following it.
TEST(VectorSize, HugeStoredSizeIsNotAllocated) {
  auto lines = SplitLines(ReadAll(DataFile("format19_three_cycles.passwd")));
  lines[26] = "2000000000";
  TempDir dir;
  const std::string path = (dir.path() / "PASSWD").string();
  WriteFileBytes(path, JoinLines(lines));
  MessageRecorder rec;
  SessionState s;
  s.typed = {kPassword19};
  ASSERT_EQ(OpenDatabase(s.session, path), kResultOk) << rec.Transcript();
  EXPECT_LE(s.table.Capacity(), 20000);
}

// Truncates the good file at every 37th byte offset and opens each prefix, so the reader sees
// files that end at many different points.
TEST(ReadGarbage, NeverCrashes) {
  TempDir dir;
  const std::string path = (dir.path() / "PASSWD").string();
  const std::string good = ReadAll(DataFile("format19_three_cycles.passwd"));
  for (std::size_t cut = 1; cut < good.size(); cut += 37) {
    WriteFileBytes(path, good.substr(0, cut));
    MessageRecorder rec({false});
    SessionState s;
    s.typed = {kPassword19};
    const int rc = OpenDatabase(s.session, path);
    // A cut that falls inside the end marker can read as a changed marker, which only warns, so
    // only failed reads are checked for an untouched, empty table.
    if (rc != kResultOk) {
      EXPECT_TRUE(s.loadFailed);
      EXPECT_EQ(s.table.count, 0);
    }
  }
}

}  // namespace
}  // namespace quorvel::test
