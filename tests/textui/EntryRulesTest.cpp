// What the screens take as a typed value: characters the file cannot hold and over-long lines are
// refused where they are typed, a failed save is never reported as saved, and at the keyboard a
// text answer is the line as typed.
#include "textui/TextUiFixture.h"

namespace quorvel::test {
namespace {

using EntryRulesTest = TextUiTest;

std::string Refusal(const std::string& what) {
  return "The " + what +
         " that you entered contains characters that cannot be stored.\nOnly the letters A to Z and a to z, the "
         "digits 0 to 9, blanks, tabs and these characters are allowed:\n!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
}

TEST_F(EntryRulesTest, AddRefusesCharactersTheFileCannotHoldAndAsksAgain) {
  Run("Z\xc3\xbcrich\nZurich\nl\xe9\nloc\nacct\n\x01pw\npw\n", {true}, AddSecretTX);
  EXPECT_TRUE(Saw(Refusal("Secret Name")));
  EXPECT_TRUE(Saw(Refusal("Web Location")));
  EXPECT_TRUE(Saw(Refusal("Password")));
  EXPECT_TRUE(Saw(" \"Zurich\" saved..."));
  EXPECT_EQ(saves, 1);
  const std::int32_t r = FindRecordByName(table, "Zurich");
  ASSERT_GT(r, 0);
  EXPECT_EQ(Text(table.SysLocation[r]), "loc");
  EXPECT_EQ(Text(table.SysPW[r]), "pw");
}

TEST_F(EntryRulesTest, ChangeScreenRefusesThemInNamesAndAuxiliaryLabels) {
  Put(table, {.name = "alpha", .aux = {"label", "value"}});
  Run("1\n9\nL\xc3\xa4" "bel\nLabel\n2\nN\xc3\xa4me\nName\n0\n", {false, true}, ChangeSysFrmTX);
  EXPECT_TRUE(Saw(Refusal("Aux Secret Name")));
  EXPECT_TRUE(Saw(Refusal("Secret Name")));
  const std::int32_t r = FindRecordByName(table, "Name");
  ASSERT_GT(r, 0);
  EXPECT_EQ(table.ExData[r]->entries[2].name.view(), "Label");
}

TEST_F(EntryRulesTest, RemoteSettingsAndMasterPasswordsRefuseThemToo) {
  Run("2\nh\xc3\xb6st\nhost\n5\n", {}, RemoteSettingsTX);
  EXPECT_TRUE(Saw(Refusal("Location")));
  EXPECT_EQ(remote.location.view(), "host");

  Run("p\xc3\xa4ss\nx\nx\n", {}, [](TextUiContext& c) { return ChangeMasterPasswordTX(c, false); });
  EXPECT_TRUE(Saw(Refusal("master password")));
  EXPECT_EQ(master, "x");
}

TEST_F(EntryRulesTest, AFailedSaveIsNeverReportedAsSaved) {
  ctx->hooks.save = [this] {
    ++saves;
    return kResultFailed;
  };
  Run("name\n\n\n\n", {true}, AddSecretTX);
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(Saw("saved..."));
}

// An answer longer than the engine reads at once is still one answer: all of it is refused, and
// none of its pieces answers the next question.
TEST_F(EntryRulesTest, AnOverLongAnswerIsRefusedWhole) {
  Run(std::string(1000, 'A') + "\nname\n" + std::string(3000, 'B') + "\nloc\n\n\n", {true}, AddSecretTX);
  EXPECT_EQ(Count("that you entered is too long."), 2);
  EXPECT_EQ(LiveNames(), std::vector<std::string>{"name"});
  EXPECT_EQ(Text(table.SysLocation[1]), "loc");

  Run(std::string(1000, 'k') + "\nx\nx\n", {}, [](TextUiContext& c) { return ChangeMasterPasswordTX(c, false); });
  EXPECT_TRUE(Saw("The entered password is too long!"));
  EXPECT_EQ(master, "x");
}

TEST_F(EntryRulesTest, AtTheKeyboardASemicolonBelongsToTheSecret) {
  terminals = {in_};
  Keyboard("n;1\n\nme;you\nab;cd\n");
  recorder = std::make_unique<MessageRecorder>(std::deque<bool>{true});
  ASSERT_EQ(tutio(st, nullptr, nullptr, nullptr, nullptr, 0), kTutOk);
  AddSecretTX(*ctx);
  const std::int32_t r = FindRecordByName(table, "n;1");
  ASSERT_GT(r, 0);
  EXPECT_EQ(Text(table.SysUN[r]), "me;you");
  EXPECT_EQ(Text(table.SysPW[r]), "ab;cd");
}

}  // namespace
}  // namespace quorvel::test
