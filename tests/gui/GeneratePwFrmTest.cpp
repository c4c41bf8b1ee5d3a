// The "Generate Random Word" dialog driven through its controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "DialogDriver.h"
#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/CappedSpinBox.h"
#include "gui/GeneratePwFrm.h"
#include "store/TagTime.h"

namespace quorvel::test {
namespace {

class GeneratePwFrmTest : public GuiTest {
 protected:
  // The default options give lower case, upper case and numbers, one-of-each, and a length of 16.
  std::unique_ptr<GeneratePwFrm> Open(const GeneratorOptions& options = {}) {
    auto dialog = std::make_unique<GeneratePwFrm>(state.ctx, options);
    ShowAndWait(*dialog);
    return dialog;
  }
  static QString Word(const GeneratePwFrm& d) { return FindControl<QLineEdit>(&d, kIdGenWord)->text(); }
  static bool Checked(const GeneratePwFrm& d, int id) { return FindControl<QCheckBox>(&d, id)->isChecked(); }
  static CappedSpinBox* Length(const GeneratePwFrm& d) { return FindControl<CappedSpinBox>(&d, kIdGenLengthArrows); }
};

// std::all_of is true for an empty string too, so callers checking a word also rely on the word
// being non-empty.
bool AllOf(const QString& s, bool (*pred)(QChar)) { return std::all_of(s.begin(), s.end(), pred); }

TEST_F(GeneratePwFrmTest, OpensWithTheDefaultsAndAFirstWord) {
  auto d = Open();
  EXPECT_EQ(d->windowTitle(), "Generate Random Word");
  EXPECT_TRUE(Checked(*d, kIdGenLower));
  EXPECT_TRUE(Checked(*d, kIdGenUpper));
  EXPECT_TRUE(Checked(*d, kIdGenNumbers));
  EXPECT_FALSE(Checked(*d, kIdGenAll));
  EXPECT_FALSE(Checked(*d, kIdGenFirstLower));
  EXPECT_TRUE(Checked(*d, kIdGenOneOfEach));
  EXPECT_FALSE(FindControl<QCheckBox>(d.get(), kIdGenCustom)->isEnabled());
  EXPECT_FALSE(FindControl<QComboBox>(d.get(), kIdGenCustomSets)->isEnabled());
  EXPECT_EQ(FindControl<QLineEdit>(d.get(), kIdGenLength)->text(), "16");
  const QString word = Word(*d);
  EXPECT_EQ(word.size(), 16);
  EXPECT_TRUE(std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }));
  EXPECT_TRUE(messages.messages().empty()) << messages.Transcript();
  SaveScreenshot(*d, "GeneratePwFrm");
}

TEST_F(GeneratePwFrmTest, ClassOptionsShapeTheWordWithTheirSideRules) {
  auto d = Open();
  // Turning off lower and upper case leaves numbers as the only class, so every character of the
  // regenerated word is a digit.
  ClickId(d.get(), kIdGenLower);
  ClickId(d.get(), kIdGenUpper);
  EXPECT_TRUE(AllOf(Word(*d), [](QChar c) { return c.isDigit(); })) << Word(*d).toStdString();

  // First-lower without lower case turns lower case back on.
  ClickId(d.get(), kIdGenFirstLower);
  EXPECT_TRUE(Checked(*d, kIdGenLower));
  EXPECT_TRUE(Word(*d)[0].isLower());

  // "All printable" with lower off then leaves no letter for the first character: first-lower goes.
  ClickId(d.get(), kIdGenAll);
  ClickId(d.get(), kIdGenLower);
  EXPECT_FALSE(Checked(*d, kIdGenFirstLower));
  // Turning "all printable" off while lower case is off leaves only numbers again.
  ClickId(d.get(), kIdGenAll);
  EXPECT_FALSE(Checked(*d, kIdGenAll));
  EXPECT_TRUE(AllOf(Word(*d), [](QChar c) { return c.isDigit(); }));

  // Upper on turns "all printable" off.
  ClickId(d.get(), kIdGenAll);
  ClickId(d.get(), kIdGenUpper);
  EXPECT_FALSE(Checked(*d, kIdGenAll));

  // No class left: nothing to do.
  ClickId(d.get(), kIdGenUpper);
  // Unchecking the last remaining class gives the "Nothing to do" message instead of a word.
  ClickId(d.get(), kIdGenNumbers);
  EXPECT_TRUE(messages.Saw("Nothing to do...\nSelect one or more character set options.")) << messages.Transcript();
}

TEST_F(GeneratePwFrmTest, TypedLengthAboveTheMaximumIsCutBackWithItsMessage) {
  auto d = Open();
  // Typing 230 and committing with Tab cuts the length back to 229 with one message, and the word
  // follows. Typing 229 again adds no second message.
  TypeNumber(Length(*d), 230);
  EXPECT_TRUE(messages.Saw("Word length too long...\nIt exceeds the allowed maximum password size."));
  EXPECT_EQ(Length(*d)->value(), 229);
  EXPECT_EQ(Word(*d).size(), 229);
  TypeNumber(Length(*d), 229);
  EXPECT_EQ(messages.messages().size(), 1u) << messages.Transcript();
  EXPECT_EQ(Word(*d).size(), 229);
}

