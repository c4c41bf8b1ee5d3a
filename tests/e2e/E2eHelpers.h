#pragma once
// Helpers for the end-to-end tests over the binary launcher: a data folder base per test with
// text-mode, brief-mode, signalled and terminal runs on it, the names of a list screen, and
// messages compared with the console's line breaks folded away.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Launcher.h"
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
  mutable int scripts = 0;
  Vault() { std::filesystem::create_directories(base); }

  // A text-mode run answering from `script` (one answer per line): quorvel -t -x base -i <script>.
  ProgramRun Text(const std::string& script, const std::vector<std::string>& extra = {}) const {
    std::string file = dir.str() + "/script" + std::to_string(scripts++) + ".txt";
    WriteFileBytes(file, script);
    LaunchOptions o{.args = {"-t", "-x", base, "-i", file}};
    o.args.insert(o.args.end(), extra.begin(), extra.end());
    return LaunchQuorvel(dir, o);
  }
  // The -n secret's password in brief mode: quorvel -x base -n name -w password.
  ProgramRun Brief(const std::string& name, const std::string& password) const {
    return LaunchQuorvel(dir, {.args = {"-x", base, "-n", name, "-w", password}});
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
  RunningQuorvel run(v.dir, {.args = {"-t", "-x", v.base}, .stdinText = answers});
  // Standard input stays open, so the program is waiting for its next answer.
  const bool found = run.started() && run.WaitFor(until);
  run.Signal(found ? signal : SIGKILL);
  status = run.End();
  seen = run.seen();
  return found;
}

// quorvel on a terminal of its own, as a user runs it; text mode unless other options are given.
class TerminalRun : public RunningQuorvel {
 public:
  explicit TerminalRun(const Vault& v, std::vector<std::string> options = {"-t"})
      : RunningQuorvel(v.dir, TerminalOptions(v, std::move(options))) {}

 private:
  static LaunchOptions TerminalOptions(const Vault& v, std::vector<std::string> options) {
    options.insert(options.begin(), {"-x", v.base});
    return LaunchOptions{.args = std::move(options), .pty = true};
  }
};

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
