// First use of a data folder, the next runs, brief mode and the single-instance guard.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/E2eRun.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(FirstUse, CreatesThePrivateDataFolderAndOpensItAgainWithTheMasterPassword) {
  Vault v;
  ProgramRun first = v.Text(Create("Tr0ub4dor") + "5\n");
  EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_TRUE(Says(first, "The program will now create a new password database file for you. To do so, you must "
                          "create a master password. You may change this later, if you wish.\nWhen you click the OK "
                          "button below, another window will appear. Enter your new master password into both boxes "
                          "in that window and then press Done."));
  EXPECT_THAT(first.out, HasSubstr("[ENTAMPW]"));
  EXPECT_THAT(first.out, HasSubstr("[RENTAMPW]"));
  // Standard output is a file here: no colour escapes in it.
  EXPECT_THAT(first.out, HasSubstr(" [MAIN MENU] My Vaultrix\n"));
  EXPECT_THAT(first.out, Not(HasSubstr("\033")));
  EXPECT_EQ(ModeOf(v.data), 0700u);
  EXPECT_EQ(ModeOf(v.data / "PasswdSettings.ini"), 0600u);
  EXPECT_EQ(ModeOf(v.data / "PASSWD_0"), 0600u);
  // The run's scratch copy became the first kept copy and is listed in the settings file.
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));
  EXPECT_THAT(v.Read("PasswdSettings.ini"), HasSubstr((v.data / "PASSWD_0").string() + "\n"));
  EXPECT_EQ(v.Read("PASSWD_0").rfind("0s0t0a0r0t0o0f0f0i0l0e0\n", 0), 0u);

  ProgramRun second = v.Text("Tr0ub4dor\n3\n" + AddSecretAnswers("mail", "https://mail.example", "alice", "s3cr3t") +
                             "5\n5\n");
  EXPECT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_THAT(second.out, HasSubstr("[ENTMPW]"));
  EXPECT_THAT(second.out, HasSubstr("  \"mail\" saved..."));
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PASSWD_1", "PasswdSettings.ini"));

  ProgramRun brief = v.Brief("mail", "Tr0ub4dor");
  EXPECT_EQ(brief.exitCode, 0);
  EXPECT_EQ(brief.out, "s3cr3t\n");
  EXPECT_EQ(brief.err, "");
}

TEST(BriefMode, PrintsOnlyAKnownSecretsPasswordAndLeavesTheFolderAsItWas) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "3\n" + AddSecretAnswers("bank", "", "u", "b4nk!") +
                   AddSecretAnswers("empty", "", "", "") + "5\n5\n")
                .exitCode,
            0);
  const std::vector<std::string> before = v.Files();
  const std::string settings = v.Read("PasswdSettings.ini");

  // A calling script learns from the exit code whether the line it got is a password.
  struct Case {
    const char* what;
    const char* name;
    const char* password;
    const char* out;
    int exit;
  } cases[] = {
      {"known name", "bank", "pw", "b4nk!\n", 0},
      {"known name with an empty password", "empty", "pw", "\n", 0},
      {"unknown name", "nosuch", "pw", "", 1},
      {"names compare exactly", "BANK", "pw", "", 1},
      // Without a terminal there is no second chance to type the password.
      {"wrong master password", "bank", "wrong", "", 2},
      {"empty master password", "bank", "", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun r = v.Brief(c.name, c.password);
    EXPECT_EQ(r.exitCode, c.exit) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(v.Files(), before);  // no scratch file left, no new kept copy
    EXPECT_EQ(v.Read("PasswdSettings.ini"), settings);
  }
  EXPECT_THAT(v.Brief("bank", "wrong").err, HasSubstr("Incorrect password... try again !"));
  EXPECT_EQ(v.Brief("nosuch", "pw").err, "No secret is named \"nosuch\".\n");
}

TEST(FirstUse, ASecondInstanceOnTheSameFolderIsRefused) {
  Vault v;
  ASSERT_EQ(v.Text(Create("pw") + "5\n").exitCode, 0);
  int fd = ::open((v.data / "quorvel.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

  ProgramRun text = v.Text("pw\n5\n");
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_THAT(text.out, HasSubstr("  The program is already open...\n"));
  EXPECT_THAT(text.out, ::testing::Not(HasSubstr("[ENTMPW]")));
  ProgramRun brief = v.Brief("x", "pw");
  EXPECT_EQ(brief.exitCode, 3);
  EXPECT_EQ(brief.out, "");
  EXPECT_EQ(brief.err, "The program is already open...\n");
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));

  ::close(fd);
  ProgramRun after = v.Text("pw\n5\n");
  EXPECT_THAT(after.out, HasSubstr("[MAIN MENU]"));
}

// Five wrong master passwords end the program with the retry-limit exit (-9999 as an exit status).
// Nothing was changed, so the untouched scratch copy must not make the next start ask to recover.
TEST(FirstUse, FiveWrongMasterPasswordsEndTheRunWithoutAFalseCrashReport) {
  Vault v;
  ASSERT_EQ(v.Text(Create("right") + "5\n").exitCode, 0);
  ProgramRun r = v.Text("w1\nw2\nw3\nw4\nw5\nright\n5\n");
  EXPECT_EQ(r.exitCode, (-9999) & 0xff);
  EXPECT_EQ(CountOf(r.out, "  Incorrect password... try again !\n"), 4u);
  EXPECT_EQ(CountOf(r.out, "[ENTMPW]"), 5u);
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));

  ProgramRun next = v.Text("right\n5\n");
  EXPECT_EQ(next.exitCode, 0);
  EXPECT_THAT(Flat(next.out), ::testing::Not(HasSubstr("appears to have ended unexpectedly")));
}

}  // namespace
}  // namespace quorvel::test
