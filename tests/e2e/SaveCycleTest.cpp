// Kept copies across runs and the recovery of a run that ended abnormally.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/E2eHelpers.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

const char* kCrashQuestion =
    "The last execution of the program appears to have ended unexpectedly.\n"
    "Do you wish to attempt a recovery of the last changes?";

TEST(SaveCycle, EveryChangingRunAddsACopyAndAQuietRunNone) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "5\n").exitCode, 0);
  ASSERT_EQ(v.Text("pw\n3\n" + AddSecretAnswers("a", "", "", "1") + "5\n5\n").exitCode, 0);
  ASSERT_EQ(v.Text("pw\n3\n" + AddSecretAnswers("b", "", "", "2") + "5\n5\n").exitCode, 0);
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PASSWD_1", "PASSWD_2", "PasswdSettings.ini"));
  const std::string settings = v.Read("PasswdSettings.ini");
  for (const char* copy : {"PASSWD_0", "PASSWD_1", "PASSWD_2"}) {
    EXPECT_THAT(settings, HasSubstr((v.data / copy).string() + "\n"));
  }

  // Looking only: the scratch copy goes, nothing is added, the settings stay as they were.
  ProgramRun quiet = v.Text(std::string("pw\n") + kListAll + "5\n");
  EXPECT_THAT(ListedNames(quiet.out), ElementsAre("a", "b"));
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PASSWD_1", "PASSWD_2", "PasswdSettings.ini"));
  EXPECT_EQ(v.Read("PasswdSettings.ini"), settings);
  // Quitting at the master password prompt leaves no trace either.
  ProgramRun quit = v.Text("QUIT\n1\n");
  EXPECT_EQ(quit.exitCode, 0);
  EXPECT_THAT(quit.out, HasSubstr("  Do you wish to quit?\n"));
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PASSWD_1", "PASSWD_2", "PasswdSettings.ini"));
  EXPECT_EQ(v.Brief("b", "pw").out, "2\n");
}

// A script that runs out at a prompt with no terminal to fall back on kills the program: the
// scratch file with the changes saved so far stays behind, as after a crash.
TEST(SaveCycle, AnInterruptedRunsChangesAreOfferedAtTheNextStart) {
  struct Case {
    const char* what;
    const char* answer;
    std::vector<std::string> names;
    std::vector<std::string> files;
  } cases[] = {
      {"Yes recovers and keeps them as the next copy", "1", {"kept", "lost-or-kept"},
       {"PASSWD_0", "PASSWD_1", "PasswdSettings.ini"}},
      {"No discards them", "2", {"kept"}, {"PASSWD_0", "PasswdSettings.ini"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vault v;
    ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("kept", "", "", "k") + "5\n5\n").exitCode, 0);
    ProgramRun cut = v.Text("pw\n3\n" + AddSecretAnswers("lost-or-kept", "", "", "x"));  // input ends here
    ASSERT_NE(cut.exitCode, 0);
    EXPECT_THAT(cut.err, HasSubstr("Interactive control impossible, therefore killing program..."));
    ASSERT_THAT(v.Files(), ElementsAre("PASSWD", "PASSWD_0", "PasswdSettings.ini"));

    ProgramRun next = v.Text(std::string(c.answer) + "\npw\n" + kListAll + "5\n");
    EXPECT_EQ(next.exitCode, 0) << next.out;
    EXPECT_TRUE(Says(next, kCrashQuestion));
    EXPECT_THAT(ListedNames(next.out), ElementsAreArray(c.names));
    EXPECT_THAT(v.Files(), ElementsAreArray(c.files));

    ProgramRun after = v.Text(std::string("pw\n") + kListAll + "5\n");
    EXPECT_FALSE(Says(after, kCrashQuestion));
    EXPECT_THAT(ListedNames(after.out), ElementsAreArray(c.names));
  }
}

}  // namespace
}  // namespace quorvel::test