TEST_F(GeneratePwFrmTest, ArrowBelowTheOneOfEachMinimumStepsBackUp) {
  GeneratorOptions all;
  all.all = true;
  all.length = 4;
  // With "all printable", one-of-each from the defaults, and length 4, the down arrow to 3 is
  // refused with the minimum message and the value goes back to 4. The up arrow then gives a
  // 5-character word.
  auto d = Open(all);
  Length(*d)->stepBy(-1);
  EXPECT_TRUE(messages.Saw("Word length can not be less than 4...\nIncrease the password length or de-select the "
                           "option to force one of each type."))
      << messages.Transcript();
  EXPECT_EQ(Length(*d)->value(), 4);
  Length(*d)->stepBy(1);
  EXPECT_EQ(Word(*d).size(), 5);
  // The arrows stop at the maximum; only typing can go past it.
  Length(*d)->setValue(229);
  Length(*d)->stepBy(1);
  EXPECT_EQ(Length(*d)->value(), 229);
}

TEST_F(GeneratePwFrmTest, TryAgainDrawsANewWordOfTheTypedLength) {
  auto d = Open();
  Length(*d)->Edit()->selectAll();
  // The 40 is typed but not committed by Tab or Return. Try Again still reads it.
  QTest::keyClicks(Length(*d), "40");  // not committed yet
  const QString before = Word(*d);
  ClickId(d.get(), kIdGenTryAgain);
  EXPECT_EQ(Word(*d).size(), 40);
  // The word before had the default length 16, so the new 40-character word differs by length
  // alone.
  EXPECT_NE(Word(*d), before);
}

TEST_F(GeneratePwFrmTest, EditedWordIsAcceptedAndAnOverlongOneIsCut) {
  auto d = Open();
  auto* word = FindControl<QLineEdit>(d.get(), kIdGenWord);
  // 230 typed characters give the truncation message and leave 229.
  TypeOver(word, QString(230, 'x'));
  EXPECT_TRUE(messages.Saw("The Password that you entered is too long.\nIt must be less than 230 chartacters.\nIt "
                           "will be truncated..."));
  EXPECT_EQ(word->text().size(), 229);
  TypeOver(word, "my own word");
  ClickId(d.get(), kIdGenAccept);
  EXPECT_EQ(d->result(), kGenerateAccepted);
  // Accept returns kGenerateAccepted. Word() keeps the edited text, and the visible field is
  // emptied.
  EXPECT_EQ(d->Word(), "my own word");
  EXPECT_TRUE(word->text().isEmpty());
}

TEST_F(GeneratePwFrmTest, CancelAndClosingEmptyTheResult) {
  auto d = Open();
  // Cancel and closing the window end with different results, but both leave Word() empty.
  ClickId(d.get(), kIdGenCancel);
  EXPECT_EQ(d->result(), kGenerateCancelled);
  EXPECT_TRUE(d->Word().empty());
  auto closed = Open();
  closed->close();
  EXPECT_EQ(closed->result(), kGenerateClosed);
  EXPECT_TRUE(closed->Word().empty());
}

TEST(GeneratorSettingsStore, OnlyChangedValuesGetANewTag) {
  const std::tm old = ParseTag("01-01-2020  00:00:00");
  AuxEntry entry = NewAuxEntry(kEntryFlagsHidden, old);
  // Length stays 16, so the size tag and number tag keep the old time. Upper case and one-of-each
  // are turned off, so the flags change to hide|lower|numbers and get a new tag.
  GeneratorOptions o;
  o.length = 16;  // unchanged size
  o.oneOfEach = false;
  o.upper = false;
  StoreAcceptedGeneratorOptions(o, entry);
  EXPECT_EQ(entry.size, 16);
  EXPECT_FALSE(TagIsNewer(entry.sizeTag, old));
  EXPECT_FALSE(TagIsNewer(entry.numberTag, old));
  EXPECT_EQ(entry.flags, kHideFlag | kGenLower | kGenNumbers);
  EXPECT_TRUE(TagIsNewer(entry.flagsTag, old));
  entry.number = 3;
  entry.numberTag = old;
  // A new length of 20 updates the size with a new tag, and also resets number from 3 to 0 with a
  // new tag.
  o.length = 20;
  StoreAcceptedGeneratorOptions(o, entry);
  EXPECT_EQ(entry.number, 0);
  EXPECT_TRUE(TagIsNewer(entry.numberTag, old));
  EXPECT_EQ(entry.size, 20);
  EXPECT_TRUE(TagIsNewer(entry.sizeTag, old));
}

}  // namespace
}  // namespace quorvel::test
