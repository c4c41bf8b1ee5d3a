// The list and display screens, checked line for line, and the main menu's paths to them.
#include <cstdlib>

#include "textui/TextUiCommon.h"
#include "textui/TextUiFixture.h"

namespace quorvel::test {
namespace {

class ListScreensTest : public TextUiTest {
 protected:
  // Adds five records as indexes 1 to 5: two plain live secrets, one archived, one deleted (live
  // false) and the remote settings record, whose flags take the type-times-two-plus-one form that
  // OptionsTest also expects of that record.
  void Fill() {
    Put(table, {.name = "alpha", .location = "https://a.example", .user = "ann", .password = "pa"});
    Put(table, {.name = "beta", .date = "02-03-2021  04:05:06", .user = "bob", .password = "pb",
                .aux = {"one", "two"}});
    Put(table, {.name = "delta", .flags = kArchiveFlag});
    Put(table, {.name = "gamma", .live = false});
    Put(table, {.name = kRemoteSettingsMarker, .location = "sftp://h", .flags = 3 * 2 + 1});
  }
};

// Of 1, 2, 3, 4, 5, 99 and 0, only 1 and 2 are printed: 3 is archived, 4 deleted, 5 the hidden
// remote record, 99 lies past the count and 0 is no record. The list always ends with a blank
// line.
TEST_F(ListScreensTest, ListShowsLiveSecretsAndSkipsArchivedDeletedHiddenAndOutOfRange) {
  Fill();
  ASSERT_EQ(Start(""), 0);
  const std::vector<int> all{1, 2, 3, 4, 5, 99, 0};
  ListSecretsTX(*ctx, all, false);
  EXPECT_EQ(Out(),
            "   index#\tName\n"
            "   ------\t----\n"
            "   1\t\talpha\n"
            "   2\t\tbeta\n"
            "\n");
}

// With the editing flag set, the archived record 3 is listed too, in the order given (3 before 1)
// rather than sorted.
TEST_F(ListScreensTest, ListForEditingIncludesArchivedSecrets) {
  Fill();
  ASSERT_EQ(Start(""), 0);
  const std::vector<int> some{3, 1};
  ListSecretsTX(*ctx, some, true);
  EXPECT_EQ(Out(),
            "   index#\tName\n"
            "   ------\t----\n"
            "   3\t\tdelta\n"
            "   1\t\talpha\n"
            "\n");
}

// Stars open and close the display and pluses separate records; the archived record 3 shows
// nothing. The date and location that alpha and beta were not given come out as 01-01-2020 and
// "loc".
TEST_F(ListScreensTest, DisplayShowsEachSecretBetweenRules) {
  Fill();
  ASSERT_EQ(Start(""), 0);
  const std::vector<int> listed{1, 3, 2};
  DisplaySecretsTX(*ctx, listed);
  const std::string stars = " " + std::string(75, '*') + "\n";
  const std::string pluses = " " + std::string(75, '+') + "\n";
  EXPECT_EQ(Out(), stars +
                       "   Secret Name = \"alpha\", Location = \"https://a.example\"\n"
                       "   User Name = \"ann\", Password = \"pa\"\n"
                       "   Last Update was 01-01-2020  00:00:00 (GMT)\n" +
                       pluses +
                       "   Secret Name = \"beta\", Location = \"loc\"\n"
                       "   User Name = \"bob\", Password = \"pb\"\n"
                       "   Last Update was 02-03-2021  04:05:06 (GMT)\n"
                       "   Extra 1 = one\n"
                       "   Password = two\n" +
                       stars);
}

// Answer 1 with only D chosen gives an empty list: the warning, then the header and its blank line
// with no rows.
TEST_F(ListScreensTest, MainMenuListWithEmptyListShowsOnlyHeaderAndBlankLine) {
  Fill();
  const int rc = Run("1\nD\n5\n", {}, TextMainMenu);
  EXPECT_EQ(rc, kResultOk);
  EXPECT_TRUE(Saw("Warning : your list is empty!"));
  EXPECT_NE(Out().find("   index#\tName\n   ------\t----\n\n"), std::string::npos);
}

// The range "1-2" lists both records; displaying only record 2 must leave alpha's password out.
TEST_F(ListScreensTest, MainMenuListAndDisplayTakeIndexLists) {
  Fill();
  const int rc = Run("1\n1-2\nD\n2\n2\nD\n5\n", {}, TextMainMenu);
  EXPECT_EQ(rc, kResultOk);
  const std::string out = Out();
  EXPECT_NE(out.find("Enter INDEX NUMBERS to LIST"), std::string::npos);
  EXPECT_NE(out.find("   1\t\talpha\n   2\t\tbeta\n\n"), std::string::npos);
  EXPECT_NE(out.find("Enter SECRETS to DISPLAY"), std::string::npos);
  EXPECT_NE(out.find("   User Name = \"bob\", Password = \"pb\"\n"), std::string::npos);
  EXPECT_EQ(out.find("Password = \"pa\""), std::string::npos);
}

// On an empty table, list (1) and display (2) each warn once and never ask for indexes.
TEST_F(ListScreensTest, MainMenuOnEmptyTableWarnsForListAndDisplay) {
  const int rc = Run("1\n2\n5\n", {}, TextMainMenu);
  EXPECT_EQ(rc, kResultOk);
  EXPECT_EQ(Count("Your list is empty. There is nothing to display."), 2);
  EXPECT_EQ(Out().find("Enter INDEX NUMBERS"), std::string::npos);
}

// Colours need a terminal on standard output and NO_COLOR unset: the caption is bold red, the
// question bold green, and a reset follows the last item.
TEST_F(ListScreensTest, MainMenuBannerAndColours) {
  unsetenv("NO_COLOR");
  stdoutTerminal = true;
  const int rc = Run("5\n", {}, TextMainMenu);
  EXPECT_EQ(rc, kResultOk);
  EXPECT_NE(Out().find(" [MAIN MENU] \033[1;31mMy Vaultrix\n \033[1;32mDo you wish to?\n"), std::string::npos);
  EXPECT_NE(Out().find("  5) Quit the program\033[0m\n"), std::string::npos);
}

// Escapes are for a terminal that shows colours: none in a file or pipe, none when NO_COLOR asks.
TEST_F(ListScreensTest, NoColoursOffATerminalOrWithNoColor) {
  struct Case {
    bool terminal;
    const char* noColor;
  } cases[] = {{false, nullptr}, {true, "1"}};
  // NO_COLOR is removed after each run so it cannot reach the next case or test.
  for (const Case& c : cases) {
    stdoutTerminal = c.terminal;
    if (c.noColor != nullptr) setenv("NO_COLOR", c.noColor, 1);
    Run("5\n", {}, TextMainMenu);
    unsetenv("NO_COLOR");
    const std::string out = Out();
    EXPECT_NE(out.find(" [MAIN MENU] My Vaultrix\n Do you wish to?\n"), std::string::npos) << out;
    EXPECT_EQ(out.find('\033'), std::string::npos);
  }
}

// The tag " Custom Build" is 13 characters, so an 87-character caption grows to 100, the most
// allowed; 88 would give 101 and is refused with a message. Without the tag, even 200 characters
// pass.
TEST_F(ListScreensTest, CustomBuildTagAndCaptionLimit) {
  ctx->customBuild = true;
  EXPECT_EQ(Run("5\n", {}, TextMainMenu), kResultOk);
  EXPECT_NE(Out().find("My Vaultrix Custom Build\n"), std::string::npos);

  std::string caption;
  EXPECT_TRUE(MainMenuCaption(std::string(87, 'x'), true, caption));
  EXPECT_EQ(caption.size(), 100u);
  EXPECT_FALSE(MainMenuCaption(std::string(88, 'x'), true, caption));
  EXPECT_TRUE(Saw("Main Menu Caption too big to add \"custom build\" tag"));
  EXPECT_TRUE(MainMenuCaption(std::string(200, 'x'), false, caption));
}

// The question is asked only when standard input is a terminal; the single answer true says yes.
TEST_F(ListScreensTest, ClearScreenQuestionOnlyWhenInputIsATerminal) {
  Fill();
  Run("1\nD\n5\n", {}, TextMainMenu);
  EXPECT_FALSE(Saw("Do you wish to clear the screen?"));
  stdinTerminal = true;
  Run("1\nD\n5\n", {true}, TextMainMenu);
  EXPECT_TRUE(Saw("Do you wish to clear the screen?"));
  // Standard output is no terminal here, so no escape sequence is written.
  EXPECT_EQ(Out().find("\033[H\033[2J"), std::string::npos);
}

}  // namespace
}  // namespace quorvel::test
