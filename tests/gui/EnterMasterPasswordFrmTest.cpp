// "Input Master Password": the entry checks, quitting, help on F1.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GuiFixture.h"
#include "Screenshot.h"
#include "messages/Messages.h"
#include "gui/ControlId.h"
#include "gui/EnterMasterPasswordFrm.h"

namespace quorvel {
namespace {

class EnterMasterPasswordFrmTest : public test::GuiTest {
 protected:
  int helpShown = 0;
  // The dialog has no parent. Its help callback only counts its calls, which the F1 test reads.
  EnterMasterPasswordFrm dialog{nullptr, [this] { ++helpShown; }};
  QLineEdit* edit() { return FindControl<QLineEdit>(&dialog, kIdcMasterPasswordEntry); }
  QPushButton* ok() { return FindControl<QPushButton>(&dialog, kIdOk); }
  QPushButton* cancel() { return FindControl<QPushButton>(&dialog, kIdCancel); }
};

TEST_F(EnterMasterPasswordFrmTest, TypedPasswordIsTakenOnOkAndTheFieldIsEmptied) {
  dialog.show();
  ASSERT_NE(edit(), nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Input Master Password"));
  EXPECT_EQ(edit()->echoMode(), QLineEdit::Password);
  QTest::keyClicks(edit(), "s3cret word");
  test::SaveScreenshot(dialog, QStringLiteral("EnterMasterPasswordFrm"));
  // Return in the field acts as OK: the dialog hides with kResultOk, and no message is shown.
  QTest::keyClick(edit(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), kResultOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.TakePassword(), "s3cret word");
  // TakePassword hands over the text, and the entry field is emptied.
  EXPECT_TRUE(edit()->text().isEmpty());
  EXPECT_TRUE(messages.messages().empty()) << messages.Transcript();
}

TEST_F(EnterMasterPasswordFrmTest, EmptyAndOverlongEntriesAreRefusedAndTheDialogStays) {
  dialog.show();
  QTest::mouseClick(ok(), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_TRUE(messages.Saw("You must enter a password!\nPlease try again."));

  // Boundary: 255 characters are refused with a message, the field is cleared, and the dialog
  // stays. Exactly 254 characters are accepted whole.
  edit()->setText(QString(255, QChar('x')));
  QTest::mouseClick(ok(), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(messages.Saw("Entered password is too long!\nPlease enter 254 characters or less."));
  EXPECT_TRUE(edit()->text().isEmpty());

  edit()->setText(QString(254, QChar('x')));
  QTest::mouseClick(ok(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.TakePassword().size(), 254u);
}

TEST_F(EnterMasterPasswordFrmTest, CancelAsksWhetherToQuitAndNoKeepsTheDialogOpen) {
  dialog.show();
  // No to the quit question keeps the dialog open after exactly one message. Escape then asks
  // again, and Yes ends the dialog with kEndProgram.
  messages.Answer(false);
  QTest::mouseClick(cancel(), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, "Do you wish to quit?");
  EXPECT_EQ(messages.messages()[0].caption, "Select Yes or No");

  messages.Answer(true);
  QTest::keyClick(edit(), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), kEndProgram);
}

TEST_F(EnterMasterPasswordFrmTest, F1OpensHelp) {
  // The window must be active so that the F1 key event reaches the dialog's help handling.
  ASSERT_TRUE(test::ShowActive(dialog));
  QTest::keyClick(edit(), Qt::Key_F1);
  EXPECT_EQ(helpShown, 1);
}

}  // namespace
}  // namespace quorvel
