/*
 * Starts the built binary in a child process in two shapes: a run to its end, with the standard
 * streams in numbered files or on a pseudo-terminal, and a live run that the test types into and
 * reads from. Every child passes through ExecQuorvel, which clears the display variables, points
 * XDG_CONFIG_DIRS into the test folder, applies the test's variables and changes into that folder
 * before execv. RunningQuorvel keeps the descriptors, all output read so far in seen_ and the
 * WaitFor position in from_; End or the destructor reaps the child.
 */
#include "support/Launcher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace quorvel::test {

namespace {

// Fetch-and-add gives each file-based run its own stem within this process, even when threads
// launch at once.
std::atomic<int> gRunNumber{0};

// In the child: the clean environment, the working folder, a new session, then the binary.
[[noreturn]] void ExecQuorvel(const TempDir& dir, const LaunchOptions& o) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Points the configuration search at a path inside the test folder, so the machine's
  // configuration folders are not searched.
  setenv("XDG_CONFIG_DIRS", (dir.str() + "/no-config").c_str(), 1);
  // Applied after the three settings above, so a test can override them.
  for (const auto& [name, value] : o.env) setenv(name.c_str(), value.c_str(), 1);
  // Exit code 127 here and after a failed execv, so the parent sees 127 when the binary never ran.
  if (chdir(dir.str().c_str()) != 0) _exit(127);
  std::vector<char*> argv;
  // The child's argv[0] is always "quorvel", whatever the path of the binary.
  std::string name = "quorvel";
  argv.push_back(name.data());
  // A copy, because execv wants writable char pointers and `o` is const; the copies live until
  // execv replaces the process.
  std::vector<std::string> args = o.args;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(QUORVEL_BINARY, argv.data());
  _exit(127);
}

// Only called in the child: a failure exits with 127 instead of running on the test's own streams.
// Mode 0600 matters only with O_CREAT.
void Redirect(const std::string& path, int fd, int flags) {
  int f = open(path.c_str(), flags, 0600);
  if (f < 0 || dup2(f, fd) < 0) _exit(127);
  close(f);
}

// Death by signal maps to -1, the same as ProgramRun's default.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Standard streams in files beside the test's data, as a shell redirection would have them.
ProgramRun LaunchWithFiles(const TempDir& dir, const LaunchOptions& o) {
  // For example the third file run in the process uses "<dir>/run2.in", "run2.out" and "run2.err".
  std::string stem = dir.str() + "/run" + std::to_string(gRunNumber++);
  // Written before the fork so the child finds its input complete.
  WriteFileBytes(stem + ".in", o.stdinText);
  pid_t pid = fork();
  if (pid == 0) {
    // A new session, and no terminal is opened afterwards, so the child has no controlling
    // terminal.
    setsid();
    Redirect(stem + ".in", 0, O_RDONLY);
    Redirect(stem + ".out", 1, O_WRONLY | O_CREAT | O_TRUNC);
    Redirect(stem + ".err", 2, O_WRONLY | O_CREAT | O_TRUNC);
    ExecQuorvel(dir, o);
  }
  ProgramRun r;
  int status = 0;
  // A failed fork or wait leaves exitCode -1 and out and err empty.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return r;
  r.exitCode = ExitCodeOf(status);
  r.out = ReadFileBytes(stem + ".out");
  r.err = ReadFileBytes(stem + ".err");
  return r;
}

// Starts the binary on a new pseudo-terminal that becomes its controlling terminal; the master
// side in `master`.
pid_t SpawnOnPty(const TempDir& dir, const LaunchOptions& o, int& master) {
  // O_NOCTTY keeps the test process itself from taking this terminal.
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  // Copied before the fork because ptsname returns a static buffer.
  std::string slave = ptsname(master);
  pid_t pid = fork();
  if (pid == 0) {
    // setsid first: only a session leader with no terminal can make the slave its controlling
    // terminal through TIOCSCTTY.
    setsid();
    close(master);
    int s = open(slave.c_str(), O_RDWR);
    if (s < 0) _exit(127);
    ioctl(s, TIOCSCTTY, 0);
    dup2(s, 0);
    dup2(s, 1);
    dup2(s, 2);
    // Closed only when it is not one of the three streams just set.
    if (s > 2) close(s);
    ExecQuorvel(dir, o);
  }
  return pid;
}

