// Makes the checked-in fixtures of tests/data/dbfile. Run by hand when they must be made anew:
//   test_dbfile --gtest_also_run_disabled_tests --gtest_filter='*GenerateFixtures*'
// The format 16/17 file is built line by line here, since the program writes only 0, 6 and 19.
#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "dbfile/DatabaseFormat.h"
#include "dbfile/FieldLines.h"
#include "dbfile/KeyHeader.h"

namespace quorvel::test {
namespace {

constexpr const char* kFixturePassword19 = "Tessaly fixture 19";
constexpr const char* kFixturePassword17 = "Old style 17";

void FixtureTable(SecretTable& t) {
  const std::int32_t a = AddSecret(t, "Bank", "https://bank.example/", "alice", "p@ss w0rd!~", "01-02-2020  03:04:05");
  AuxList& list = *t.ExData[a];
  list.count = 2;
  list.tag = ParseTag("02-03-2020  04:05:06");
  AuxEntry name = NewAuxEntry(kEntryFlagsShown, ParseTag("05-06-2020  07:08:09"));
  name.name = "Extra 1";
  name.value = "PIN 4321";
  AuxEntry pw = NewAuxEntry(kEntryFlagsHidden, ParseTag("05-06-2020  07:08:09"));
  pw.name = "Password";
  pw.value = "second\tsecret";
  list.entries.push_back(std::move(name));
  list.entries.push_back(std::move(pw));
  const std::int32_t b = AddSecret(t, "Mail", "imap.example.org", "bob", "0123456789abcdefghij", "12-31-2019  23:59:59");
  t.SystemFlags[b] = kArchiveFlag;
  const std::int32_t c = AddSecret(t, "Old", "x", "y", "z", "07-01-2022  00:00:00");
  t.SysLocation[c].reset();
  t.SysUN[c].reset();
  t.SysPW[c].reset();
  t.ExData[c].reset();
  t.SysTags[c]->live = 0;
}

// Format 16 or 17: no tags, dates as string fields; the first record with a list, the second without.
void WriteOldExtended(const std::string& path, int format) {
  CipherState& cs = ProcessCipherState();
  LineWriter out;
  ASSERT_TRUE(out.Open(path));
  out.WriteString(kStartMarker, 64);
  out.WriteFormatNumber(format);
  out.WriteNumber(27);
  out.WriteNumber(2);
  out.WriteNumber(3);
  out.WriteString("06-15-2012  10:11:12", 26);
  ASSERT_EQ(WriteKeyLines(cs, out, kFixturePassword17, 2, 3), kKeysOk);
  for (int v : {1, 1, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 102}) out.WriteNumber(v);
  // Record 1: L = 19 (two list entries of three lines).
  for (int v : {1, 19, 2, 1, 0, 0, 1, 0}) out.WriteNumber(v);
  for (int v : {0, 16, 7, 0, 16, 135}) out.WriteNumber(v);
  for (const char* s : {"Shop", "https://shop.example/", "carol", "hunter2!"}) WriteStringField(cs, out, s);
  WriteStringField(cs, out, "08-09-2011  12:13:14");
  // Record 2: L = 13, no list lines; archived (stored bit 0 clear).
  for (int v : {2, 13, 2, 2, 0, 0, 1, 0}) out.WriteNumber(v);
  for (const char* s : {"Work", "", "dave", "Tab\there"}) WriteStringField(cs, out, s);
  WriteStringField(cs, out, "01-01-2012  00:00:01");
  out.WriteString(kEndMarker, 64);
  ASSERT_TRUE(out.Finish());
}

TEST(Fixtures, DISABLED_GenerateFixtures) {
  MessageRecorder rec;
  const std::string dir = std::string(QUORVEL_TEST_DATA_DIR) + "/dbfile/";
  // Pick a password whose digest chain never scrambles to a value below 2^504, so that readers
  // that insist on full-width rounds read the file too.
  bool shortRound = true;
  Digest d;
  ASSERT_EQ(ComputePasswordDigest(ProcessCipherState(), kFixturePassword19, 3, 3, d, &shortRound), kDigestOk);
  ASSERT_FALSE(shortRound);
  ASSERT_EQ(ComputePasswordDigest(ProcessCipherState(), kFixturePassword17, 2, 3, d, &shortRound), kDigestOk);
  ASSERT_FALSE(shortRound);

  SessionState w;
  FixtureTable(w.table);
  w.masterPassword = kFixturePassword19;
  w.options.hashCycles = 3;
  ASSERT_EQ(WriteFile(w, dir + "format19_three_cycles.passwd", kFormatCurrent), kResultOk);

  // Format 18 has the layout of 19 for live records; drop the deleted one and relabel.
  SessionState w18;
  FixtureTable(w18.table);
  TruncateTable(w18.table, 2);
  w18.masterPassword = kFixturePassword19;
  ASSERT_EQ(WriteFile(w18, dir + "format18_tagged.passwd", kFormatCurrent), kResultOk);
  auto lines = SplitLines(ReadAll(dir + "format18_tagged.passwd"));
  lines[1] = " 18";
  WriteFileBytes(dir + "format18_tagged.passwd", JoinLines(lines));

  WriteOldExtended(dir + "format17_untagged.passwd", 17);
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
}

}  // namespace
}  // namespace quorvel::test
