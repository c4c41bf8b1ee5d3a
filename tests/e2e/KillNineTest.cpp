// A run killed with SIGKILL right after a change was saved: the change survives in the scratch
// file and the next start recovers it into the next numbered copy.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "E2eRun.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;

// Starts quorvel in text mode reading its answers from a pipe, sends `answers`, waits until
// standard output shows `until`, then kills the process with SIGKILL. False on a timeout.
bool RunUntilThenKill(const Vault& v, const std::string& answers, const std::string& until, std::string& seen) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // no controlling terminal: the program can only read the pipe
    dup2(in[0], 0);
    dup2(out[1], 1);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    close(in[1]);
    close(out[0]);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string cfg = v.dir.str() + "/no-config";
    setenv("XDG_CONFIG_DIRS", cfg.c_str(), 1);
    execl(QUORVEL_BINARY, "quorvel", "-t", "-x", v.base.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  bool written = write(in[1], answers.data(), answers.size()) == static_cast<ssize_t>(answers.size());
  bool found = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (written && !found && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[4096];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<std::size_t>(n));
    found = seen.find(until) != std::string::npos;
  }
  kill(pid, SIGKILL);  // stdin stays open, so the program is waiting for its next answer
  int status = 0;
  waitpid(pid, &status, 0);
  close(in[1]);
  close(out[0]);
  return found && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(KillNine, ASavedChangeSurvivesAKillAndIsRecoveredIntoTheNextCopy) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("kept", "", "", "k") + "5\n5\n").exitCode, 0);

  std::string seen;
  ASSERT_TRUE(RunUntilThenKill(v, "pw\n3\n" + AddSecretAnswers("Bank", "", "alice", "s3cret"), "\"Bank\" saved...",
                               seen))
      << seen;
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
