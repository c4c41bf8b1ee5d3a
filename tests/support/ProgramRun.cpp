/*
 * Runs the binary through std::system with one shell line: cd into the test folder, env drops the
 * display variables and sets XDG_CONFIG_DIRS, setsid -w starts it without a controlling terminal
 * and waits, and the streams go to numbered files. RunTextScript writes the script to a file and
 * passes it with -t, -x and -i.
 */
#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <atomic>
#include <cstdlib>

namespace quorvel::test {

namespace {
// Run stems and script files draw from one counter: the first RunTextScript writes script0.txt and
// runs as run1.
std::atomic<int> gRunNumber{0};
}

ProgramRun RunQuorvelBinary(const TempDir& dir, const std::string& args, const std::string& stdinText) {
  int n = gRunNumber++;
  std::string stem = dir.str() + "/run" + std::to_string(n);
  WriteFileBytes(stem + ".in", stdinText);
  std::string cmd = "cd '" + dir.str() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_DIRS='" + dir.str() +
                    "/no-config' setsid -w '" + std::string(QUORVEL_BINARY) + "' " + args + " <'" + stem +
                    ".in' >'" + stem + ".out' 2>'" + stem + ".err'";
  int status = std::system(cmd.c_str());
  ProgramRun r;
  // exitCode stays -1 when the shell did not exit normally.
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  r.out = ReadFileBytes(stem + ".out");
  r.err = ReadFileBytes(stem + ".err");
  return r;
}

ProgramRun RunTextScript(const TempDir& dir, const std::string& base, const std::string& script,
                         const std::string& extraArgs) {
  int n = gRunNumber++;
  std::string file = dir.str() + "/script" + std::to_string(n) + ".txt";
  WriteFileBytes(file, script);
  return RunQuorvelBinary(dir, "-t -x '" + base + "' -i '" + file + "' " + extraArgs);
}

}  // namespace quorvel::test
