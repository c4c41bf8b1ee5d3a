// The change-master-password dialog: the checks in their order, storing and saving, the caption
// while creating, and leaving.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GuiFixture.h"
#include "Screenshot.h"
#include "messages/Messages.h"
#include "gui/ControlId.h"
#include "gui/MasterPWFrm.h"

namespace quorvel {
namespace {

// Finds the two password fields and the OK button by control identifier.
class MasterPWFrmTest : public test::GuiTest {
 protected:
  QLineEdit* first(QWidget& d) { return FindControl<QLineEdit>(&d, kIdcNewPassword); }
  QLineEdit* second(QWidget& d) { return FindControl<QLineEdit>(&d, kIdcConfirmPassword); }
  QPushButton* done(QWidget& d) { return FindControl<QPushButton>(&d, kIdOk); }
};

// One refused entry: the two texts typed, the one message expected, and whether the dialog must
// clear each field.
struct EntryCase {
  QString first;
  QString second;
  const char* message;
  bool firstCleared;
  bool secondCleared;
};

// Each case opens a fresh dialog with its own recorder, so exactly one message is checked per
// case. The 255-character cases show that only the too-long field is cleared. The last case shows
// "QUIT" is refused even when both entries match.
TEST_F(MasterPWFrmTest, RefusedEntriesReportTheirMessageAndKeepTheDialogOpen) {
  const std::vector<EntryCase> cases = {
      {QString(255, 'a'), QString(255, 'a'),
       "The first password that you entered is too long.\nThe Master password must be less than 254 chartacters.",
       true, false},
      {"abc", QString(255, 'a'),
       "The second password that you entered is too long.\nThe Master password must be less than 254 chartacters.",
       false, true},
      {"", "abc", "The first password box is empty.\nThe Master password must be more than 0 chartacters.", false,
       false},
      {"abc", "", "The second password box is empty.\nThe Master password must be more than 0 chartacters.", false,
       false},
      {"abc", "abcd", "The passwords are not the same length.\nEnter two identical passwords.", false, false},
      {"abc", "abd", "The passwords are not the same.\nEnter two identical passwords.", false, false},
      {"QUIT", "QUIT", "\"QUIT\" is not a permitted Master Password.\nPlease use a different password.", false,
       false},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.message);
    test::MessageRecorder recorder;
    MasterPWFrm dialog(nullptr, state.ctx);
    dialog.show();
    QTest::keyClicks(first(dialog), c.first);
    QTest::keyClicks(second(dialog), c.second);
    QTest::mouseClick(done(dialog), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(recorder.messages().size(), 1u) << recorder.Transcript();
    EXPECT_EQ(recorder.messages()[0].text, c.message);
    // A field counts as empty if nothing was typed into it or if the dialog cleared it after the
    // refusal.
    EXPECT_EQ(first(dialog)->text().isEmpty(), c.first.isEmpty() || c.firstCleared);
    EXPECT_EQ(second(dialog)->text().isEmpty(), c.second.isEmpty() || c.secondCleared);
  }
  // No refused case stores a password or triggers a save.
  EXPECT_EQ(state.masterPassword, "master");
  EXPECT_EQ(state.saves, 0);
}

// 254 characters is accepted even though the refusal text says "less than 254"; 255 is the first
// refused length. Return in the second field acts as OK: the password is stored, saved once, and
// both fields are cleared.
TEST_F(MasterPWFrmTest, MatchingEntriesBecomeTheMasterPasswordAndTheDatabaseIsWritten) {
  MasterPWFrm dialog(nullptr, state.ctx);
  ASSERT_TRUE(test::ShowActive(dialog));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Master Password"));
  EXPECT_EQ(QApplication::focusWidget(), first(dialog));
  const QString longest(254, 'k');
  QTest::keyClicks(first(dialog), longest);
  QTest::keyClick(first(dialog), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), second(dialog));
  QTest::keyClicks(second(dialog), longest);
  test::SaveScreenshot(dialog, QStringLiteral("MasterPWFrm"));
  QTest::keyClick(second(dialog), Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), kResultOk);
  EXPECT_EQ(state.masterPassword, std::string(254, 'k'));
  EXPECT_EQ(state.saves, 1);
  EXPECT_TRUE(first(dialog)->text().isEmpty());
  EXPECT_TRUE(second(dialog)->text().isEmpty());
  EXPECT_TRUE(messages.messages().empty()) << messages.Transcript();
}

// The passwordUsable hook is consulted on top of the dialog's own checks. When it refuses, its
// message is the one seen, and nothing is stored or saved.
TEST_F(MasterPWFrmTest, PasswordTheFileCannotUseIsRefusedThroughTheHook) {
  state.ctx.hooks.passwordUsable = [](std::string_view pw) {
    if (pw.size() <= 150) return true;
    ReportMessage("too long for the digest");
    return false;
  };
  MasterPWFrm dialog(nullptr, state.ctx);
  dialog.show();
  QTest::keyClicks(first(dialog), QString(200, 'z'));
  QTest::keyClicks(second(dialog), QString(200, 'z'));
  QTest::mouseClick(done(dialog), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(messages.Saw("too long for the digest"));
  EXPECT_EQ(state.masterPassword, "master");
  EXPECT_EQ(state.saves, 0);
}

// Cancel ends with kGuiCancel, stores nothing and reports nothing.
TEST_F(MasterPWFrmTest, CancelLeavesThePasswordAlone) {
  MasterPWFrm dialog(nullptr, state.ctx);
  dialog.show();
  QTest::keyClicks(first(dialog), "newpass");
  QTest::mouseClick(FindControl<QPushButton>(&dialog, kIdCancel), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), kGuiCancel);
  EXPECT_EQ(state.masterPassword, "master");
  EXPECT_TRUE(messages.messages().empty());
}

// On first run with no master password, the dialog is titled for creating one. Escape asks whether
// to quit, and a "no" answer keeps it open. Closing after a "yes" answer ends with kEndProgram.
TEST_F(MasterPWFrmTest, CreatingShowsItsCaptionAndLeavingAsksToQuit) {
  state.settings.firstRun = true;
  state.masterPassword.clear();
  MasterPWFrm dialog(nullptr, state.ctx);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create a Master Password"));
  messages.Answer(false);
  QTest::keyClick(first(dialog), Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(messages.Saw("Do you wish to quit?"));
  messages.Answer(true);
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), kEndProgram);
}

}  // namespace
}  // namespace quorvel
