#include "support/Launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace quorvel::test {

namespace {

std::atomic<int> gRunNumber{0};

// In the child: the clean environment, the working folder, a new session, then the binary.
[[noreturn]] void ExecQuorvel(const TempDir& dir, const LaunchOptions& o) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("XDG_CONFIG_DIRS", (dir.str() + "/no-config").c_str(), 1);
  for (const auto& [name, value] : o.env) setenv(name.c_str(), value.c_str(), 1);
  if (chdir(dir.str().c_str()) != 0) _exit(127);
  std::vector<char*> argv;
  std::string name = "quorvel";
  argv.push_back(name.data());
  std::vector<std::string> args = o.args;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(QUORVEL_BINARY, argv.data());
  _exit(127);
}

void Redirect(const std::string& path, int fd, int flags) {
  int f = open(path.c_str(), flags, 0600);
  if (f < 0 || dup2(f, fd) < 0) _exit(127);
  close(f);
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Standard streams in files beside the test's data, as a shell redirection would have them.
ProgramRun LaunchWithFiles(const TempDir& dir, const LaunchOptions& o) {
  std::string stem = dir.str() + "/run" + std::to_string(gRunNumber++);
  WriteFileBytes(stem + ".in", o.stdinText);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    Redirect(stem + ".in", 0, O_RDONLY);
    Redirect(stem + ".out", 1, O_WRONLY | O_CREAT | O_TRUNC);
    Redirect(stem + ".err", 2, O_WRONLY | O_CREAT | O_TRUNC);
    ExecQuorvel(dir, o);
  }
  ProgramRun r;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return r;
  r.exitCode = ExitCodeOf(status);
  r.out = ReadFileBytes(stem + ".out");
  r.err = ReadFileBytes(stem + ".err");
  return r;
}

ProgramRun LaunchOnPty(const TempDir& dir, const LaunchOptions& o) {
  ProgramRun r;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return r;
  std::string slave = ptsname(master);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    close(master);
    int s = open(slave.c_str(), O_RDWR);
    if (s < 0) _exit(127);
    ioctl(s, TIOCSCTTY, 0);
    dup2(s, 0);
    dup2(s, 1);
    dup2(s, 2);
    if (s > 2) close(s);
    ExecQuorvel(dir, o);
  }
  if (pid < 0) {
    close(master);
    return r;
  }
  std::size_t written = 0;
  for (;;) {
    pollfd p{master, static_cast<short>(POLLIN | (written < o.stdinText.size() ? POLLOUT : 0)), 0};
    if (poll(&p, 1, 60000) <= 0) break;
    if (p.revents & POLLOUT) {
      ssize_t n = write(master, o.stdinText.data() + written, o.stdinText.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
    }
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;  // EIO: the last holder of the terminal is gone
      r.out.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(master);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid) r.exitCode = ExitCodeOf(status);
  return r;
}

}  // namespace

ProgramRun LaunchQuorvel(const TempDir& dir, const LaunchOptions& options) {
  return options.pty ? LaunchOnPty(dir, options) : LaunchWithFiles(dir, options);
}

RunningQuorvel::RunningQuorvel(const TempDir& dir, const LaunchOptions& o) {
  int in[2], out[2];
  if (pipe(in) != 0) return;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    setsid();  // no controlling terminal: the program can only read the pipe
    dup2(in[0], 0);
    dup2(out[1], 1);
    Redirect("/dev/null", 2, O_WRONLY);
    close(in[1]);
    close(out[0]);
    ExecQuorvel(dir, o);
  }
  close(in[0]);
  close(out[1]);
  in_ = in[1];
  out_ = out[0];
  if (!o.stdinText.empty()) Send(o.stdinText);
}

RunningQuorvel::~RunningQuorvel() {
  if (pid_ > 0) KillWith(SIGKILL);
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
}

bool RunningQuorvel::Send(const std::string& text) {
  return in_ >= 0 && write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool RunningQuorvel::WaitForOutput(const std::string& text, std::chrono::seconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (seen_.find(text) == std::string::npos) {
    if (out_ < 0 || std::chrono::steady_clock::now() >= deadline) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[4096];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    seen_.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

bool RunningQuorvel::KillWith(int signal) {
  if (pid_ <= 0) return false;
  kill(pid_, signal);
  int status = 0;
  pid_t reaped = waitpid(pid_, &status, 0);
  pid_ = -1;
  return reaped > 0 && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

}  // namespace quorvel::test
