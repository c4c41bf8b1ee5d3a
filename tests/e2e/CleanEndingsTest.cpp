// Runs that end early end as Quit does: Ctrl-C, a closed terminal or a termination request, and a
// script that runs out with no terminal to go on from. The terminal gets its echo back, a scratch
// copy nothing was saved into is removed (so the next start does not report a crash), and one
// that holds changes stays for the next start to recover.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "e2e/E2eRun.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// quorvel in text mode on a terminal of its own (a pseudo-terminal), as a user runs it.
class TerminalRun {
 public:
  explicit TerminalRun(const Vault& v) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      std::string cfg = v.dir.str() + "/no-config";
      setenv("XDG_CONFIG_DIRS", cfg.c_str(), 1);
      execl(QUORVEL_BINARY, "quorvel", "-t", "-x", v.base.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }
  // Reads the terminal until `text` shows; false after a minute without it.
  bool WaitFor(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (seen_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(200)) return false;
    }
    return true;
  }
  void Type(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) ADD_FAILURE() << "typing";
  }
  bool Echo() const {
    struct termios t {};
    return tcgetattr(master_, &t) == 0 && (t.c_lflag & ECHO) != 0;
  }
  // Waits for the end (reading on, so the program never blocks on output); the wait status.
  int End() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      ReadSome(50);
    }
    ended_ = true;
    return status;
  }
  const std::string& seen() const { return seen_; }

 private:
  bool ReadSome(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) < 0) return false;
    if ((p.revents & POLLIN) == 0) return (p.revents & (POLLHUP | POLLERR)) == 0;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    seen_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string seen_;
};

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
