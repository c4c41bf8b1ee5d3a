// Adding, deleting and changing secrets through the edit menu and its screens.
#include "textui/TextUiFixture.h"

namespace quorvel::test {
namespace {

using EditScreensTest = TextUiTest;

// Run feeds the typed lines to the screen, and the bool list answers its Yes/No questions in turn.
// The name is asked again for an empty answer, for 255 characters and for a live duplicate; the
// 254-character name is accepted.
TEST_F(EditScreensTest, AddAsksAgainForBadNamesAndStoresAfterYes) {
  Put(table, {.name = "alpha"});
  const std::string n255(255, 'n');
  const std::string n254(254, 'm');
  // After the name, the script gives the location, the user name and the password, each on its own
  // line.
  const int rc = Run("\n" + n255 + "\nalpha\n" + n254 + "\nloc\nacct\npw\n", {true}, AddSecretTX);
  EXPECT_EQ(rc, kResultOk);
  EXPECT_TRUE(Saw("You must enter a name for your Secret"));
  EXPECT_TRUE(Saw("The Secret Name that you entered is too long.\nIt must be less than 254 characters."));
  EXPECT_TRUE(Saw("The name \"alpha\" is allready in use.\nYou must specify a unique Secret Name"));
  EXPECT_TRUE(Saw(" If you wish to save this new secret in your Vaultrix, select \"Yes\"\n  If you wish to return to the "
                  "Edit Menu withour saving this secret, select \"No\""));
  EXPECT_TRUE(Saw(" \"" + n254 + "\" saved..."));
  EXPECT_EQ(saves, 1);
  // Records are numbered from 1, so a found record has an index above 0.
  const std::int32_t r = FindRecordByName(table, n254);
  ASSERT_GT(r, 0);
  EXPECT_EQ(Text(table.SysPW[r]), "pw");
  EXPECT_EQ(Text(table.SysUN[r]), "acct");
  const std::string stars = " " + std::string(75, '*') + "\n";
  EXPECT_NE(Out().find("   You have entered the following data for your new Secret:\n" + stars + "   Secret Name = \"" +
                       n254 + "\", Location = \"loc\"\n   User Name = \"acct\", Password = \"pw\"\n" + stars),
            std::string::npos);
}

TEST_F(EditScreensTest, AddTooLongOptionalFieldsAreAskedAgainAndNoDeclines) {
  const std::string long255(255, 'x');
  // Trace: "new" is accepted. Each 255-character optional field is refused and answered again
  // ("loc", then two empty lines). The final No discards the secret, so the table stays empty and
  // nothing is saved.
  Run("new\n" + long255 + "\nloc\n" + long255 + "\n\n" + long255 + "\n\n", {false}, AddSecretTX);
  EXPECT_TRUE(Saw("The Web Location that you entered is too long."));
  EXPECT_TRUE(Saw("The Account that you entered is too long."));
  EXPECT_TRUE(Saw("The Password that you entered is too long."));
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(saves, 0);
}

TEST_F(EditScreensTest, AddOverDeletedNameAndCaseVariant) {
  Put(table, {.name = "ABC"});
  Put(table, {.name = "gone", .live = false});
  // A case variant of a live name would be folded into it by the merge: it is asked again.
  Run("abc\nabc2\n\n\n\n", {true}, AddSecretTX);
  EXPECT_TRUE(Saw("The name \"abc\" is allready in use."));
  EXPECT_EQ(LiveNames().size(), 2u);
  // A deleted record's name is free again: "gone" is accepted, and the found record is live with
  // the new password.
  Run("gone\n\n\npw2\n", {true}, AddSecretTX);
  EXPECT_FALSE(Saw("allready in use"));
  const std::int32_t r = FindRecordByName(table, "gone");
  ASSERT_GT(r, 0);
  EXPECT_TRUE(table.IsLive(r));
  EXPECT_EQ(Text(table.SysPW[r]), "pw2");
}

TEST_F(EditScreensTest, EditMenuReportsFullAndEmptyBoxes) {
  // On an empty box, choices 2 and 3 report that there is nothing to change or delete, and 5
  // leaves the menu.
  Run("2\n3\n5\n", {}, EditMenuTX);
  EXPECT_TRUE(Saw("Your box is empty. There is nothing to change."));
  EXPECT_TRUE(Saw("Your box is empty. There is nothing to delete."));
  EXPECT_EQ(saves, 1);  // leaving the edit menu writes the database
  // The table is refilled with kMaxSecretsInBox empty records, so choice 1 meets the full-box
  // check.
  table.count = 0;
  for (int i = 0; i < kMaxSecretsInBox; ++i) AddEmptyRecord(table);
  Run("1\n5\n", {}, EditMenuTX);
  EXPECT_TRUE(Saw("Your box is full."));
}

TEST_F(EditScreensTest, DeleteZeroReturnsWithoutQuestion) {
  Put(table, {.name = "alpha"});
  Run("0\n", {false}, DeleteSecretTX);
  EXPECT_EQ(recorder->messages().size(), 1u);  // only the list offer
  EXPECT_TRUE(table.IsLive(1));
}

TEST_F(EditScreensTest, DeleteOutOfRangeAsksAgainThenDeletesAfterYes) {
  Put(table, {.name = "alpha"});
  Put(table, {.name = "beta"});
  // The first bool answers the list offer. "7" is out of range for two secrets and is asked again.
  // "1" picks alpha and is refused by No, then "2" picks beta and is confirmed, leaving only alpha
  // live.
  Run("7\n1\n2\n", {false, false, true}, DeleteSecretTX);
  EXPECT_TRUE(Saw("No such secret. You entered \"7\". There are only 2 secrets in your box."));
  EXPECT_TRUE(Saw("Are you sure that you want to delete \"alpha\"?"));
  EXPECT_TRUE(Saw("Are you sure that you want to delete \"beta\"?"));
  EXPECT_EQ(LiveNames(), std::vector<std::string>{"alpha"});
  EXPECT_EQ(saves, 1);
}

TEST_F(EditScreensTest, DeleteRefusesDeletedRecord) {
  Put(table, {.name = "alpha", .live = false});
  Put(table, {.name = "beta"});
  Run("1\n0\n", {false}, DeleteSecretTX);
  EXPECT_TRUE(Saw("No such secret. You entered \"1\"."));
  // A refused deleted record keeps the date Put gave it, so nothing was written to it.
  EXPECT_EQ(Text(table.SysPWdat[1]), "01-01-2020  00:00:00");
}

TEST_F(EditScreensTest, ChangeScreenShowsNumberedLines) {
  Put(table, {.name = "alpha", .location = "L", .user = "U", .password = "P", .aux = {"v1", "v2", "v3", "v4"}});
  // "1" picks the record and "0" leaves the change screen; the bools refuse the list offer and
  // confirm the change.
  Run("1\n0\n", {false, true}, ChangeSysFrmTX);
  EXPECT_NE(Out().find("   The following data is what is presently saved for your Secret:\n"
                       "   1)  The Archive flag is \"Not Set\"\n"
                       "   2)  Secret Name = \"alpha\"\n"
                       "   3)  Location = \"L\"\n"
                       "   4)  User Name = \"U\"\n"
                       "   5)  The User Name Invisibility Flag is \"Not Set\"\n"
                       "   6)  Password = \"P\"\n"
                       "   7)  The Password Invisibility Flag is \"Set\"\n"
                       "   8)  There are 4 Auxillary Secrets\n"
                       "       +++++ Auxillary Password Data +++++\n"
                       "   9)  Aux Secret #1 Lable = \"Extra 1\"\n"
                       "   10) Aux Secret #1 Value = \"v1\"\n"
                       "   11) Aux Secret #1 Invisibility Flag is \"Not Set\"\n"
                       "   12) Aux Secret #2 Lable = \"Password\"\n"
                       "   13) Aux Secret #2 Value = \"v2\"\n"
                       "   14) Aux Secret #2 Invisibility Flag is \"Set\"\n"
                       "   15) Aux Secret #3 Lable = \"Extra 2\"\n"),
            std::string::npos)
      << Out();
  EXPECT_TRUE(Saw("Are you sure that you want to change \"alpha\"?"));
  EXPECT_EQ(saves, 1);
}

TEST_F(EditScreensTest, ChangeLineNumbersAreLimitedByMaxReply) {
  Put(table, {.name = "alpha"});
  // 8 + 3 * 0 = 8: line 9 is out of range for the prompt.
  Run("1\n9\n0\n", {false, true}, ChangeSysFrmTX);
  EXPECT_TRUE(Saw("Only integers from 0 to 8 are allowed here."));
}

TEST_F(EditScreensTest, ChangeFieldsFlagsAndName) {
  Put(table, {.name = "alpha", .location = "L"});
  Put(table, {.name = "beta"});
  const std::string long255(255, 'y');
  // Flag lines take a 0 or 1 after the line number. "1 1" sets the archive flag, "7 0" clears the
  // password hide flag held in ExData entry 1, and "5 1" sets the user name hide flag in entry 0.
  // The over-long location and the clashing name "beta" are each asked again.
  Run("1\n1\n1\n3\n" + long255 + "\nnewloc\n2\nbeta\nzeta\n7\n0\n5\n1\n6\n1\nsecret\n0\n", {false, true},
      ChangeSysFrmTX);
  EXPECT_TRUE(Saw("The Secret Location that you entered is too long."));
  EXPECT_TRUE(Saw("The name \"beta\" is allready in use."));
  const std::int32_t r = FindRecordByName(table, "zeta");
  ASSERT_GT(r, 0);
  EXPECT_EQ(Text(table.SysLocation[r]), "newloc");
  EXPECT_EQ(Text(table.SysPW[r]), "secret");
  EXPECT_EQ(table.SystemFlags[r] & kArchiveFlag, kArchiveFlag);
  EXPECT_EQ(table.ExData[r]->entries[1].flags & kHideFlag, 0);
  EXPECT_EQ(table.ExData[r]->entries[0].flags & kHideFlag, kHideFlag);
  EXPECT_EQ(LiveNames(), (std::vector<std::string>{"beta", "zeta"}));
}

TEST_F(EditScreensTest, AuxCountRoundsUpAndReductionAsks) {
  Put(table, {.name = "alpha", .aux = {"a", "b", "c", "d"}});
  // 3 becomes 4 (no change); 1 becomes 2 after No keeps 4; then 0 after Yes.
  Run("1\n8\n3\n8\n1\n8\n0\n0\n", {false, true, false, true}, ChangeSysFrmTX);
  EXPECT_EQ(Count("Are you sure that you wish to reduce the number of auxiliary passwords?"), 2);
  EXPECT_EQ(table.ExData[1]->count, 0);

  Put(table, {.name = "beta"});
  // For a record without aux secrets, a count of 3 rounds to 4. The new entries start at ExData
  // index 2, after the two flag entries, with the labels "Extra 1" then "Password".
  Run("2\n8\n3\n10\nlabel\n11\n1\nvalue\n0\n", {false, true}, ChangeSysFrmTX);
  const std::int32_t r = FindRecordByName(table, "beta");
  ASSERT_EQ(table.ExData[r]->count, 4);
  EXPECT_EQ(table.ExData[r]->entries[2].name.view(), "Extra 1");
  EXPECT_EQ(table.ExData[r]->entries[2].value.view(), "value");
  EXPECT_EQ(table.ExData[r]->entries[3].name.view(), "Password");
}

// Odd counts round up to the next even number and 0 stays 0, with no message. Counts above 10 are
// cut to 10 and a warning is shown.
TEST(AuxCountRounding, EvenCountsUpToTen) {
  MessageRecorder rec;
  EXPECT_EQ(RoundAuxCountTX(3), 4);
  EXPECT_EQ(RoundAuxCountTX(4), 4);
  EXPECT_EQ(RoundAuxCountTX(0), 0);
  EXPECT_TRUE(rec.messages().empty());
  EXPECT_EQ(RoundAuxCountTX(11), 10);
  EXPECT_TRUE(rec.Saw(" *****  Too many Auxilary Passwords...The maximum allowed is 10  *****"));
}

}  // namespace
}  // namespace quorvel::test
