#pragma once
// Helpers for the end-to-end tests: a data folder base per test, brief-mode look-ups, the names
// of a list screen, and messages compared with the console's line breaks folded away.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace quorvel::test {

// The program breaks long messages at blanks to fit the console; compare with every run of
// white space taken as one blank.
inline std::string Flat(const std::string& s) {
  std::string out;
  bool blank = false;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

inline bool Says(const ProgramRun& r, const std::string& message) {
  return Flat(r.out).find(Flat(message)) != std::string::npos;
}

inline std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A base folder (which must exist) with its data folder below it.
struct Vault {
  TempDir dir;
  std::string base = dir.str() + "/base";
  std::filesystem::path data = std::filesystem::path(base) / "passwdData";
  Vault() { std::filesystem::create_directories(base); }

  ProgramRun Text(const std::string& script, const std::string& extra = "") const {
    return RunTextScript(dir, base, script, extra);
  }
  ProgramRun Brief(const std::string& name, const std::string& password) const {
    return RunQuorvelBinary(dir, "-x '" + base + "' -n '" + name + "' -w '" + password + "'");
  }
  bool Has(const std::string& file) const { return std::filesystem::exists(data / file); }
  std::string Read(const std::string& file) const { return ReadFileBytes(data / file); }
  // Files of the data folder other than the lock file, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data)) {
      std::string n = e.path().filename().string();
      if (n != "quorvel.lock") names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

inline unsigned ModeOf(const std::filesystem::path& p) {
  struct stat st {};
  if (stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// Starts quorvel in text mode on `v` reading its answers from a pipe (no terminal anywhere), sends
// `answers`, waits until standard output shows `until`, then sends `signal` and waits for the end;
// `status` is the wait status. False when `until` never showed (the process is killed then).
inline bool RunUntilThenSignal(const Vault& v, const std::string& answers, const std::string& until, int signal,
                               std::string& seen, int& status) {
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
  kill(pid, found ? signal : SIGKILL);  // stdin stays open, so the program is waiting for its next answer
  // Drain what the program still says, so that it never blocks on a full pipe while ending; one
  // that does not end in time is killed.
  auto drainEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    if (std::chrono::steady_clock::now() > drainEnd) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[4096];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  status = 0;
  waitpid(pid, &status, 0);
  close(in[1]);
  close(out[0]);
  return found;
}

// Script of a first run: the new master password twice.
inline std::string Create(const std::string& pw) { return pw + "\n" + pw + "\n"; }

// Main menu 3, edit menu 1: add a secret and confirm; back in the edit menu.
inline std::string AddSecretAnswers(const std::string& name, const std::string& location, const std::string& user,
                                    const std::string& password) {
  return "1\n" + name + "\n" + location + "\n" + user + "\n" + password + "\n1\n";
}

// Main menu 1 with the list 1-10000, then the names the list screen shows.
inline const char* kListAll = "1\n1-10000\nD\n";
inline std::vector<std::string> ListedNames(const std::string& out) {
  std::vector<std::string> names;
  std::size_t at = out.rfind("  index#\tName\n");
  if (at == std::string::npos) return names;
  at = out.find('\n', out.find("  ------\t----\n", at)) + 1;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    std::string line = out.substr(at, end - at);
    std::size_t tabs = line.find("\t\t");
    if (tabs == std::string::npos) break;
    names.push_back(line.substr(tabs + 2));
    at = end + 1;
  }
  return names;
}

}  // namespace quorvel::test
