// Runs that end early end as Quit does: Ctrl-C, a closed terminal or a termination request, and a
// script that runs out with no terminal to go on from. The terminal gets its echo back, a scratch
// copy nothing was saved into is removed (so the next start does not report a crash), and one
// that holds changes stays for the next start to recover.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "e2e/E2eRun.h"
#include "e2e/TerminalRun.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

bool EndedBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

TEST(CleanEndings, CtrlCAtTheMasterPasswordPromptRestoresTheTerminalAndLeavesNoScratchFile) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "5\n").exitCode, 0);
  TerminalRun run(v);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitFor("[ENTMPW]")) << run.seen();
  ASSERT_TRUE(v.Has("PASSWD"));  // the run's scratch copy
  ASSERT_FALSE(run.Echo());      // the password is typed without echo
  run.Type("\x03");              // Ctrl-C
  EXPECT_TRUE(EndedBy(run.End(), SIGINT)) << run.seen();
  EXPECT_TRUE(run.Echo());
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));
  // The next runs do not take the interruption for a crash.
  EXPECT_EQ(v.Brief("nosuch", "pw").exitCode, 1);
  EXPECT_THAT(Flat(v.Text("pw\n5\n").out), Not(HasSubstr("appears to have ended unexpectedly")));
}

TEST(CleanEndings, CtrlCAtBriefModesPasswordPromptLeavesTheFolderAsItWas) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "5\n").exitCode, 0);
  TerminalRun run(v, {"-n", "bank", "-w", ""});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitFor("Master password: ")) << run.seen();
  run.Type("\x03");
  EXPECT_TRUE(EndedBy(run.End(), SIGINT)) << run.seen();
  EXPECT_TRUE(run.Echo());
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));
}

TEST(CleanEndings, ATerminationRequestOrAClosedTerminalKeepsOnlyAScratchFileHoldingChanges) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "5\n").exitCode, 0);
  std::string seen;
  int status = 0;
  // Nothing changed: the scratch copy goes with the run.
  ASSERT_TRUE(RunUntilThenSignal(v, "pw\n", "[MAIN MENU]", SIGTERM, seen, status)) << seen;
  EXPECT_TRUE(EndedBy(status, SIGTERM)) << seen;
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));

  // A saved change stays in the scratch file for the next start's recovery question.
  seen.clear();
  ASSERT_TRUE(RunUntilThenSignal(v, "pw\n3\n" + AddSecretAnswers("Bank", "", "alice", "s3cret"), "\"Bank\" saved...",
                                 SIGHUP, seen, status))
      << seen;
  EXPECT_TRUE(EndedBy(status, SIGHUP)) << seen;
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD", "PASSWD_0", "PasswdSettings.ini"));
  ProgramRun next = v.Text("1\npw\n5\n");  // Yes to the recovery question
  EXPECT_TRUE(Says(next, "The last execution of the program appears to have ended unexpectedly."));
  EXPECT_EQ(v.Brief("Bank", "pw").out, "s3cret\n");
}

TEST(CleanEndings, AScriptThatRunsOutLeavesNoUntouchedScratchFile) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "5\n").exitCode, 0);
  ProgramRun r = v.Text("pw\n1\n");
  EXPECT_EQ(r.exitCode, 98) << r.out << r.err;
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));
  EXPECT_EQ(v.Brief("nosuch", "pw").exitCode, 1);
}

// A first run that ends before its master password is set has nothing to keep: no empty PASSWD
// may stay behind to look like a crash at the next start.
TEST(CleanEndings, AFirstRunEndedBeforeItsMasterPasswordLeavesNoDatabaseFile) {
  Vault v;
  ProgramRun outOfScript = v.Text("");
  EXPECT_EQ(outOfScript.exitCode, 98);
  EXPECT_THAT(outOfScript.out, HasSubstr("[ENTAMPW]"));
  EXPECT_THAT(v.Files(), ElementsAre("PasswdSettings.ini"));
  // The settings file is there now, so the next start asks before it makes the database.
  ProgramRun next = v.Text("1\n" + Create("pw") + "1\n5\n");
  EXPECT_EQ(next.exitCode, 0) << next.out;
  EXPECT_THAT(Flat(next.out), Not(HasSubstr("appears to have ended unexpectedly")));
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));

  Vault w;
  std::string seen;
  int status = 0;
  ASSERT_TRUE(RunUntilThenSignal(w, "", "[ENTAMPW]", SIGINT, seen, status)) << seen;
  EXPECT_TRUE(EndedBy(status, SIGINT)) << seen;
  EXPECT_THAT(w.Files(), ElementsAre("PasswdSettings.ini"));
}

// "-w -": the master password is the first line of standard input, out of the command line.
TEST(CleanEndings, MasterPasswordFromStandardInput) {
  Vault v;
  ASSERT_EQ(v.Text(Create("p w") + "3\n" + AddSecretAnswers("bank", "", "", "b4nk") + "5\n5\n").exitCode, 0);
  const std::string brief = "-x '" + v.base + "' -n bank -w -";
  ProgramRun ok = RunQuorvelBinary(v.dir, brief, "p w\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ok.out, "b4nk\n");
  ProgramRun wrong = RunQuorvelBinary(v.dir, brief, "nope\n");
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.out, "");
  ProgramRun none = RunQuorvelBinary(v.dir, brief, "");
  EXPECT_EQ(none.exitCode, 2);

  // Text mode takes it the same way and reads its answers from the script.
  test::WriteFileBytes(v.dir.path() / "menu.txt", "5\n");
  ProgramRun text = RunQuorvelBinary(v.dir, "-t -x '" + v.base + "' -w - -i '" + v.dir.str() + "/menu.txt'", "p w\n");
  EXPECT_EQ(text.exitCode, 0) << text.out;
  EXPECT_THAT(text.out, Not(HasSubstr("[ENTMPW]")));
  EXPECT_THAT(text.out, HasSubstr("[MAIN MENU]"));
}

}  // namespace
}  // namespace quorvel::test
