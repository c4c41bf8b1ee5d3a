// Every written format read back: records, auxiliary lists, tags, deleted records, flags.
#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "dbfile/DatabaseFormat.h"
#include "dbfile/SeedCipher.h"

namespace quorvel::test {
namespace {

// Writes sample tables with WriteFile or WriteDatabase and reads them back with OpenDatabase into
// a second SessionState, comparing them field by field in ExpectSameTables. FillSample builds the
// content: a live record with four extra list entries, an archived record and a deleted one. With
// these, each format shows what it keeps and what it drops. Other tests look at the written lines
// by index to check the layout: header counts, the inverted flag bit and the key lines that change
// on every save. The look-up tests set lookUpName and check which fields come back decoded.
std::string Str(const SecretPtr& p) { return p ? std::string(p->view()) : std::string("<absent>"); }
// Formats a time tag as text, so tags compare as strings and show readably when a check fails.
std::string Tag(const std::tm& t) {
  std::string s;
  FormatTag(t, s);
  return s;
}

// A table with two auxiliary passwords, punctuation, a tab, an archived record and a deletion.
void FillSample(SecretTable& t) {
  // The location holds URL punctuation and the password holds a blank, a tab and braces, so the
  // encoding must carry all of them.
  const std::int32_t a = AddSecret(t, "Bank", "https://bank.example/login?x=1&y=2", "alice", "p@ss w0rd!~\t{}",
                                   "01-02-2020  03:04:05");
  AuxList& list = *t.ExData[a];
  // AddSecret already made the fixed entries 0 and 1; the loop appends four more as entries 2 to
  // 5, which is what count 4 counts.
  list.count = 4;
  list.tag = ParseTag("02-03-2020  04:05:06");
  for (int k = 1; k <= 2; ++k) {
    AuxEntry name = NewAuxEntry(kEntryFlagsShown, ParseTag("05-06-2020  07:08:09"));
    name.name = std::string("Extra ").append(std::to_string(k));
    name.value = std::string("pin ").append(std::to_string(1000 + k));
    // number 7k and size 20+k give each extra entry distinct values, so entries read back out of
    // order would not match.
    name.number = 7 * k;
    name.size = static_cast<std::int16_t>(20 + k);
    AuxEntry pw = NewAuxEntry(kEntryFlagsHidden, ParseTag("06-07-2021  08:09:10"));
    pw.name = "Password";
    pw.value = std::string("s3cret #").append(std::to_string(k));
    list.entries.push_back(std::move(name));
    list.entries.push_back(std::move(pw));
  }
  // Entry 1 is a fixed entry; giving it flags 7 checks that the flags of the fixed entries are
  // written and read too.
  list.entries[1].flags = 7;
  const std::int32_t b = AddSecret(t, "Mail", "", "bob@example.org", "0123456789abcdefghijKLMNOP", "12-31-2019  23:59:59");
  t.SystemFlags[b] = kArchiveFlag;
  // A location tag that differs from the record date shows whether tags are stored per field and
  // not copied from the record.
  t.SysTags[b]->location = ParseTag("11-30-2019  01:02:03");
  const std::int32_t c = AddSecret(t, "Old", "x", "y", "z", "07-01-2022  00:00:00");
  // A deleted record keeps its name and date only.
  t.SysLocation[c].reset();
  t.SysUN[c].reset();
  t.SysPW[c].reset();
  t.ExData[c].reset();
  // live = 0 marks the record deleted; the comparison then checks only its name, flags and date.
  t.SysTags[c]->live = 0;
}

// Deleted records compare only name, liveness, flags and date; when tags is false, tags and lists
// are skipped as well.
void ExpectSameTables(const SecretTable& a, const SecretTable& b, bool tags) {
  ASSERT_EQ(a.count, b.count);
  for (std::int32_t r = 1; r <= a.count; ++r) {
    SCOPED_TRACE(Str(a.SysName[r]));
    EXPECT_EQ(Str(a.SysName[r]), Str(b.SysName[r]));
    EXPECT_EQ(a.IsLive(r), b.IsLive(r));
    EXPECT_EQ(a.SystemFlags[r], b.SystemFlags[r]);
    EXPECT_EQ(Str(a.SysPWdat[r]), Str(b.SysPWdat[r]));
    if (!a.IsLive(r)) continue;
    EXPECT_EQ(Str(a.SysLocation[r]), Str(b.SysLocation[r]));
    EXPECT_EQ(Str(a.SysUN[r]), Str(b.SysUN[r]));
    EXPECT_EQ(Str(a.SysPW[r]), Str(b.SysPW[r]));
    if (!tags) continue;
    EXPECT_EQ(Tag(a.SysTags[r]->name), Tag(b.SysTags[r]->name));
    EXPECT_EQ(Tag(a.SysTags[r]->location), Tag(b.SysTags[r]->location));
    EXPECT_EQ(Tag(a.SysTags[r]->password), Tag(b.SysTags[r]->password));
    const AuxList& la = *a.ExData[r];
    const AuxList& lb = *b.ExData[r];
    ASSERT_EQ(la.count, lb.count);
    ASSERT_EQ(la.entries.size(), lb.entries.size());
    EXPECT_EQ(Tag(la.tag), Tag(lb.tag));
    for (std::size_t j = 0; j < la.entries.size(); ++j) {
      const AuxEntry& x = la.entries[j];
      const AuxEntry& y = lb.entries[j];
      EXPECT_EQ(x.number, y.number);
      EXPECT_EQ(x.size, y.size);
      EXPECT_EQ(x.flags, y.flags);
      EXPECT_EQ(x.name.view(), y.name.view());
      EXPECT_EQ(x.value.view(), y.value.view());
      EXPECT_EQ(Tag(x.numberTag), Tag(y.numberTag));
      EXPECT_EQ(Tag(x.flagsTag), Tag(y.flagsTag));
      // Value tags are compared only for entries 2 onward; for the fixed entries 0 and 1 they are
      // left unchecked.
      if (j >= 2) {
        EXPECT_EQ(Tag(x.valueTag), Tag(y.valueTag));
      }
    }
  }
}

// Each test gets its own TempDir; Path names a file inside it.
class RoundTrip : public ::testing::Test {
 protected:
  TempDir dir;
  std::string Path(const char* n) { return (dir.path() / n).string(); }
};

TEST_F(RoundTrip, Format19KeepsEverythingIncludingDeletedRecordsAndLists) {
  MessageRecorder rec;
  SessionState w;
  FillSample(w.table);
  w.masterPassword = "Orchid and 7 stones";
  w.options.hashCycles = 2;
  ASSERT_EQ(WriteFile(w, Path("a"), kFormatCurrent), kResultOk) << rec.Transcript();

  SessionState r;
  r.typed = {"Orchid and 7 stones"};
  ASSERT_EQ(OpenDatabase(r.session, Path("a")), kResultOk) << rec.Transcript();
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
  ExpectSameTables(w.table, r.table, true);
  EXPECT_EQ(r.options.hashCycles, 2);
  EXPECT_EQ(r.options.lastFormatNumber, 19);
  EXPECT_EQ(r.masterPassword.view(), "Orchid and 7 stones");
  EXPECT_FALSE(r.loadFailed);
}

// Bank has flags 0 in memory and Mail has kArchiveFlag; the file must show them as 1 and 0.
TEST_F(RoundTrip, FlagBitZeroIsStoredInverted) {
  SessionState w;
  FillSample(w.table);
  w.masterPassword = "flags!";
  ASSERT_EQ(WriteFile(w, Path("a"), kFormatCurrent), kResultOk);
  const auto lines = SplitLines(ReadAll(Path("a")));
  // Start marker, format number and 25 header lines; record 1 ("Bank") starts at index 27 and its
  // flag byte is its fifth line.
  EXPECT_EQ(std::stoi(lines[27 + 4]), 1);  // in memory 0
  // Record 1 spans 30 counted lines plus 40 for its four extra entries, so record 2 starts at 27 +
  // 30 + 40 = 97.
  std::size_t second = 27 + 30 + 40;  // entries 2 to 5: 40 uncounted lines
  EXPECT_EQ(std::stoi(lines[second]), 2);  // record number 2 ("Mail")
  EXPECT_EQ(std::stoi(lines[second + 4]), 0);  // in memory 1
}

TEST_F(RoundTrip, FourAuxiliaryEntriesAddFortyLines) {
  SessionState w;
  FillSample(w.table);
  // Only Bank stays, so the file holds exactly one record of 30 lines plus its 40 entry lines.
  TruncateTable(w.table, 1);
  w.masterPassword = "count me";
  ASSERT_EQ(WriteFile(w, Path("a"), kFormatCurrent), kResultOk);
  const auto lines = SplitLines(ReadAll(Path("a")));
  // Start and format lines, 25 header lines, 30 record lines, 40 entry lines and the end marker:
  // 98 lines in all.
  EXPECT_EQ(lines.size(), 2u + 25u + 30u + 40u + 1u);
  EXPECT_EQ(std::stoi(lines[2]), 27);  // N as written
  EXPECT_EQ(std::stoi(lines[28]), 30);  // L
  // Index 34 is 27 + 7, the entry count E of record 1, which counts only the four extra entries.
  EXPECT_EQ(std::stoi(lines[34]), 4);   // E
}

TEST_F(RoundTrip, TwoSavesDifferButReadTheSame) {
  MessageRecorder rec;
  SessionState w;
  FillSample(w.table);
  w.masterPassword = "same table";
  ASSERT_EQ(WriteFile(w, Path("a"), kFormatCurrent), kResultOk);
  ASSERT_EQ(WriteFile(w, Path("b"), kFormatCurrent), kResultOk);
  const auto a = SplitLines(ReadAll(Path("a")));
  const auto b = SplitLines(ReadAll(Path("b")));
  ASSERT_EQ(a.size(), b.size());
  // The key, IDEA, hash and checksum lines (6 to 12) differ between two saves of the same table,
  // yet both files read back to the same table.
  for (int line = 6; line <= 12; ++line) EXPECT_NE(a[line], b[line]) << "line " << line;
  // Index 88 is 27 + 8 + 1 + 12 + 40, Bank's enciphered name, which also differs from one save to
  // the next.
  EXPECT_NE(a[27 + 8 + 1 + 12 + 40], b[27 + 8 + 1 + 12 + 40]);  // the first record's name field
  for (const char* p : {"a", "b"}) {
    SessionState r;
    r.typed = {"same table"};
    ASSERT_EQ(OpenDatabase(r.session, Path(p)), kResultOk) << rec.Transcript();
    ExpectSameTables(w.table, r.table, true);
  }
}

// Formats 0 and 6 write the placeholder "gardenia" in place of the real master password, and they
// leave the deleted record out.
TEST_F(RoundTrip, ClearTextFormatsKeepLiveRecordsAndNeverCarryTheMasterPassword) {
  for (int format : {0, 6}) {
    SCOPED_TRACE(format);
    MessageRecorder rec;
    SessionState w;
    FillSample(w.table);
    w.masterPassword = "Real Master";
    ASSERT_EQ(WriteFile(w, Path("a"), format), kResultOk) << rec.Transcript();
    const std::string text = ReadAll(Path("a"));
    const auto lines = SplitLines(text);
    SecretString line2;
    ASSERT_TRUE(SeedDecipher(std::stoi(lines[2]), lines[3], line2));
    EXPECT_EQ(line2.view(), "gardenia");
    EXPECT_EQ(std::stoi(lines[4]), 2);  // the deleted record is left out

    SessionState r;
    ASSERT_EQ(OpenDatabase(r.session, Path("a")), kResultOk) << rec.Transcript();
    EXPECT_EQ(r.prompts, 0);
    EXPECT_EQ(r.masterPassword.view(), "gardenia");
    ASSERT_EQ(r.table.count, 2);
    EXPECT_EQ(Str(r.table.SysPW[1]), "p@ss w0rd!~\t{}");
    EXPECT_EQ(Str(r.table.SysUN[2]), "bob@example.org");
    EXPECT_EQ(r.table.SystemFlags[2], 0);  // old formats keep no flags
    if (format == 6) {
      EXPECT_EQ(Str(r.table.SysPWdat[2]), "12-31-2019  23:59:59");
    }
    EXPECT_EQ(r.options.lastFormatNumber, format);
  }
}

// Formats 2 and 8 encipher the fields, so the plain password must not show up in the file text;
// one wrong answer earns one retry message and then the right password opens it.
TEST_F(RoundTrip, SeedEncipheredFormatsCheckTheMasterPassword) {
  for (int format : {2, 8}) {
    SCOPED_TRACE(format);
    MessageRecorder rec;
    SessionState w;
    FillSample(w.table);
    w.masterPassword = "Old Key";
    ASSERT_EQ(WriteFile(w, Path("a"), format), kResultOk);
    const std::string text = ReadAll(Path("a"));
    EXPECT_EQ(text.find("p@ss w0rd"), std::string::npos);
    if (format == 2) {
      EXPECT_EQ(SplitLines(text)[2], " 58417");
    }

    SessionState r;
    // The first answer is refused and the prompt is asked again, so the second answer is used.
    r.typed = {"wrong", "Old Key"};
    ASSERT_EQ(OpenDatabase(r.session, Path("a")), kResultOk) << rec.Transcript();
    EXPECT_EQ(rec.Transcript(), "oops... try again !");
    EXPECT_EQ(r.masterPassword.view(), "Old Key");
    EXPECT_EQ(Str(r.table.SysPW[1]), "p@ss w0rd!~\t{}");
  }
}

TEST_F(RoundTrip, SettingSelectsTheWrittenFormat) {
  SessionState w;
  FillSample(w.table);
  w.masterPassword = "choose";
  // Settings 1 and 2 choose formats 0 and 6; setting 0 and the unlisted 3 and 7 all write format
  // 19.
  for (auto [setting, format] : {std::pair{1, 0}, {2, 6}, {0, 19}, {3, 19}, {7, 19}}) {
    w.options.fileFormatSetting = setting;
    LineWriter out;
    ASSERT_TRUE(out.Open(Path("a"), LineWriter::Mode::Replace));
    ASSERT_EQ(WriteDatabase(w.session, out), kResultOk);
    ASSERT_TRUE(out.Finish());
    EXPECT_EQ(SplitLines(ReadAll(Path("a")))[1], std::string(" ").append(std::to_string(format)));
    // Writing also records the format it used in lastFormatNumber.
    EXPECT_EQ(w.options.lastFormatNumber, format);
  }
}

TEST_F(RoundTrip, ReadingMergesBesideTheOpenTableAndAFailureLeavesItAsItWas) {
  MessageRecorder rec;
  SessionState w;
  FillSample(w.table);
  w.masterPassword = "merge me";
  ASSERT_EQ(WriteFile(w, Path("a"), kFormatCurrent), kResultOk);

  SessionState r;
  AddSecret(r.table, "Another", "l", "u", "p");
  // "bank" matches the file's "Bank" regardless of case; the file's record is newer, so it
  // replaces this one instead of being added.
  AddSecret(r.table, "bank", "mine", "u", "p", "01-01-2000  00:00:00");
  r.typed = {"merge me"};
  ASSERT_EQ(OpenDatabase(r.session, Path("a")), kResultOk) << rec.Transcript();
  ASSERT_EQ(r.table.count, 4);  // Another, Bank (newer one kept), Mail, Old
  // Index 2 now holds the file's Bank, with its location and not "mine".
  EXPECT_EQ(Str(r.table.SysLocation[2]), "https://bank.example/login?x=1&y=2");

  SessionState f;
  AddSecret(f.table, "Kept", "l", "u", "p");
  // Five wrong answers reach the retry limit: the read ends with kEndProgram and the table keeps
  // only "Kept".
  f.typed = {"no", "no", "no", "no", "no"};
  EXPECT_EQ(OpenDatabase(f.session, Path("a")), kEndProgram);  // the retry limit
  EXPECT_EQ(f.table.count, 1);
  EXPECT_EQ(Str(f.table.SysName[1]), "Kept");
  EXPECT_TRUE(f.loadFailed);
}

TEST_F(RoundTrip, IllegalCharacterFailsTheSaveInsteadOfWritingABrokenFile) {
  MessageRecorder rec;
  SessionState w;
  FillSample(w.table);
  *w.table.SysPW[1] = "caf\xc3\xa9";
  w.masterPassword = "legal";
  WriteFileBytes(Path("a"), "old contents\n");
  // The non-ASCII bytes in the password make packing fail, so the writer stops before Finish.
  EXPECT_EQ(WriteFile(w, Path("a"), kFormatCurrent), kResultFailed);
  EXPECT_TRUE(rec.Saw("String contains illegal characters!"));
  EXPECT_TRUE(rec.Saw("Error writing extened passwd file."));
  // The target still holds its old contents, so a failed save leaves the previous file in place.
  EXPECT_EQ(ReadAll(Path("a")), "old contents\n");
}

TEST_F(RoundTrip, UnusableMasterPasswordsAreRefused) {
  struct Case {
    const char* password;
    bool usable;
    const char* message;
  };
  const std::string longest(150, 'x');
  const std::string tooLong(151, 'x');
  const char* illegal =
      "The master password that you entered contains characters that cannot be stored.\nOnly the letters A to Z "
      "and a to z, the digits 0 to 9, blanks, tabs and these characters are allowed:\n"
      "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  // Lengths from 2 to 150 are accepted, and a single blank is too short just like "A"; non-ASCII
  // bytes and control characters get the illegal-characters message.
  const Case cases[] = {
      {"", false, "You must enter a password!\nPlease try again."},
      {"A", false, "The master password is too short!\nPlease enter at least two characters."},
      {" ", false, "The master password is too short!\nPlease enter at least two characters."},
      {"!", true, ""},
      {"ab", true, ""},
      {longest.c_str(), true, ""},
      {tooLong.c_str(), false, "The master password is too long!\nPlease enter 150 characters or less."},
      {"na\xc3\xafve", false, illegal},
      {"\x01", false, illegal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    MessageRecorder rec;
    EXPECT_EQ(MasterPasswordUsable(c.password), c.usable);
    EXPECT_EQ(rec.Transcript(), c.message);
  }
  // The writer refuses such a password too, so no file that cannot be opened is ever made.
  MessageRecorder rec;
  SessionState w;
  w.masterPassword = "A";
  TempDir d;
  // WriteFile must fail when the session's master password is "A".
  EXPECT_EQ(WriteFile(w, (d.path() / "x").string(), kFormatCurrent), kResultFailed);
}

// A brief run reads for one name: that secret (whatever the case of its name) and the remote
// settings come out whole; the others keep their names and dates only.
TEST_F(RoundTrip, LookUpReadDecodesOnlyTheWantedSecretAndTheRemoteSettings) {
  MessageRecorder rec;
  SessionState w;
  FillSample(w.table);
  w.remote.type = kRemoteSftp;
  w.remote.location = "backup.example.org:/srv/vault";
  w.remote.user = "carol";
  w.remote.password = "remote pass";
  w.remote.update = 2;
  // The remote settings are stored as a record in the table, so they are written and read like the
  // other records.
  ASSERT_EQ(UpdateRemoteSettingsRecord(w.table, w.remote), kRemoteRecordOk) << rec.Transcript();
  w.masterPassword = "look it up";
  ASSERT_EQ(WriteFile(w, Path("a"), kFormatCurrent), kResultOk) << rec.Transcript();

  SessionState r;
  r.typed = {"look it up"};
  // The upper-case "MAIL" checks that look-up matches the stored "Mail" regardless of case.
  r.session.lookUpName = "MAIL";
  ASSERT_EQ(OpenDatabase(r.session, Path("a")), kResultOk) << rec.Transcript();
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
  // Every record is still loaded; only which fields are decoded changes.
  ASSERT_EQ(r.table.count, w.table.count);
  const std::int32_t mail = FindRecordByName(r.table, "Mail");
  ASSERT_GT(mail, 0);
  EXPECT_EQ(Str(r.table.SysUN[mail]), "bob@example.org");
  EXPECT_EQ(Str(r.table.SysPW[mail]), "0123456789abcdefghijKLMNOP");
  const std::int32_t bank = FindRecordByName(r.table, "Bank");
  ASSERT_GT(bank, 0);
  EXPECT_TRUE(r.table.IsLive(bank));
  EXPECT_EQ(Str(r.table.SysPWdat[bank]), "01-02-2020  03:04:05");
  // Bank's location and password stay null, and the values of all its list entries stay empty.
  EXPECT_EQ(Str(r.table.SysLocation[bank]), "<absent>");
  EXPECT_EQ(Str(r.table.SysPW[bank]), "<absent>");
  for (const AuxEntry& e : r.table.ExData[bank]->entries) EXPECT_TRUE(e.value.empty());
  // The remote settings are decoded in full even though their record is not the one looked up.
  EXPECT_EQ(r.remote.type, kRemoteSftp);
  EXPECT_EQ(r.remote.location.view(), "backup.example.org:/srv/vault");
  EXPECT_EQ(r.remote.password.view(), "remote pass");
}

// Lines a look-up read does not decode are still checked: a damaged one fails the read as it
// fails a full read, and nothing of the file stays in the table.
TEST_F(RoundTrip, LookUpReadRefusesADamagedLineItDoesNotDecode) {
  SessionState w;
  FillSample(w.table);
  w.masterPassword = "look it up";
  ASSERT_EQ(WriteFile(w, Path("a"), kFormatCurrent), kResultOk);
  auto lines = SplitLines(ReadAll(Path("a")));
  // Record 1 ("Bank") starts at index 27: 8 record lines, the list tag, entries 0 and 1 (6 lines
  // each) and entries 2 to 5 (10 each), then name, location, user and password with their tags.
  const std::size_t password = 27 + 8 + 1 + 12 + 40 + 6;
  ASSERT_GT(lines[password].size(), 20u);
  // The line must be long and pure hex before it is damaged, so the edit below is what breaks it.
  ASSERT_EQ(lines[password].find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos);
  // Puts the non-hex 'g' at position 4 while keeping the line's length, so only the hex check can
  // catch it.
  lines[password][4] = 'g';
  WriteFileBytes(Path("a"), JoinLines(lines));

  MessageRecorder rec;
  SessionState r;
  r.typed = {"look it up"};
  r.session.lookUpName = "Mail";
  EXPECT_EQ(OpenDatabase(r.session, Path("a")), kResultFailed);
  EXPECT_TRUE(rec.Saw(kMsgExtendedReadError)) << rec.Transcript();
  // Even a look-up read that fails leaves no record of the file in the table.
  EXPECT_EQ(r.table.count, 0);
}

}  // namespace
}  // namespace quorvel::test
