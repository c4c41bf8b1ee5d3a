// A brief look-up started while a crashed run's scratch file is still there cannot ask whether to
// recover it: it must leave the file (and the changes in it) for the next interactive start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/E2eHelpers.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(BriefMode, LeavesAScratchFileFromAnEndedRunForRecovery) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("kept", "", "", "k") + "5\n5\n").exitCode, 0);
  // The script ends inside the menus and no terminal is there to go on: the run is ended with
  // its change saved only in the scratch file.
  ProgramRun cut = v.Text("pw\n3\n" + AddSecretAnswers("Bank", "", "alice", "s3cret"));
  ASSERT_EQ(cut.exitCode, 98) << cut.out;
  ASSERT_THAT(v.Files(), ElementsAre("PASSWD", "PASSWD_0", "PasswdSettings.ini"));

  ProgramRun brief = v.Brief("Bank", "pw");
  EXPECT_EQ(brief.exitCode, 0);
  EXPECT_EQ(brief.out, "");
  EXPECT_THAT(brief.err, HasSubstr("The last execution of the program appears to have ended unexpectedly."));
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD", "PASSWD_0", "PasswdSettings.ini"));

  ProgramRun recover = v.Text("1\npw\n5\n");  // Yes to the recovery question
  ASSERT_EQ(recover.exitCode, 0) << recover.out;
  EXPECT_EQ(v.Brief("Bank", "pw").out, "s3cret\n");
}

}  // namespace
}  // namespace quorvel::test
