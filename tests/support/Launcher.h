#pragma once
// The one way tests start the built quorvel binary: an argument list (no shell), a clean
// environment (no display, no pre-key file from the machine's configuration folders) with the
// test's additions, the test folder as working folder, and no controlling terminal unless a
// pseudo-terminal is asked for, so a finished script can never fall back to someone's keyboard.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace quorvel::test {

struct LaunchOptions {
  std::vector<std::string> args;  // after the program name, passed as they are
  std::string stdinText;          // fed on standard input (typed on the terminal with `pty`)
  std::vector<std::pair<std::string, std::string>> env;  // set on top of the clean environment
  // Standard input, output and error on a pseudo-terminal that is the controlling terminal;
  // standard error then arrives in `out`.
  bool pty = false;
};

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not exit normally (killed by a signal)
  std::string out;
  std::string err;
};

// Runs the binary to its end.
ProgramRun LaunchQuorvel(const TempDir& dir, const LaunchOptions& options);

// A run the test talks to while it goes on: standard input and output are pipes, standard error
// goes nowhere. The destructor kills a run that is still going.
class RunningQuorvel {
 public:
  RunningQuorvel(const TempDir& dir, const LaunchOptions& options);
  ~RunningQuorvel();
  RunningQuorvel(const RunningQuorvel&) = delete;
  RunningQuorvel& operator=(const RunningQuorvel&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Send(const std::string& text);
  // Reads standard output until it shows `text`; false on a timeout or the end of output.
  bool WaitForOutput(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(60));
  const std::string& Output() const { return seen_; }
  // Sends `signal` and reaps the process; true when that signal ended it.
  bool KillWith(int signal);

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string seen_;
};

}  // namespace quorvel::test
