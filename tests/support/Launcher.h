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

// A run the test talks to while it goes on. Without `pty` standard input and output are pipes
// and standard error goes nowhere; with it the run has a terminal of its own, as a user runs it
// (keys like Ctrl-C reach it as typed, and the echo setting can be looked at). The destructor
// kills a run that is still going.
class RunningQuorvel {
 public:
  RunningQuorvel(const TempDir& dir, const LaunchOptions& options);
  ~RunningQuorvel();
  RunningQuorvel(const RunningQuorvel&) = delete;
  RunningQuorvel& operator=(const RunningQuorvel&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void Type(const std::string& keys);
  // Closes standard input (pipe runs): a program that runs out of answers then ends.
  void CloseInput();
  // Reads on until `text` shows after what the last WaitFor matched; false after `timeout`
  // without it or at the end of output.
  bool WaitFor(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(60));
  // The terminal's echo setting (pty runs).
  bool Echo() const;
  void Signal(int signal);
  // Reads on until the program closes its output or `deadline` passes; true when it closed it.
  bool ReadUntilEnd(std::chrono::steady_clock::time_point deadline);
  // Waits for the end, reading on so that the program never blocks on output; one that does not
  // end within half a minute is killed. The wait status.
  int End();
  const std::string& seen() const { return seen_; }

 private:
  bool ReadSome(int ms);

  pid_t pid_ = -1;
  int in_ = -1;   // the pty's master side when the run has a terminal
  int out_ = -1;  // the same descriptor as in_ on a pty
  bool ended_ = false;
  std::string seen_;
  std::size_t from_ = 0;
};

}  // namespace quorvel::test
