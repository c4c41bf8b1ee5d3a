// The text-mode master-password prompt.
#include <gtest/gtest.h>

#include "dbfile/Database.h"
#include "textui/EnterMasterPasswordTX.h"
#include "tutor/TutorFixture.h"

namespace quorvel::test {
namespace {

// Each test feeds the prompt its scripted answers through Start, which must return 0 before the
// prompt is called; st and Out() then hold the prompt's state and what it printed.
class EnterPasswordTX : public TutorTest {};

TEST_F(EnterPasswordTX, ReadsTheAnswerWithEchoOffAndBackOn) {
  ASSERT_EQ(Start("my secret words\n"), 0);
  SecretString entered;
  EXPECT_EQ(EnterMasterPasswordTX(st, entered), kResultOk);
  EXPECT_EQ(entered.view(), "my secret words");
  EXPECT_TRUE(tutEchoState(st));
  EXPECT_NE(Out().find("Enter Your Master Password"), std::string::npos);
}

TEST_F(EnterPasswordTX, QuitAndYesEndsQuitAndNoIsAnAttempt) {
  ASSERT_EQ(Start("QUIT\nQUIT\n"), 0);
  // The recorder answers the quit question Yes the first time and No the second. So the first QUIT
  // ends the program, and the second is returned as the password itself.
  MessageRecorder rec({true, false});
  SecretString entered;
  EXPECT_EQ(EnterMasterPasswordTX(st, entered), kEndProgram);
  EXPECT_EQ(EnterMasterPasswordTX(st, entered), kResultOk);
  EXPECT_EQ(entered.view(), "QUIT");
  EXPECT_EQ(rec.messages().size(), 2u);
  EXPECT_TRUE(rec.Saw("Do you wish to quit?"));
}

TEST_F(EnterPasswordTX, TooLongAnswerIsReported) {
  // A 300-character answer comes back cut to 255 characters, with the too-long message but still
  // kResultOk. An answer of 254 characters, the stated limit, passes without any message.
  ASSERT_EQ(Start(std::string(300, 'y') + "\n" + std::string(254, 'z') + "\n"), 0);
  MessageRecorder rec;
  SecretString entered;
  EXPECT_EQ(EnterMasterPasswordTX(st, entered), kResultOk);
  EXPECT_EQ(entered.size(), 255u);
  EXPECT_EQ(rec.Transcript(), "The entered password is too long!\nPlease enter 254 characters or less.");
  MessageRecorder rec2;
  EXPECT_EQ(EnterMasterPasswordTX(st, entered), kResultOk);
  EXPECT_EQ(entered.size(), 254u);
  EXPECT_TRUE(rec2.messages().empty());
}

TEST_F(EnterPasswordTX, NoAnswerLeftIsQuit) {
  // With no input left to read, the prompt ends the program rather than returning an empty
  // password.
  ASSERT_EQ(Start(""), 0);
  SecretString entered;
  EXPECT_EQ(EnterMasterPasswordTX(st, entered), kEndProgram);
}

}  // namespace
}  // namespace quorvel::test
