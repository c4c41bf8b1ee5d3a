// The "Add System" dialog: a new secret is stored and saved at once, or refused with its message.
#include <QLineEdit>

#include "DialogDriver.h"
#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/AddSystemFrm.h"

namespace quorvel::test {
namespace {

class AddSystemFrmTest : public GuiTest {
 protected:
  // Each call builds a new dialog, so every case starts with empty fields and no earlier result.
  std::unique_ptr<AddSystemFrm> Open() {
    auto dialog = std::make_unique<AddSystemFrm>(state.ctx);
    ShowAndWait(*dialog);
    return dialog;
  }
  // TypeOver replaces each field's contents, so leftover text from an earlier fill never joins the
  // new value.
  void Fill(AddSystemFrm& d, const QString& name, const QString& location, const QString& user,
            const QString& password) {
    TypeOver(FindControl<QLineEdit>(&d, kIdAddName), name);
    TypeOver(FindControl<QLineEdit>(&d, kIdAddLocation), location);
    TypeOver(FindControl<QLineEdit>(&d, kIdAddUser), user);
    TypeOver(FindControl<QLineEdit>(&d, kIdAddPassword), password);
  }
};

// The table is indexed from 1 in these checks: "alpha" lands at 1 ahead of "zeta" because names
// are kept sorted.
TEST_F(AddSystemFrmTest, DoneAddsTheSecretSavesAndClearsTheFields) {
  state.Add("zeta");
  auto d = Open();
  EXPECT_EQ(d->windowTitle(), "Add System");
  Fill(*d, "alpha", "https://a.example", "me", "s3cret");
  SaveScreenshot(*d, "AddSystemFrm");
  ClickId(d.get(), kIdAddDone);
  EXPECT_EQ(d->result(), kResultOk);
  EXPECT_FALSE(d->isVisible());
  ASSERT_EQ(state.table.count, 2);
  EXPECT_EQ(Text(state.table.SysName[1]), "alpha");  // sorted in front of "zeta"
  EXPECT_EQ(Text(state.table.SysLocation[1]), "https://a.example");
  EXPECT_EQ(Text(state.table.SysUN[1]), "me");
  EXPECT_EQ(Text(state.table.SysPW[1]), "s3cret");
  // Done stores and saves in one step: exactly one save, no message, and every field emptied for
  // the next entry.
  EXPECT_EQ(state.saves, 1);
  for (int id : {kIdAddName, kIdAddLocation, kIdAddUser, kIdAddPassword}) {
    EXPECT_TRUE(FindControl<QLineEdit>(d.get(), id)->text().isEmpty()) << id;
  }
  EXPECT_TRUE(messages.messages().empty()) << messages.Transcript();
}

// Each case must raise exactly one message, keep the dialog open and add nothing. "TAKEN" shows
// that the uniqueness check ignores case.
TEST_F(AddSystemFrmTest, RefusedInputKeepsTheDialogOpenWithItsMessage) {
  state.Add("taken");
  struct Case {
    QString name;
    QString password;
    std::string message;
  };
  const Case cases[] = {
      {"", "pw", "You must enter a System Name"},
      {"taken", "pw", "You must specify a unique System Name"},
      {"TAKEN", "pw", "You must specify a unique System Name"},
      {QString(255, 'n'), "pw", "The System Name that you entered is too long.\nIt must be less than 254 characters."},
      {"fresh", QString(255, 'p'), "The Password that you entered is too long.\nIt must be less than 254 characters."},
  };
  for (const Case& c : cases) {
    MessageRecorder recorder;
    auto d = Open();
    Fill(*d, c.name, "", "", c.password);
    ClickId(d.get(), kIdAddDone);
    EXPECT_TRUE(d->isVisible()) << c.message;
    ASSERT_EQ(recorder.messages().size(), 1u) << recorder.Transcript();
    EXPECT_EQ(recorder.messages()[0].text, c.message);
  }
  // After all refusals the table still holds only "taken" and nothing was saved.
  EXPECT_EQ(state.table.count, 1);
  EXPECT_EQ(state.saves, 0);
}

TEST_F(AddSystemFrmTest, NameOfTheMaximumLengthIsTakenAndCancelAddsNothing) {
  auto d = Open();
  // A 254-character name is accepted while 255 is refused above, so 254 is the largest length
  // taken.
  Fill(*d, QString(254, 'n'), "", "", "");
  ClickId(d.get(), kIdAddDone);
  EXPECT_EQ(state.table.count, 1);
  auto cancelled = Open();
  Fill(*cancelled, "other", "", "", "");
  // Cancel returns kGuiCancel, adds nothing and empties the fields it was given.
  ClickId(cancelled.get(), kIdAddCancel);
  EXPECT_EQ(cancelled->result(), kGuiCancel);
  EXPECT_EQ(state.table.count, 1);
  EXPECT_TRUE(FindControl<QLineEdit>(cancelled.get(), kIdAddName)->text().isEmpty());
}

}  // namespace
}  // namespace quorvel::test