ProgramRun LaunchOnPty(const TempDir& dir, const LaunchOptions& o) {
  ProgramRun r;
  int master = -1;
  pid_t pid = SpawnOnPty(dir, o, master);
  if (pid < 0) {
    if (master >= 0) close(master);
    return r;
  }
  // Bytes of stdinText delivered so far; POLLOUT is asked for only while some remain, so poll does
  // not spin once input is sent.
  std::size_t written = 0;
  for (;;) {
    pollfd p{master, static_cast<short>(POLLIN | (written < o.stdinText.size() ? POLLOUT : 0)), 0};
    // A minute without any event, or a poll error, ends the loop; the waitpid below then blocks
    // until the child exits.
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
  if (o.pty) {
    // One pty descriptor serves both ways; out_ equal to in_ is how the destructor and CloseInput
    // avoid closing it twice.
    pid_ = SpawnOnPty(dir, o, in_);
    out_ = in_;
  } else {
    int in[2], out[2];
    // On failure pid_ stays -1 and started() reports false.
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
      // The parent also closes its copy of out[1] below; otherwise reads on out_ would never see
      // end of file when the child closes its output.
      close(in[1]);
      close(out[0]);
      ExecQuorvel(dir, o);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  if (pid_ > 0 && !o.stdinText.empty()) Type(o.stdinText);
}

RunningQuorvel::~RunningQuorvel() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (in_ >= 0) close(in_);
  if (out_ >= 0 && out_ != in_) close(out_);
}

void RunningQuorvel::Type(const std::string& keys) {
  // A short or failed write is recorded as a test failure and not retried.
  if (write(in_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) ADD_FAILURE() << "typing";
}

void RunningQuorvel::CloseInput() {
  // On a pty in_ is out_, so input cannot be closed without losing output, and nothing happens.
  if (in_ >= 0 && in_ != out_) {
    close(in_);
    in_ = -1;
  }
}

bool RunningQuorvel::ReadUntilEnd(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // Remaining time in milliseconds; the max below turns a sub-millisecond remainder into a 1 ms
    // wait instead of a non-blocking poll.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 1))) <= 0) continue;
    char buf[4096];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return true;  // the program closed its output: it has ended
    seen_.append(buf, static_cast<std::size_t>(n));
  }
}

bool RunningQuorvel::WaitFor(const std::string& text, std::chrono::seconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The search starts after the previous match, so two identical prompts need two WaitFor calls.
    const std::size_t at = seen_.find(text, from_);
    if (at != std::string::npos) {
      from_ = at + text.size();
      return true;
    }
    // Each round waits up to 200 ms; ReadSome reporting end of output stops the wait early.
    if (std::chrono::steady_clock::now() > deadline || !ReadSome(200)) return false;
  }
}

bool RunningQuorvel::Echo() const {
  struct termios t {};
  // On a pipe tcgetattr fails, so this reports false.
  return tcgetattr(in_, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

void RunningQuorvel::Signal(int signal) {
  if (pid_ > 0 && !ended_) kill(pid_, signal);
}

int RunningQuorvel::End() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  // Polling with WNOHANG and reading between polls drains the output so the child never blocks
  // writing.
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

// False at the end of output (or on an error); a wait without output is no end.
bool RunningQuorvel::ReadSome(int ms) {
  pollfd p{out_, POLLIN, 0};
  // A plain timeout sets no revents and so returns true: a quiet wait is not an end.
  if (poll(&p, 1, ms) < 0) return false;
  if ((p.revents & POLLIN) == 0) return (p.revents & (POLLHUP | POLLERR)) == 0;
  char buf[4096];
  ssize_t n = read(out_, buf, sizeof buf);
  if (n <= 0) return false;
  seen_.append(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace quorvel::test
