// Ctrl-C during a text-mode sync stops the sync at its next step; the program goes on and the
// remote keeps what it had.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/E2eHelpers.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// quorvel in text mode on a pipe: answers are written as the test goes, output is read back.
class LiveRun {
 public:
  explicit LiveRun(const Vault& v) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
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
    in_ = in[1];
    out_ = out[0];
  }
  ~LiveRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
  }

  bool Send(const std::string& text) {
    return write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // Reads output until it shows `text` after what was seen before; false on a timeout.
  bool WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (seen.find(text, from_) != std::string::npos) {
        from_ = seen.find(text, from_) + text.size();
        return true;
      }
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[4096];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      seen.append(buf, static_cast<std::size_t>(n));
    }
    return false;
  }
  void Signal(int sig) { kill(pid_, sig); }
  // Closes the answers, reads the rest and reaps the program: its exit code, -1 when a signal
  // ended it.
  int Finish() {
    close(in_);
    in_ = -1;
    char buf[4096];
    ssize_t n;
    while ((n = read(out_, buf, sizeof buf)) > 0) seen.append(buf, static_cast<std::size_t>(n));
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string seen;

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::size_t from_ = 0;
};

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

  LiveRun run(v);
  ASSERT_TRUE(run.Send("pw\n3\n4\n6\n"));
  ASSERT_TRUE(run.WaitFor("Prompt for password of remote database file ...")) << run.seen;
  ASSERT_TRUE(run.WaitFor("::")) << run.seen;
  // The user presses Ctrl-C while the sync asks for the remote copy's password.
  run.Signal(SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(run.Send("pw\n"));
  ASSERT_TRUE(run.WaitFor(" job killed ")) << run.seen;
  ASSERT_TRUE(run.Send("7\n5\n5\n"));
  EXPECT_EQ(run.Finish(), 0) << run.seen;
  EXPECT_TRUE(Says(ProgramRun{0, run.seen, ""}, "Unable to save remote file!\nAborting sync..."));
  EXPECT_THAT(run.seen, HasSubstr("The Vaultrix program is done..."));

  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("PASSWD_0.txt", "PasswdSettings.txt"));
  EXPECT_EQ(ReadFileBytes(folder + "/PasswdSettings.txt"), listBefore);
  EXPECT_EQ(v.Brief("mail", "pw").out, "m-pass\n");
}

}  // namespace
}  // namespace quorvel::test
