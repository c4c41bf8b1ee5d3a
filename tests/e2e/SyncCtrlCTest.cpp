// Ctrl-C during a text-mode sync stops the sync at its next step; the program goes on and the
// remote keeps what it had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/E2eHelpers.h"
#include "support/Launcher.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(SyncCtrlC, CtrlCStopsTheSyncAndTheProgramGoesOn) {
  Vault v;
  TempDir remote;
  const std::string folder = remote.str() + "/vault";
  // A database with the remote set (a folder share) and one sync done.
  ProgramRun first = v.Text(Create("pw") + "3\n" + AddSecretAnswers("mail", "", "me", "m-pass") + "4\n2\n3\n1\n5\n2\n" +
                            folder + "\n5\n4\n6\npw\n7\n5\n5\n");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  const std::string listBefore = ReadFileBytes(folder + "/PasswdSettings.txt");
  ASSERT_FALSE(listBefore.empty()) << first.out;

  RunningQuorvel run(v.dir, {.args = {"-t", "-x", v.base}});
  ASSERT_TRUE(run.started());
  run.Type("pw\n3\n4\n6\n");
  ASSERT_TRUE(run.WaitFor("Prompt for password of remote database file ...")) << run.seen();
  ASSERT_TRUE(run.WaitFor("::")) << run.seen();
  // The user presses Ctrl-C while the sync asks for the remote copy's password.
  run.Signal(SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  run.Type("pw\n");
  ASSERT_TRUE(run.WaitFor(" job killed ")) << run.seen();
  run.Type("7\n5\n5\n");
  ASSERT_TRUE(run.WaitFor("press <return> to continue")) << run.seen();
  run.Type("\n");
  const int status = run.End();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.seen();
  EXPECT_TRUE(Says(ProgramRun{0, run.seen(), ""}, "Unable to save remote file!\nAborting sync..."));
  EXPECT_THAT(run.seen(), HasSubstr("The Vaultrix program is done..."));

  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("PASSWD_0.txt", "PasswdSettings.txt"));
  EXPECT_EQ(ReadFileBytes(folder + "/PasswdSettings.txt"), listBefore);
  EXPECT_EQ(v.Brief("mail", "pw").out, "m-pass\n");
}

}  // namespace
}  // namespace quorvel::test
