// The text-mode menus driven by script: what each screen says and what the database holds after.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/E2eHelpers.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kStars = " " + std::string(75, '*');

TEST(MenuPaths, ListDisplayAndAddWithTheirLimitsAndMessages) {
  Vault v;
  const std::string n254(254, 'n');
  const std::string n255(255, 'm');
  ProgramRun r = v.Text(Create("pw") +
                        "1\n"  // list of an empty box
                        "3\n"
                        "1\n" + n255 + "\n" + n254 + "\nl\nu\np\n1\n" +
                        AddSecretAnswers("mail", "https://mail.example", "alice", "pw-alice") +
                        "1\nmail\n\nother\n\n\n\n1\n"  // a used name is asked again
                        "1\nnew\nl\nu\np\n2\n"         // declined: not saved
                        "5\n" +
                        kListAll +
                        "2\n2\nD\n"  // display the second secret (sorted: mail, n..., other)
                        "5\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("\n  Your list is empty. There is nothing to display.\n"));
  EXPECT_TRUE(Says(r, "The Secret Name that you entered is too long.\nIt must be less than 254 characters."));
  EXPECT_EQ(CountOf(Flat(r.out), "must be less than 254 characters"), 1u);
  EXPECT_TRUE(Says(r, "The name \"mail\" is allready in use.\nYou must specify a unique Secret Name"));
  EXPECT_THAT(r.out, HasSubstr("  \"other\" saved..."));
  EXPECT_THAT(r.out, Not(HasSubstr("\"new\" saved")));
  EXPECT_THAT(r.out, HasSubstr(kStars + "\n"
                               "   Secret Name = \"mail\", Location = \"https://mail.example\"\n"
                               "   User Name = \"alice\", Password = \"pw-alice\"\n" +
                               kStars + "\n"));
  // The list screen, line by line.
  EXPECT_THAT(r.out, HasSubstr("   index#\tName\n   ------\t----\n   1\t\tmail\n   2\t\t" + n254 +
                               "\n   3\t\tother\n\n"));
  // The display screen of the second secret (mail is first after sorting).
  EXPECT_THAT(r.out, HasSubstr("::" + kStars + "\n   Secret Name = \"" + n254 +
                               "\", Location = \"l\"\n   User Name = \"u\", Password = \"p\"\n   Last Update was "));
  EXPECT_THAT(r.out, HasSubstr(" (GMT)\n" + kStars + "\n"));
  EXPECT_EQ(v.Brief(n254, "pw").out, "p\n");
  EXPECT_EQ(v.Brief("other", "pw").out, "\n");
}

// The table keeps one secret per name regardless of case, so a name differing only in case from
// a live secret is refused instead of silently replacing it.
TEST(MenuPaths, ANameDifferingOnlyInCaseIsRefusedAndNothingIsLost) {
  Vault v;
  ProgramRun r = v.Text(Create("pw") + "3\n" + AddSecretAnswers("abc", "", "", "lower") + "1\nABC\nABC2\n\n\nupper\n1\n" +
                        "5\n" + kListAll + "5\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_THAT(Flat(r.out), HasSubstr("The name \"ABC\" is allready in use. You must specify a unique Secret Name"));
  EXPECT_THAT(ListedNames(r.out), ElementsAre("abc", "ABC2"));
  EXPECT_EQ(v.Brief("abc", "pw").out, "lower\n");
  EXPECT_EQ(v.Brief("ABC2", "pw").out, "upper\n");
}

