// A brief look-up started while a crashed run's scratch file is still there cannot ask whether to
// recover it, but the file holds the newest data: the look-up reads it where it lies and leaves it
// (and the recovery question) for the next interactive start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "E2eRun.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(BriefMode, ReadsAScratchFileFromAnEndedRunAndLeavesItForRecovery) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("kept", "", "", "k") + "5\n5\n").exitCode, 0);
  // The script ends inside the menus and no terminal is there to go on: the run is ended with
  // its change saved only in the scratch file.
  ProgramRun cut = v.Text("pw\n3\n" + AddSecretAnswers("Bank", "", "alice", "s3cret"));
  ASSERT_EQ(cut.exitCode, 98) << cut.out;
  ASSERT_THAT(v.Files(), ElementsAre("PASSWD", "PASSWD_0", "PasswdSettings.ini"));

  const std::string scratch = v.Read("PASSWD");
  ProgramRun brief = v.Brief("Bank", "pw");
  EXPECT_EQ(brief.exitCode, 0);
  EXPECT_EQ(brief.out, "s3cret\n");
  EXPECT_EQ(brief.err,
            "The last run ended unexpectedly: this look-up reads the changes it left, which stay for the next text "
            "or window run of My Vaultrix to recover.\n");
  EXPECT_EQ(v.Brief("kept", "pw").out, "k\n");
  EXPECT_EQ(v.Brief("gone", "pw").exitCode, 1);
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD", "PASSWD_0", "PasswdSettings.ini"));
  EXPECT_EQ(v.Read("PASSWD"), scratch);

  ProgramRun recover = v.Text("1\npw\n5\n");  // Yes to the recovery question
  ASSERT_EQ(recover.exitCode, 0) << recover.out;
  EXPECT_EQ(v.Brief("Bank", "pw").out, "s3cret\n");
}

}  // namespace
}  // namespace quorvel::test
