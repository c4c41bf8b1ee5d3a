#pragma once
// Runs the built quorvel binary the way a user or a script would, without a display and without
// a controlling terminal (so a finished script can never fall back to someone's keyboard), and
// with no pre-key file from the machine's configuration folders.
#include <string>

#include "support/TempDir.h"

namespace quorvel::test {

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not exit normally (killed by a signal)
  std::string out;
  std::string err;
};

// `args` is pasted into a shell command line: quote paths with '...'.
// `stdinText` is fed on standard input.
ProgramRun RunQuorvelBinary(const TempDir& dir, const std::string& args, const std::string& stdinText = "");

// A text-mode run on data folder base `base` answering from the script `script`
// (one answer per line): quorvel -t -x base -i <script file>.
ProgramRun RunTextScript(const TempDir& dir, const std::string& base, const std::string& script,
                         const std::string& extraArgs = "");

}  // namespace quorvel::test