TEST(MenuPaths, ChangeScreenEditsEveryKindOfLine) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("mail", "loc", "alice", "old") +
                   AddSecretAnswers("bank", "", "", "b") + "5\n5\n")
                .exitCode,
            0);
  ProgramRun r = v.Text(
      "pw\n3\n"
      "2\n2\n2\n1\n"            // change, no list first, index 2 (mail), sure
      "1\n1\n"                  // archive flag set
      "2\nbank\nwebmail\n"      // a used name is refused, then renamed
      "3\nhttps://web.example\n"
      "4\n1\nbob\n"             // user name typed
      "5\n1\n"                  // user name invisible
      "6\n2\n8\n20\n0\n"        // password generated with length 20
      "7\n0\n"                  // password visible
      "8\n3\n"                  // 3 auxiliary secrets become 4
      "9\nPIN\n10\n1\n1234\n11\n1\n"
      "8\n11\n6\n"              // 11 is not offered; 6 taken
      "8\n2\n2\n"               // reducing: declined
      "8\n2\n1\n"               // reducing: confirmed
      "0\n"
      "5\n" +
      std::string(kListAll) + "5\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("  Are you sure that you want to change \"mail\"?\n"));
  EXPECT_THAT(r.out, HasSubstr("   The following data is what is presently saved for your Secret:\n"
                               "   1)  The Archive flag is \"Not Set\"\n"
                               "   2)  Secret Name = \"mail\"\n"
                               "   3)  Location = \"loc\"\n"
                               "   4)  User Name = \"alice\"\n"
                               "   5)  The User Name Invisibility Flag is \"Not Set\"\n"
                               "   6)  Password = \"old\"\n"
                               "   7)  The Password Invisibility Flag is \"Set\"\n"
                               "   8)  There are 0 Auxillary Secrets\n"));
  EXPECT_TRUE(Says(r, "The name \"bank\" is allready in use.\nYou must specify a unique Secret Name"));
  EXPECT_THAT(r.out, HasSubstr("   1)  The Archive flag is \"Set\"\n"
                               "   2)  Secret Name = \"webmail\"\n"
                               "   3)  Location = \"https://web.example\"\n"
                               "   4)  User Name = \"bob\"\n"
                               "   5)  The User Name Invisibility Flag is \"Set\"\n"));
  EXPECT_THAT(r.out, HasSubstr(" 8)  The word length is set to 20\n"));
  EXPECT_THAT(r.out, HasSubstr("   8)  There are 4 Auxillary Secrets\n"
                               "       +++++ Auxillary Password Data +++++\n"
                               "   9)  Aux Secret #1 Lable = \"Extra 1\"\n"
                               "   10) Aux Secret #1 Value = \"\"\n"
                               "   11) Aux Secret #1 Invisibility Flag is \"Not Set\"\n"
                               "   12) Aux Secret #2 Lable = \"Password\"\n"));
  EXPECT_THAT(r.out, HasSubstr("   9)  Aux Secret #1 Lable = \"PIN\"\n"
                               "   10) Aux Secret #1 Value = \"1234\"\n"
                               "   11) Aux Secret #1 Invisibility Flag is \"Set\"\n"));
  // The prompt's own range check turns 11 away before the count is rounded.
  EXPECT_THAT(r.out, HasSubstr("  Only integers from 0 to 10 are allowed here.\n"));
  EXPECT_THAT(r.out, HasSubstr("   8)  There are 6 Auxillary Secrets\n"));
  EXPECT_EQ(CountOf(Flat(r.out), Flat("The number of auxiliary password items that you have selected is less than "
                                      "the number that was previously specified for webmail.")),
            2u);
  EXPECT_THAT(r.out, HasSubstr("   8)  There are 2 Auxillary Secrets\n"));

  // Saved: the archived secret is left out of the list, the generated password is in the file.
  EXPECT_THAT(ListedNames(r.out), ElementsAre("bank"));
  ProgramRun brief = v.Brief("webmail", "pw");
  ASSERT_EQ(brief.out.size(), 21u) << brief.out;
  EXPECT_EQ(brief.out.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), 20u);
  EXPECT_EQ(v.Brief("mail", "pw").out, "");
}

TEST(MenuPaths, DeleteAsksForAValidIndexAndConfirmation) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("a", "", "", "pa") + AddSecretAnswers("b", "", "", "pb") +
                   "5\n5\n")
                .exitCode,
            0);
  ProgramRun r = v.Text("pw\n3\n"
                        "3\n2\n0\n"           // index 0 returns without a question
                        "3\n1\n1-9\nD\n"      // list first (archived included)
                        "9\n2\n2\n2\n1\n"     // out of range; "b" declined; "b" deleted
                        "5\n" +
                        std::string(kListAll) + "5\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(CountOf(r.out, "Would you like to list some system names first?"), 2u);
  EXPECT_EQ(CountOf(r.out, "  Are you sure that you want to delete \"b\"?\n"), 2u);
  EXPECT_TRUE(Says(r, "No such secret. You entered \"9\". There are only 2 secrets in your box."));
  EXPECT_THAT(ListedNames(r.out), ElementsAre("a"));
  EXPECT_EQ(v.Brief("b", "pw").out, "");

  // The name of a deleted secret is free again.
  ProgramRun again = v.Text("pw\n3\n" + AddSecretAnswers("b", "", "", "reborn") + "5\n" + kListAll + "5\n");
  EXPECT_THAT(again.out, HasSubstr("  \"b\" saved..."));
  EXPECT_THAT(ListedNames(again.out), ElementsAre("a", "b"));
  EXPECT_EQ(v.Brief("b", "pw").out, "reborn\n");
}

