// Values typed into text mode reach the file as typed or are refused where they are typed: never
// stored changed, never lost at a later save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/E2eRun.h"
#include "e2e/TerminalRun.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(TypedValues, ANameTheFileCannotHoldIsRefusedAndEverythingAfterItIsKept) {
  Vault v;
  ProgramRun r = v.Text(Create("pw") + "3\n1\nZ\xc3\xbcrich\nZurich\n\n\nzpw\n1\n" +
                        AddSecretAnswers("later", "", "", "lpw") + "5\n5\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(Says(r, "The Secret Name that you entered contains characters that cannot be stored."));
  EXPECT_THAT(r.out, Not(HasSubstr("Error writing")));
  EXPECT_THAT(r.out, Not(HasSubstr("\xbcrich\" saved")));
  EXPECT_THAT(r.out, HasSubstr("  \"Zurich\" saved..."));
  EXPECT_THAT(v.Files(), ElementsAre("PASSWD_0", "PasswdSettings.ini"));
  EXPECT_EQ(v.Brief("Zurich", "pw").out, "zpw\n");
  EXPECT_EQ(v.Brief("later", "pw").out, "lpw\n");
}

TEST(TypedValues, AnOverLongAccountIsRefusedWholeAndAskedAgain) {
  Vault v;
  for (std::size_t length : {1000u, 3000u}) {
    SCOPED_TRACE(length);
    const std::string name = "n" + std::to_string(length);
    ProgramRun r = v.Text((length == 1000 ? Create("pw") : "pw\n") + "3\n1\n" + name + "\n\n" +
                          std::string(length, 'A') + "\nacct\npw1\n1\n5\n2\n1-10\nD\n5\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(CountOf(Flat(r.out), "The Account that you entered is too long."), 1u);
    EXPECT_THAT(r.out, HasSubstr("   Secret Name = \"" + name + "\", Location = \"\"\n"
                                 "   User Name = \"acct\", Password = \"pw1\"\n"));
    EXPECT_THAT(r.out, Not(HasSubstr("User Name = \"AA")));
  }
}

// In a script ";" separates answers and "\;" stands for a ";" that belongs to the answer, so every
// secret and every master password can be scripted.
TEST(TypedValues, ASemicolonInAScriptIsWrittenBackslashSemicolon) {
  Vault v;
  ProgramRun r = v.Text(Create("m\\;p") + "3\n" + AddSecretAnswers("semi", "", "", "ab\\;cd") + "5\n5\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(v.Brief("semi", "m;p").out, "ab;cd\n");
}

// Typed at the terminal, a text answer is the line as typed: ";" belongs to it.
TEST(TypedValues, ASemicolonTypedAtTheTerminalBelongsToTheAnswer) {
  Vault v;
  TerminalRun run(v);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitFor("[ENTAMPW]")) << run.seen();
  run.Type("m;p\n");
  ASSERT_TRUE(run.WaitFor("[RENTAMPW]")) << run.seen();
  run.Type("m;p\n");
  ASSERT_TRUE(run.WaitFor("[MAIN MENU]")) << run.seen();
  run.Type("3\n");
  ASSERT_TRUE(run.WaitFor("[EDIT MENU]")) << run.seen();
  run.Type("1\n");
  for (const char* answer : {"semi;name", "", "me;you", "ab;cd"}) {
    ASSERT_TRUE(run.WaitFor("::")) << run.seen();
    run.Type(std::string(answer) + "\n");
  }
  ASSERT_TRUE(run.WaitFor("[YESNO]")) << run.seen();
  run.Type("1\n");
  ASSERT_TRUE(run.WaitFor("\"semi;name\" saved...")) << run.seen();
  // At a terminal each action ends with the clear-screen question (No).
  for (const char* answer : {"2", "5", "2", "5"}) {
    ASSERT_TRUE(run.WaitFor("::")) << run.seen();
    run.Type(std::string(answer) + "\n");
  }
  ASSERT_TRUE(run.WaitFor("press <return> to continue")) << run.seen();
  run.Type("\n");
  const int status = run.End();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.seen();
  EXPECT_EQ(v.Brief("semi;name", "m;p").out, "ab;cd\n");
}

}  // namespace
}  // namespace quorvel::test
