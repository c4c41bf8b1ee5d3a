// A run killed with SIGKILL right after a change was saved: the change survives in the scratch
// file and the next start recovers it into the next numbered copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "E2eRun.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;

TEST(KillNine, ASavedChangeSurvivesAKillAndIsRecoveredIntoTheNextCopy) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("kept", "", "", "k") + "5\n5\n").exitCode, 0);

  std::string seen;
  int status = 0;
  ASSERT_TRUE(RunUntilThenSignal(v, "pw\n3\n" + AddSecretAnswers("Bank", "", "alice", "s3cret"), "\"Bank\" saved...",
                                 SIGKILL, seen, status))
      << seen;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_THAT(v.Files(), ElementsAre("PASSWD", "PASSWD_0", "PasswdSettings.ini"));

  ProgramRun next = v.Text("1\npw\n5\n");  // Yes to the recovery question
  ASSERT_EQ(next.exitCode, 0) << next.out;
  EXPECT_TRUE(Says(next, "The last execution of the program appears to have ended unexpectedly."));
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PASSWD_1", "PasswdSettings.ini"));
  EXPECT_EQ(v.Brief("Bank", "pw").out, "s3cret\n");
  EXPECT_EQ(v.Brief("kept", "pw").out, "k\n");
}

}  // namespace
}  // namespace quorvel::test
