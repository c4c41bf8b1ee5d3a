// What another process or a crash file could learn from a run: not the -w value (gone from the
// command line), no core file, the secrets in locked pages kept out of dumps, no secret value in
// the input or debug log; and logs and exported files go through the names the user gave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/E2eHelpers.h"
#include "support/SpecialFiles.h"

namespace quorvel::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string ProcFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(SecretsOutOfReach, ARunningProcessShowsNoPasswordAndDumpsNoCore) {
  Vault v;
  ASSERT_EQ(v.Text(Create("Arg-Pass-Word") + "5\n").exitCode, 0);
  TerminalRun run(v, {"-t", "-w", "Arg-Pass-Word"});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitFor("[MAIN MENU]")) << run.seen();  // opened with the -w value
  EXPECT_THAT(run.seen(), Not(HasSubstr("[ENTMPW]")));

  EXPECT_THAT(ProcFile(run.pid(), "cmdline"), Not(HasSubstr("Arg-Pass-Word")));
  const std::string limits = ProcFile(run.pid(), "limits");
  const std::size_t core = limits.find("Max core file size");
  ASSERT_NE(core, std::string::npos) << limits;
  std::istringstream line(limits.substr(core + std::string("Max core file size").size()));
  std::string soft, hard;
  line >> soft >> hard;
  EXPECT_EQ(soft, "0");
  EXPECT_EQ(hard, "0");
  // The master password's pages: locked, and out of dumps.
  bool lockedUndumped = false;
  std::istringstream smaps(ProcFile(run.pid(), "smaps"));
  for (std::string flags; std::getline(smaps, flags);) {
    if (flags.rfind("VmFlags:", 0) == 0 && flags.find(" lo ") != std::string::npos &&
        flags.find(" dd ") != std::string::npos) {
      lockedUndumped = true;
    }
  }
  EXPECT_TRUE(lockedUndumped);

  run.Type("5\n");
  ASSERT_TRUE(run.WaitFor("press <return> to continue")) << run.seen();
  run.Type("\n");
  const int status = run.End();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SecretsOutOfReach, LogsHoldNoSecretValueAndGoThroughTheNamesGiven) {
  Vault v;
  const std::string input = v.dir.str() + "/input.log";
  const std::string debugTarget = v.dir.str() + "/debug.log";
  const std::string debugLink = v.dir.str() + "/debug-link";
  ASSERT_EQ(symlink(debugTarget.c_str(), debugLink.c_str()), 0);
  ProgramRun r = v.Text(Create("m-pw-x") + "3\n" + AddSecretAnswers("site", "", "alice", "add-pw-x") +
                            "2\n2\n1\n1\n6\n1\nchg-pw-x\n8\n2\n10\n1\naux-val-x\n0\n5\n5\n",
                        {"-v", "2", "-y", input, "-z", debugLink});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(v.Brief("site", "m-pw-x").out, "chg-pw-x\n");
  const std::string logs = ReadFileBytes(input) + ReadFileBytes(debugTarget);
  EXPECT_THAT(logs, HasSubstr("alice"));
  EXPECT_THAT(logs, Not(HasSubstr("-x")));
  EXPECT_EQ(KindOf(debugLink), 'l');
  EXPECT_EQ(ModeOf(input), 0600u);

  // A device given as the log stays the device.
  const std::string full = v.dir.str() + "/full";
  ASSERT_TRUE(MakeCharDevice(full, 1, 7));
  ProgramRun quiet = v.Text("m-pw-x\n5\n", {"-y", full});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(KindOf(full), 'c');
}

TEST(SecretsOutOfReach, AnExportGoesThroughTheNameGiven) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("s", "", "", "v") + "5\n5\n").exitCode, 0);
  const std::string real = v.dir.str() + "/real.db";
  ASSERT_EQ(symlink(real.c_str(), (v.dir.path() / "link.db").c_str()), 0);
  const std::string null = v.dir.str() + "/null.db";
  ASSERT_TRUE(MakeCharDevice(null, 1, 3));
  const auto writeTo = [](const std::string& file) { return "3\n4\n5\n3\n" + file + "\n4\n7\n5\n"; };
  ProgramRun r = v.Text("pw\n" + writeTo("link.db") + writeTo("null.db") + writeTo("new.db") + "5\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(KindOf(v.dir.str() + "/link.db"), 'l');
  EXPECT_EQ(ReadFileBytes(real).rfind("0s0t0a0r0t0o0f0f0i0l0e0\n", 0), 0u);
  EXPECT_EQ(KindOf(null), 'c');
  EXPECT_EQ(ModeOf(v.dir.path() / "new.db"), 0600u);
}

}  // namespace
}  // namespace quorvel::test
