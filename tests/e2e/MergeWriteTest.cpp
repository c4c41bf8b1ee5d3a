// Writing the database to a file in one data folder and merging it into another.
#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/E2eHelpers.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// From the main menu: options, write to `file` in the run's folder, back to the main menu.
std::string WriteTo(const std::string& file) { return "3\n4\n5\n3\n" + file + "\n4\n7\n5\n"; }
// From the main menu: options, merge `file` opened with `password`, back to the main menu.
std::string Merge(const std::string& file, const std::string& password) {
  return "3\n4\n4\n3\n" + file + "\n4\n" + password + "\n7\n5\n";
}

TEST(MergeWrite, SecretsTravelByFileAndLaterDeletionsFollow) {
  Vault a;
  Vault b;
  ASSERT_EQ(a.Text(Create("a-pw") + "3\n" + AddSecretAnswers("s1", "", "", "p1") + AddSecretAnswers("s2", "", "", "p2") +
                   "5\n5\n")
                .exitCode,
            0);
  ProgramRun write = a.Text("a-pw\n" + WriteTo("export.db") + "5\n");
  ASSERT_EQ(write.exitCode, 0) << write.out;
  const std::string exported = a.dir.str() + "/export.db";
  EXPECT_THAT(write.out, HasSubstr("  File saved to " + exported + "\n"));
  // Leaving the edit menu saves the database, so even this run adds a kept copy.
  EXPECT_THAT(a.Files(), ElementsAre("PASSWD_0", "PASSWD_1", "PasswdSettings.ini"));
  std::filesystem::copy_file(exported, b.dir.path() / "export.db");

  ASSERT_EQ(b.Text(Create("b-pw") + "3\n" + AddSecretAnswers("mine", "", "", "m") + "5\n5\n").exitCode, 0);
  ProgramRun merge = b.Text("b-pw\n" + Merge("export.db", "a-pw") + kListAll + "5\n");
  ASSERT_EQ(merge.exitCode, 0) << merge.out;
  EXPECT_THAT(merge.out, HasSubstr("  Opening " + b.dir.str() + "/export.db\n"));
  EXPECT_THAT(ListedNames(merge.out), ElementsAre("mine", "s1", "s2"));
  EXPECT_THAT(b.Files(), ElementsAre("PASSWD_0", "PASSWD_1", "PasswdSettings.ini"));
  // The folder keeps its own master password.
  EXPECT_EQ(b.Brief("s2", "b-pw").out, "p2\n");
  EXPECT_EQ(b.Brief("s2", "a-pw").out, "");

  // Merging the same copy again changes nothing.
  ProgramRun again = b.Text("b-pw\n" + Merge("export.db", "a-pw") + kListAll + "5\n");
  EXPECT_THAT(ListedNames(again.out), ElementsAre("mine", "s1", "s2"));
  EXPECT_EQ(b.Brief("s1", "b-pw").out, "p1\n");

  // A deletion on the other side, later than the secret's last change, is carried over.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // date tags count whole seconds
  ASSERT_EQ(a.Text("a-pw\n3\n3\n2\n2\n1\n5\n" + WriteTo("export2.db") + "5\n").exitCode, 0);
  std::filesystem::copy_file(a.dir.path() / "export2.db", b.dir.path() / "export2.db");
  ProgramRun deleted = b.Text("b-pw\n" + Merge("export2.db", "a-pw") + kListAll + "5\n");
  EXPECT_THAT(ListedNames(deleted.out), ElementsAre("mine", "s1"));
  EXPECT_EQ(b.Brief("s2", "b-pw").out, "");
  EXPECT_EQ(b.Brief("mine", "b-pw").out, "m\n");
}

TEST(MergeWrite, CancelledFileScreensChangeNothing) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("s", "", "", "v") + "5\n5\n").exitCode, 0);
  ProgramRun r = v.Text("pw\n3\n4\n4\n5\n5\n5\n7\n5\n5\n");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("  The Open File command was cancelled!\n [OPTSMENU]"));
  // A cancelled write is also reported as a failed one.
  EXPECT_TRUE(Says(r, "The Save File command was cancelled! SaveFileDialg for write file failed!\nAborting write..."));
  EXPECT_FALSE(std::filesystem::exists(v.dir.path() / "PASSWD"));
  EXPECT_EQ(v.Brief("s", "pw").out, "v\n");
}

// The merge file's password has the same five tries as the folder's own; the fifth failure ends
// the program with the retry-limit exit. The folder's data stays as it was and, nothing having
// been saved, no scratch file is left for a recovery question.
TEST(MergeWrite, FiveWrongPasswordsForTheMergeFileEndTheProgram) {
  Vault a;
  Vault b;
  ASSERT_EQ(a.Text(Create("a-pw") + "3\n" + AddSecretAnswers("s1", "", "", "p1") + "5\n" + WriteTo("export.db") +
                   "5\n")
                .exitCode,
            0);
  std::filesystem::copy_file(a.dir.path() / "export.db", b.dir.path() / "export.db");
  ASSERT_EQ(b.Text(Create("b-pw") + "3\n" + AddSecretAnswers("mine", "", "", "m") + "5\n5\n").exitCode, 0);

  ProgramRun r = b.Text("b-pw\n3\n4\n4\n3\nexport.db\n4\nx1\nx2\nx3\nx4\nx5\n7\n5\n5\n");
  EXPECT_EQ(r.exitCode, (-9999) & 0xff) << r.out;
  EXPECT_EQ(CountOf(r.out, "  Incorrect password... try again !\n"), 4u);
  EXPECT_THAT(b.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));
  EXPECT_EQ(b.Brief("mine", "b-pw").out, "m\n");
  EXPECT_EQ(b.Brief("s1", "b-pw").out, "");
}

}  // namespace
}  // namespace quorvel::test
