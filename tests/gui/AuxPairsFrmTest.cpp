// The "Additional Passwords (pairs)" dialog.
#include "DialogDriver.h"
#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/AuxPairsFrm.h"
#include "gui/CappedSpinBox.h"

namespace quorvel::test {
namespace {

using AuxPairsFrmTest = GuiTest;

// The exact question asked when the count goes down; it includes the secret's name passed to the
// dialog ("mail").
constexpr const char* kReduceQuestion =
    "The number of auxiliary password items that you have selected is less than the number that was previously "
    "specified for mail. If you reduce the number of passwords, all data presently stored in the deleted passwords "
    "will be permanently lost. Are you sure that you wish to reduce the number of auxiliary passwords?";

TEST_F(AuxPairsFrmTest, TypingMoreThanFiveIsCutToFiveAndAccepted) {
  AuxPairsFrm d("mail", 1);
  ShowAndWait(d);
  EXPECT_EQ(d.windowTitle(), "Additional Passwords (pairs)");
  auto* count = FindControl<CappedSpinBox>(&d, kIdAuxPairsArrows);
  EXPECT_EQ(count->value(), 1);
  // The count's text field is the spin box's own edit, so typing into either reaches the same
  // value.
  EXPECT_EQ(FindControl<QLineEdit>(&d, kIdAuxPairsCount), count->Edit());
  SaveScreenshot(d, "AuxPairsFrm");
  // Typing 6 is cut to 5 right away and shows the limit message, before Accept is pressed.
  TypeNumber(count, 6);
  EXPECT_TRUE(messages.Saw("Too many Auxilary Passwords...\nThe maximum allowed is 5."));
  EXPECT_EQ(count->value(), 5);
  ClickId(&d, kIdAuxPairsAccept);
  EXPECT_EQ(d.result(), kAuxPairsAccepted);
  EXPECT_EQ(d.Pairs(), 5);
}

TEST_F(AuxPairsFrmTest, FewerPairsAreTakenOnlyAfterYes) {
  for (bool yes : {false, true}) {
    // The recorder answers the single question with yes or no; No keeps the earlier 3 pairs and
    // Yes takes 1.
    MessageRecorder recorder({yes});
    AuxPairsFrm d("mail", 3);
    ShowAndWait(d);
    TypeNumber(FindControl<CappedSpinBox>(&d, kIdAuxPairsArrows), 1);
    ClickId(&d, kIdAuxPairsAccept);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, kReduceQuestion);
    EXPECT_EQ(d.Pairs(), yes ? 1 : 3);
  }
}

TEST_F(AuxPairsFrmTest, CancelKeepsTheNumber) {
  AuxPairsFrm d("mail", 2);
  ShowAndWait(d);
  // The value is stepped away from 2, so Cancel must actively restore it rather than just leave it
  // unchanged.
  FindControl<CappedSpinBox>(&d, kIdAuxPairsArrows)->stepBy(1);
  ClickId(&d, kIdAuxPairsCancel);
  EXPECT_EQ(d.result(), kAuxPairsCancelled);
  EXPECT_EQ(d.Pairs(), 2);
}

}  // namespace
}  // namespace quorvel::test
