// The display dialog ("System Data").
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "DialogDriver.h"
#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/AuxRowIds.h"
#include "gui/DisplayDialog.h"
#include "store/TagTime.h"

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// Each test builds its own record with PutMail and opens the dialog on the index it returns,
// through the fixture's state, clock and message hooks.
class DisplayDialogTest : public GuiTest {
 protected:
  // The record has two auxiliary values, and the tests expect the first shown plain and the second
  // masked. Its date string is later compared verbatim with the UTC label.
  std::int32_t PutMail() {
    return Put(state.table, RecordSpec{.name = "mail",
                                       .date = "03-04-2024  05:06:07",
                                       .location = "https://mail.example",
                                       .user = "me@example",
                                       .password = "hunter2",
                                       .aux = {"1234", "pin-secret"}});
  }
  // Shows the dialog without exec, so the test keeps running while it is up. The unique_ptr keeps
  // the object alive after it hides, so fields can still be read after Done or the timeout.
  std::unique_ptr<DisplayDialog> Open(std::int32_t r) {
    auto dialog = std::make_unique<DisplayDialog>(state.ctx, r);
    ShowAndWait(*dialog);
    return dialog;
  }
  static QLineEdit* Field(const QWidget& d, int id) { return FindControl<QLineEdit>(&d, id); }
};

TEST_F(DisplayDialogTest, ShowsTheSecretWithHiddenValuesMaskedUntilAsked) {
  auto d = Open(PutMail());
  EXPECT_EQ(d->windowTitle(), "System Data");
  EXPECT_EQ(Field(*d, kIdShowName)->text(), "mail");
  EXPECT_EQ(Field(*d, kIdShowLocation)->text(), "https://mail.example");
  EXPECT_EQ(Field(*d, kIdShowUser)->text(), "me@example");
  EXPECT_EQ(Field(*d, kIdShowPassword)->text(), "hunter2");
  EXPECT_EQ(Field(*d, AuxValueId(0))->text(), "1234");
  EXPECT_EQ(Field(*d, AuxValueId(1))->text(), "pin-secret");
  for (int id : {kIdShowName, kIdShowLocation, kIdShowUser, kIdShowPassword}) {
    EXPECT_TRUE(Field(*d, id)->isReadOnly()) << id;
  }
  // Labels of the auxiliary rows are the entries' names.
  auto* auxLabel = qobject_cast<QLabel*>(d->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively));
  // Only proves that the dialog has at least one label before all the label texts are gathered
  // below.
  ASSERT_NE(auxLabel, nullptr);
  QStringList labels;
  for (QLabel* l : d->findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains("Extra 1"));
  EXPECT_TRUE(labels.contains("Password"));
  EXPECT_TRUE(labels.contains("time saved  (UTC):"));
  EXPECT_EQ(FindControl<QLabel>(d.get(), kIdShowTimeUtc)->text(), "03-04-2024  05:06:07");
  // Compared with DisplayTag of the same stored string rather than a fixed text, so the check
  // holds in any local time zone.
  EXPECT_EQ(FindControl<QLabel>(d.get(), kIdShowTimeLocal)->text().toStdString(),
            DisplayTag("03-04-2024  05:06:07"));

  auto echo = [&](int id) { return Field(*d, id)->echoMode(); };
  EXPECT_EQ(echo(kIdShowUser), QLineEdit::Normal);
  EXPECT_EQ(echo(kIdShowPassword), QLineEdit::Password);
  EXPECT_EQ(echo(AuxValueId(0)), QLineEdit::Normal);
  EXPECT_EQ(echo(AuxValueId(1)), QLineEdit::Password);
  SaveScreenshot(*d, "DisplayDialog");
  // The show-passwords control toggles: the first click unmasks the password and the hidden
  // auxiliary value, and the second click masks them again. Plain fields stay Normal.
  ClickId(d.get(), kIdShowPasswords);
  EXPECT_EQ(echo(kIdShowPassword), QLineEdit::Normal);
  EXPECT_EQ(echo(AuxValueId(1)), QLineEdit::Normal);
  SaveScreenshot(*d, "DisplayDialogShown");
  ClickId(d.get(), kIdShowPasswords);
  EXPECT_EQ(echo(kIdShowPassword), QLineEdit::Password);
  EXPECT_EQ(echo(AuxValueId(1)), QLineEdit::Password);
  ClickId(d.get(), kIdShowDone);
  EXPECT_FALSE(d->isVisible());
  // After Done the dialog is hidden, and its password field has been emptied, not just concealed.
  EXPECT_TRUE(Field(*d, kIdShowPassword)->text().isEmpty());
}

TEST_F(DisplayDialogTest, ClosesItselfTwoMinutesAfterOpening) {
  auto d = Open(PutMail());
  // At 119 s of manual clock the dialog is still up, and the 120th second closes it. It also
  // empties the password and leaves no timer running.
  state.clock.Advance(119s);
  EXPECT_TRUE(d->isVisible());
  state.clock.Advance(1s);
  EXPECT_FALSE(d->isVisible());
  EXPECT_TRUE(Field(*d, kIdShowPassword)->text().isEmpty());
  EXPECT_EQ(state.clock.ActiveTimers(), 0u);
}

TEST_F(DisplayDialogTest, AFocusedValueGoesToTheClipboardButNotTheName) {
  auto d = Open(PutMail());
  QGuiApplication::clipboard()->setText("before");
  // Focusing the name copies nothing, so the clipboard still holds "before". Focusing the password
  // or a hidden auxiliary value copies it, and 20 s of manual clock later the clipboard is empty.
  Field(*d, kIdShowName)->setFocus();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  Field(*d, kIdShowPassword)->setFocus();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "hunter2");
  Field(*d, AuxValueId(1))->setFocus();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "pin-secret");
  state.clock.Advance(20s);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(DisplayDialogTest, ASecretWithoutDateOrListShowsTheDefaults) {
  const std::int32_t r = PutMail();
  // Resetting both optional parts of the record gives "(no time tag)" labels, default echo modes,
  // and no auxiliary row at all, so AuxValueId(0) finds no control.
  state.table.SysPWdat[r].reset();
  state.table.ExData[r].reset();
  auto d = Open(r);
  EXPECT_EQ(FindControl<QLabel>(d.get(), kIdShowTimeUtc)->text(), "(no time tag)");
  EXPECT_EQ(FindControl<QLabel>(d.get(), kIdShowTimeLocal)->text(), "(no time tag)");
  EXPECT_EQ(Field(*d, kIdShowUser)->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(Field(*d, kIdShowPassword)->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Field(*d, AuxValueId(0)), nullptr);
}

}  // namespace
}  // namespace quorvel::test