TEST(MenuPaths, ChangedMasterPasswordOpensTheNextRunAndTheOldOneNoLonger) {
  Vault v;
  ASSERT_EQ(v.Text(Create("old-pw") + "3\n" + AddSecretAnswers("s", "", "", "v") + "5\n5\n").exitCode, 0);
  ProgramRun r = v.Text("old-pw\n4\nnew-pw\nnew-typo\nnew-pw\nnew-pw\n5\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("[ENTNMPW]"));
  EXPECT_THAT(r.out, HasSubstr("[RENTNMPW]"));
  EXPECT_TRUE(Says(r, "The passwords are not the same.\n You must enter two identical passwords."));
  EXPECT_EQ(v.Brief("s", "new-pw").out, "v\n");
  EXPECT_EQ(v.Brief("s", "old-pw").out, "");

  // QUIT and Yes leaves the password as it was.
  ProgramRun quit = v.Text("new-pw\n4\nQUIT\n1\n5\n");
  EXPECT_THAT(quit.out, HasSubstr("  Do you wish to quit?\n"));
  EXPECT_EQ(v.Brief("s", "new-pw").out, "v\n");
}

TEST(MenuPaths, OptionsMenuScreensChangeSettingsAndTheDatabaseFile) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("s", "", "", "v") + "5\n5\n").exitCode, 0);
  ProgramRun r = v.Text("pw\n3\n4\n"
                        "1\n\n"                                    // about, then <ENTER>
                        "2\n1\n7\n2\n30\n"                         // keep 7, minimum age 30
                        "3\n1\n4\n2\nsftp.example\n3\nbob\n4\nrpw\n5\n4\n"  // remote settings stored
                        "3\n1\n9\n5\n"                             // 9 hash cycles
                        "6\n7\n5\n5\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("   About the My Vaultrix program:\n"));
  EXPECT_THAT(r.out, HasSubstr("   Today's Date      Total Systems      Time Data Saved (UTC)\n"));
  EXPECT_THAT(r.out, HasSubstr("   My Vaultrix Data Folder Location:\n   " + v.data.string()));
  EXPECT_THAT(r.out, HasSubstr("   Remote Sync Location:\n   none\n"));
  EXPECT_THAT(r.out, HasSubstr("   Number of Backups to Keep = 7\n   Minimum Backup Age Difference = 30\n"));
  EXPECT_THAT(r.out, HasSubstr("   1)  Remote Type = \"Secure FTP (SFTP)\"\n"
                               "   2)  Location    = \"sftp.example\"\n"
                               "   3)  User Name   = \"bob\"\n"
                               "   4)  Password    = \"rpw\"\n"));
  EXPECT_THAT(r.out, HasSubstr("   Remote Backup type = Secure FTP (SFTP)\n"));
  EXPECT_THAT(r.out, HasSubstr("   The number of cycles for the hash algorithm = 9\n"));
  // Before the remote type was set the sync line was not offered; answering 6 now tries a sync.
  EXPECT_THAT(r.out, HasSubstr("  6) <option not available>\n"));
  EXPECT_THAT(r.out, HasSubstr("  6) Synchronize your present Secret Database file with your Remote Backup\n"));

  const std::string settings = v.Read("PasswdSettings.ini");
  EXPECT_THAT(settings, HasSubstr("\n              7\n             30\n"));
  // The database header holds the hash cycles on its fourth line.
  // The new minimum age of 30 minutes made this run replace the newest copy instead of adding one.
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));
  const std::string db = v.Read("PASSWD_0");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = db.find('\n', at)) != std::string::npos && lines.size() < 4; at = end + 1) {
    lines.push_back(db.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "              9");
  EXPECT_EQ(v.Brief("s", "pw").out, "v\n");

  ProgramRun next = v.Text("pw\n3\n4\n2\n4\n7\n5\n5\n");
  EXPECT_THAT(next.out, HasSubstr("   Number of Backups to Keep = 7\n   Minimum Backup Age Difference = 30\n"
                                  "   Remote Backup type = Secure FTP (SFTP)\n"));
}

}  // namespace
}  // namespace quorvel::test
