// The inactivity lock (through the injected clock) and the new-master-password screen.
#include "textui/TextUiFixture.h"

namespace quorvel::test {
namespace {

using LockTest = TextUiTest;

// Times the clock gives: the menu's start, then the check of the first action.
TEST_F(LockTest, NoPasswordBeforeTwoMinutes) {
  // The clock pops values only while more than one remains, so 1119 repeats; it is 119 seconds
  // after the start, under the two-minute limit.
  Put(table, {.name = "alpha"});
  times = {1000, 1119};
  EXPECT_EQ(Run("1\nD\n5\n", {}, TextMainMenu), kResultOk);
  EXPECT_EQ(Out().find("[ENTMPW]"), std::string::npos);
}

TEST_F(LockTest, CorrectPasswordUnlocksAfterTwoMinutes) {
  Put(table, {.name = "alpha"});
  // At 1120 (exactly 120 seconds) the password is asked: "wrong" is refused once, then "master"
  // unlocks and the list runs.
  times = {1000, 1120};
  EXPECT_EQ(Run("1;7\nwrong\nmaster\n1\nD\n5\n", {}, TextMainMenu), kResultOk);
  EXPECT_EQ(Occurrences(Out(), "[ENTMPW]"), 2);
  EXPECT_EQ(Count(" oops... try again !"), 1);
  // The rest of the line ("7") was dropped before the password was asked.
  EXPECT_NE(Out().find("   1\t\talpha\n"), std::string::npos);
  EXPECT_FALSE(ctx->lock.Locked());
}

// After three wrong passwords the main menu returns kResultOk and answer 3 never opens the edit
// menu.
TEST_F(LockTest, ThreeMismatchesEndTheMainMenu) {
  Put(table, {.name = "alpha"});
  times = {1000, 2000};
  EXPECT_EQ(Run("3\na\nb\nc\n", {}, TextMainMenu), kResultOk);
  EXPECT_EQ(Count(" oops... try again !"), 3);
  EXPECT_TRUE(Saw(" are we having a bad day?"));
  EXPECT_EQ(Out().find("[EDIT MENU]"), std::string::npos);
}

// On an empty table the lock still applies; QUIT confirmed ends the program.
TEST_F(LockTest, QuitAtThePasswordEndsTheProgram) {
  times = {1000, 2000};
  EXPECT_EQ(Run("4\nQUIT\n", {true}, TextMainMenu), kEndProgram);
  EXPECT_TRUE(Saw("Do you wish to quit?"));
}

// Display refuses once with no bad-day ending and goes back to the menu. The next action at 2001
// is asked again, so a refused check does not restart the timer.
TEST_F(LockTest, DisplayChecksOnceAndReturnsToTheMenu) {
  Put(table, {.name = "alpha"});
  times = {1000, 2000, 2001};
  EXPECT_EQ(Run("2\nwrong\n2\nmaster\n1\nD\n5\n", {}, TextMainMenu), kResultOk);
  EXPECT_EQ(Count("oops... try again !"), 1);
  EXPECT_FALSE(Saw(" oops... try again !"));
  EXPECT_FALSE(Saw("bad day"));
  EXPECT_NE(Out().find("Password = \"pw\""), std::string::npos);
}

// The fixture sets lastAction to 1000, so 5000 locks the edit menu's first action; after three
// mismatches the edit menu shows again and the record is untouched.
TEST_F(LockTest, EditActionsReturnToTheEditMenuAfterThreeMismatches) {
  Put(table, {.name = "alpha"});
  times = {5000};  // the edit menu's first check: more than two minutes after 1000
  EXPECT_EQ(Run("3\na\nb\nc\n5\n", {}, EditMenuTX), kResultOk);
  EXPECT_TRUE(Saw(" are we having a bad day?"));
  EXPECT_EQ(Occurrences(Out(), "[EDIT MENU]"), 2);
  EXPECT_EQ(LiveNames().size(), 1u);
}

TEST_F(LockTest, TimerRestartsAfterEachAction) {
  Put(table, {.name = "alpha"});
  // Start 1000, action at 1100 (then restart at 1100), next action at 1200: within two minutes.
  times = {1000, 1100, 1100, 1200, 1200};
  EXPECT_EQ(Run("1\nD\n1\nD\n5\n", {}, TextMainMenu), kResultOk);
  EXPECT_EQ(Out().find("[ENTMPW]"), std::string::npos);
}

// With the hook set, the script holds no password: the hook is asked exactly once.
TEST_F(LockTest, HookAsksThePassword) {
  Put(table, {.name = "alpha"});
  times = {1000, 2000};
  int asked = 0;
  ctx->hooks.enterMasterPassword = [&asked](SecretString& out) {
    ++asked;
    out = "master";
    return kResultOk;
  };
  EXPECT_EQ(Run("1\nD\n5\n", {}, TextMainMenu), kResultOk);
  EXPECT_EQ(asked, 1);
}

using MasterPasswordTest = TextUiTest;

// "one" and "two" differ, so both prompts come again; the matching pair is stored and saved once.
TEST_F(MasterPasswordTest, MismatchAsksAgainThenStoresAndSaves) {
  const int rc = Run("one\ntwo\nnew-pass\nnew-pass\n", {}, [](TextUiContext& c) { return ChangeMasterPasswordTX(c, false); });
  EXPECT_EQ(rc, kResultOk);
  EXPECT_TRUE(Saw("The passwords are not the same.\n You must enter two identical passwords."));
  EXPECT_EQ(master, "new-pass");
  EXPECT_EQ(saves, 1);
  EXPECT_NE(Out().find("[ENTNMPW]"), std::string::npos);
  EXPECT_NE(Out().find("[RENTNMPW]"), std::string::npos);
}

// In change mode a confirmed QUIT returns kTxBack, in create mode kEndProgram with the [ENTAMPW]
// prompt; neither stores nor saves.
TEST_F(MasterPasswordTest, QuitConfirmedLeaves) {
  auto change = [](TextUiContext& c) { return ChangeMasterPasswordTX(c, false); };
  auto create = [](TextUiContext& c) { return ChangeMasterPasswordTX(c, true); };
  EXPECT_EQ(Run("QUIT\n", {true}, change), kTxBack);
  EXPECT_EQ(Run("QUIT\n", {true}, create), kEndProgram);
  EXPECT_NE(Out().find("[ENTAMPW]"), std::string::npos);
  EXPECT_EQ(master, "master");
  EXPECT_EQ(saves, 0);
}

// When both quit questions are answered no, QUIT is taken as the password itself, at entry and
// re-entry.
TEST_F(MasterPasswordTest, QuitAnsweredNoIsThePassword) {
  EXPECT_EQ(Run("QUIT\nQUIT\n", {false, false}, [](TextUiContext& c) { return ChangeMasterPasswordTX(c, true); }),
            kResultOk);
  EXPECT_EQ(master, "QUIT");
  EXPECT_EQ(saves, 1);
}

// The 255-character line is refused before the hook runs; the hook sees each matching pair once,
// so "weak" typed twice gives one call.
TEST_F(MasterPasswordTest, TooLongAndUnusablePasswordsAreRefused) {
  std::vector<std::string> checked;
  ctx->hooks.passwordUsable = [&checked](std::string_view p) {
    checked.emplace_back(p);
    return p != "weak";
  };
  const std::string long255(255, 'k');
  const std::string ok254(254, 'k');
  EXPECT_EQ(Run(long255 + "\nweak\nweak\n" + ok254 + "\n" + ok254 + "\n", {},
                [](TextUiContext& c) { return ChangeMasterPasswordTX(c, false); }),
            kResultOk);
  EXPECT_TRUE(Saw("The entered password is too long!\nPlease enter 254 characters or less."));
  EXPECT_EQ(checked, (std::vector<std::string>{"weak", ok254}));
  EXPECT_EQ(master, ok254);
}

// With no usability hook, the empty entries are refused and "x" is accepted.
TEST_F(MasterPasswordTest, DefaultRefusesAnEmptyPassword) {
  EXPECT_EQ(Run("\n\nx\nx\n", {}, [](TextUiContext& c) { return ChangeMasterPasswordTX(c, false); }), kResultOk);
  EXPECT_EQ(master, "x");
}

TEST_F(MasterPasswordTest, MainMenuAnswerFourChangesIt) {
  EXPECT_EQ(Run("4\nabc\nabc\n5\n", {}, TextMainMenu), kResultOk);
  EXPECT_EQ(master, "abc");
}

}  // namespace
}  // namespace quorvel::test
