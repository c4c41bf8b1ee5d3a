// The built program end to end: usage, a text-mode run that starts and stops cleanly, and the
// text-mode fallback of GUI mode without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "platform/BuildInfo.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace quorvel {
namespace {

using test::ProgramRun;
using test::RunQuorvelBinary;

TEST(QuorvelBinary, UsageGoesToStandardErrorAndOpensNothing) {
  test::TempDir dir;
  ProgramRun r = RunQuorvelBinary(dir, "-x '" + dir.str() + "/data' -h");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, std::string(QUORVEL_PRODUCT_NAME) + " " + QUORVEL_VERSION + " (" + QUORVEL_BUILD_DATE + " " +
                       QUORVEL_BUILD_TIME +
                       ")\n"
                       "usage: quorvel [-i file] [-o file] [-n system] [-w password] [-x folder] [-y file] [-z "
                       "file] [-v opt] [-grth]\n"
                       " -i               input file name*\n"
                       " -o               output file name*\n"
                       " -n               system name\n"
                       " -w               master password\n"
                       " -x               data folder location\n"
                       " -g               GUI mode (default)\n"
                       " -r               recover mode\n"
                       " -t               text mode\n"
                       " -y               input log file name*\n"
                       " -z               debug log file name*\n"
                       " -v               debug log verbosity*\n"
                       " -h               give this help\n"
                       "note: use of both -n and -w invokes a special \"brief\" mode unless overridden by -t or -g "
                       "options\n"
                       "(* implies options that apply only to text mode)\n\n");
  EXPECT_EQ(r.out, "\npress <return> to continue");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));
}

TEST(QuorvelBinary, TextModeWithoutInputOrTerminalEndsWithCode98) {
  // A first run asks for a new master password; with standard input empty and no terminal to
  // switch to, the program cannot be driven and ends with the no-terminal code.
  test::TempDir dir;
  ProgramRun r = RunQuorvelBinary(dir, "-t -x '" + dir.str() + "'");
  EXPECT_EQ(r.exitCode, 98);
  EXPECT_NE(r.out.find("End of input file detected. Switching to keyboard input..."), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Interactive control impossible, therefore killing program...\n"), std::string::npos) << r.err;
}

TEST(QuorvelBinary, GuiModeWithoutDisplayRunsInTextMode) {
  test::TempDir dir;
  // Quitting at the new-master-password prompt ends the run cleanly.
  test::WriteFileBytes(dir.path() / "quit.txt", "QUIT\n1\n");
  ProgramRun r = RunQuorvelBinary(dir, "-r -x '" + dir.str() + "' -i '" + dir.str() + "/quit.txt'");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err,
            "Recover mode set\n"
            "quorvel: no display is available (DISPLAY and WAYLAND_DISPLAY are not set); running in text mode.\n");
  EXPECT_TRUE(r.out.ends_with("The Vaultrix program is done...\n\npress <return> to continue")) << r.out;
}

TEST(QuorvelBinary, BriefModeReportsOnStandardErrorOnly) {
  test::TempDir dir;
  ProgramRun r = RunQuorvelBinary(dir, "-n Bank -w secret -x '" + dir.str() + "'");
  EXPECT_EQ(r.exitCode, 4);  // there is no database to look in yet
  EXPECT_EQ(r.out, "");
  // First run: the settings notice goes to standard error like every brief-mode message.
  EXPECT_EQ(r.err.rfind("Unable to read (or empty) settings file...\n", 0), 0u) << r.err;
}

}  // namespace
}  // namespace quorvel
