/*
 * Drives the end-to-end test's separate processes: Spawned starts a program with posix_spawn in
 * its own process group, with standard input from /dev/null and both outputs sent to files, and
 * later reaps it through non-blocking waitpid polls. VirtualDisplay starts Xvfb through Spawned
 * and reads the display number that Xvfb writes into a pipe. Every window action then runs xdotool
 * through a shell with DISPLAY set to that number, and Quote makes text one shell word. Callers
 * check Ok() first, find a window with WaitForWindow, Focus it, then Type or press Keys.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <thread>

extern char** environ;

namespace quorvel::test {

namespace {

using namespace std::chrono_literals;

// Wraps s in single quotes and turns each embedded quote into '\'' (close, escaped quote, reopen),
// so it's becomes 'it'\''s' and the shell passes it as one word.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

// argv[0] must be a full path because posix_spawn does not search PATH, and env replaces the whole
// environment. The char pointers borrow the callers' strings, which outlive the call.
Spawned::Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& outFile, const std::string& errFile, int keepFd) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Without this Xvfb would not inherit the pipe end that pipe2 opened with O_CLOEXEC.
  if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);  // clears close-on-exec
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Process group 0 makes the child lead a new group whose id is its own pid.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  // posix_spawn reports failure by its return value, so pid_ is reset to -1 to make Started()
  // false.
  if (posix_spawn(&pid_, args[0], &actions, &attr, args.data(), envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
}

// Does nothing for a process that never started or was already reaped. Otherwise it sends SIGTERM
// and waits 3 s, and only on a -2 timeout escalates to SIGKILL and waits 3 s more.
Spawned::~Spawned() {
  if (!Started() || reaped_) return;
  kill(pid_, SIGTERM);
  if (Wait(3s) == -2) {
    kill(pid_, SIGKILL);
    Wait(3s);
  }
}

// After the one successful reap, reaped_ stays true and status_ keeps the status, so the pid is
// never waited on again.
bool Spawned::Running() {
  if (!Started() || reaped_) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

// Polls Running() every 20 ms, so a 3 s limit means about 150 checks. A process that never started
// yields -1.
int Spawned::Wait(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return -2;
    std::this_thread::sleep_for(20ms);
  }
  if (!reaped_) return -1;
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

// On any failure name_ stays empty, so Ok() reports false.
VirtualDisplay::VirtualDisplay() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  server_ = std::make_unique<Spawned>(
      std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset"},
      std::vector<std::string>{"PATH=/usr/bin:/bin"}, "/dev/null", "/dev/null", fds[1]);
  // Closing the parent's copy of the write end lets read() see end-of-file if Xvfb exits without
  // writing.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Gathers the number one byte at a time until the newline, waiting up to 10 s for each byte, so
  // "99\n" gives ":99".
  while (server_->Started() && poll(&p, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

// args go into the shell command unquoted, so callers Quote any free text, and xdotool's error
// output is dropped. Lines longer than the buffer arrive in pieces but are joined in out.
std::string VirtualDisplay::Xdo(const std::string& args, int* exitCode) const {
  const std::string cmd = "DISPLAY=" + name_ + " /usr/bin/xdotool " + args + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
  const int status = pclose(pipe);
  // -1 when xdotool ended abnormally.
  if (exitCode != nullptr) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// Retries every 100 ms. The title sits between ^ and $, so only a whole-title match counts.
std::string VirtualDisplay::WaitForWindow(const std::string& title, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::string ids = Xdo("search --onlyvisible --name " + Quote("^" + title + "$"));
    // Several matching windows come back one id per line, and the first is used.
    if (!ids.empty()) return ids.substr(0, ids.find('\n'));
    if (std::chrono::steady_clock::now() >= deadline) return {};
    std::this_thread::sleep_for(100ms);
  }
}

bool VirtualDisplay::HasWindow(const std::string& title) const {
  return !Xdo("search --onlyvisible --name " + Quote("^" + title + "$")).empty();
}

// The 150 ms pause after a focus that waited for the change gives the window time to settle before
// keys arrive.
void VirtualDisplay::Focus(const std::string& window) const {
  Xdo("windowraise " + window);
  Xdo("windowfocus --sync " + window);
  std::this_thread::sleep_for(150ms);
}

void VirtualDisplay::Type(const std::string& text) const {
  // "--" ends xdotool's options, so text starting with "-" is typed rather than parsed. Each key
  // is 30 ms apart.
  Xdo("type --delay 30 -- " + Quote(text));
  std::this_thread::sleep_for(150ms);
}

void VirtualDisplay::Keys(const std::string& keys) const {
  // keys is left unquoted, so several space-separated names such as "Tab Return" are pressed in
  // turn.
  Xdo("key --delay 60 " + keys);
  std::this_thread::sleep_for(200ms);
}

// True only when the grab tool, run with Qt's xcb platform on this display, exits with 0.
bool VirtualDisplay::Photograph(const std::string& pngFile) const {
  const std::string cmd = "DISPLAY=" + name_ + " QT_QPA_PLATFORM=xcb '" + std::string(QUORVEL_GRAB_SCREEN) + "' " +
                          Quote(pngFile) + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace quorvel::test
