// The edit dialog ("Edit"): the list of names and the ways to add, change, delete and the options.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "DialogDriver.h"
#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/AddSystemFrm.h"
#include "gui/ChangeSysFrm.h"
#include "gui/EditFrm.h"
#include "gui/OptionsFrm.h"
#include "store/RemoteSettings.h"

namespace quorvel::test {
namespace {

class EditFrmTest : public GuiTest {
 protected:
  std::unique_ptr<EditFrm> Open() {
    auto dialog = std::make_unique<EditFrm>(state.ctx);
    ShowAndWait(*dialog);
    return dialog;
  }
  // Reads the combo's items in the order they are shown.
  static QStringList Names(const EditFrm& d) {
    QStringList names;
    auto* combo = FindControl<QComboBox>(&d, kIdEditNames);
    for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
    return names;
  }
  // setCurrentIndex alone does not emit activated, which Qt emits only for user picks, so it is
  // emitted by hand to make the dialog update Current() as a user choice would.
  static void Choose(EditFrm& d, int index) {
    auto* combo = FindControl<QComboBox>(&d, kIdEditNames);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
};

TEST_F(EditFrmTest, ListsLiveNamedSecretsWithArchivedOnesButNotTheHiddenRecord) {
  state.Add("alpha");
  state.Add("archived", kArchiveFlag);
  Put(state.table, RecordSpec{.name = "gone", .live = false});
  state.Add(kRemoteSettingsMarker, kArchiveFlag | (kRemoteSftp * 2));
  state.Add("zeta");
  auto d = Open();
  EXPECT_EQ(d->windowTitle(), "Edit");
  // Records are added as 1 alpha, 2 archived, 3 gone (not live), 4 marker, and 5 zeta. The dead
  // record and the settings-marker record are left out, so combo position 2 maps back to record 5.
  EXPECT_EQ(Names(*d), QStringList({"alpha", "archived", "zeta"}));
  EXPECT_EQ(FindControl<QComboBox>(d.get(), kIdEditNames)->currentIndex(), 0);
  EXPECT_EQ(d->Current(), 1);
  Choose(*d, 2);
  EXPECT_EQ(d->Current(), 5);
  SaveScreenshot(*d, "EditFrm");
}

TEST_F(EditFrmTest, AddOpensTheAddDialogAndTheNewNameIsListed) {
  state.Add("mail");
  auto d = Open();
  // Queued before the click, because the click blocks in the add dialog's exec() until this answer
  // closes it.
  WhenModal<AddSystemFrm>([](AddSystemFrm& add) {
    TypeOver(FindControl<QLineEdit>(&add, kIdAddName), "bank");
    ClickId(&add, kIdAddDone);
  });
  ClickId(d.get(), kIdEditAdd);
  // "bank" is listed before the earlier "mail", so the list is shown in alphabetical order. One
  // save follows the add.
  EXPECT_EQ(Names(*d), QStringList({"bank", "mail"}));
  EXPECT_EQ(state.saves, 1);
}

TEST_F(EditFrmTest, ChangeOpensTheSelectedSecret) {
  state.Add("alpha");
  state.Add("beta");
  auto d = Open();
  Choose(*d, 1);
  WhenModal<ChangeSysFrm>([](ChangeSysFrm& change) {
    EXPECT_EQ(FindControl<QLineEdit>(&change, kIdChangeName)->text(), "beta");
    TypeOver(FindControl<QLineEdit>(&change, kIdChangeName), "gamma");
    ClickId(&change, kIdChangeDone);
  });
  ClickId(d.get(), kIdEditChange);
  EXPECT_EQ(Names(*d), QStringList({"alpha", "gamma"}));
}

TEST_F(EditFrmTest, DeleteAsksFirstAndLeavesNothingSelected) {
  state.Add("alpha");
  state.Add("beta");
  auto d = Open();
  Choose(*d, 1);
  ClickId(d.get(), kIdEditDelete);  // answered No
  EXPECT_TRUE(messages.Saw("Are you sure that you want to delete \"beta\"?"));
  EXPECT_EQ(Names(*d).size(), 2);
  messages.Answer(true);
  // With the answer now Yes, the delete goes through: record 2 is no longer live, one save
  // happens, and Current() drops to 0, meaning nothing is selected.
  ClickId(d.get(), kIdEditDelete);
  EXPECT_EQ(Names(*d), QStringList({"alpha"}));
  EXPECT_FALSE(state.table.IsLive(2));
  EXPECT_EQ(state.saves, 1);
  EXPECT_EQ(d->Current(), 0);
  // Nothing is selected now: a second click deletes nothing.
  ClickId(d.get(), kIdEditDelete);
  EXPECT_TRUE(messages.Saw("Select a system name from the list."));
  // Record 1 is still live, which shows that the click with nothing selected only reported the
  // missing selection.
  EXPECT_TRUE(state.table.IsLive(1));
}

TEST_F(EditFrmTest, EmptyListReportsItForChangeAndDeleteAfterTheLastIsGone) {
  state.Add("only");
  auto d = Open();
  messages.Answer(true);
  ClickId(d.get(), kIdEditDelete);
  EXPECT_TRUE(Names(*d).isEmpty());
  ClickId(d.get(), kIdEditDelete);
  EXPECT_TRUE(messages.Saw("Your list is empty. There is nothing to delete."));
  ClickId(d.get(), kIdEditChange);
  EXPECT_TRUE(messages.Saw("Your list is empty. There is nothing to change."));
}

TEST_F(EditFrmTest, FullTableRefusesAdd) {
  // The table is filled with kMaxSystems empty records, so Add reports a full list instead of
  // opening the add dialog.
  ReserveTable(state.table, kMaxSystems + 1);
  for (int i = 0; i < kMaxSystems; ++i) AddEmptyRecord(state.table);
  auto d = Open();
  ClickId(d.get(), kIdEditAdd);
  EXPECT_TRUE(messages.Saw("Your System list is full."));
}

TEST_F(EditFrmTest, DoneSavesAndClosingDoesNot) {
  state.Add("alpha");
  auto d = Open();
  // Done ends with kResultOk and saves. Closing the window also ends with kResultOk but saves
  // nothing, so the count stays at 1.
  ClickId(d.get(), kIdEditDone);
  EXPECT_EQ(d->result(), kResultOk);
  EXPECT_EQ(state.saves, 1);
  auto closed = Open();
  closed->close();
  EXPECT_EQ(closed->result(), kResultOk);
  EXPECT_EQ(state.saves, 1);
}

TEST_F(EditFrmTest, OptionsEndingTheProgramEndsTheDialogWith32) {
  state.Add("alpha");
  // The merge hook returns kEndProgram. Pressing merge in the options dialog passes that result
  // up, so EditFrm ends with it instead of kResultOk.
  state.ctx.hooks.merge = [] { return kEndProgram; };
  auto d = Open();
  WhenModal<OptionsFrm>([](OptionsFrm& options) {
    Click(options.findChild<QPushButton*>(kOptionsMerge));
  });
  ClickId(d.get(), kIdEditOptions);
  EXPECT_EQ(d->result(), kEndProgram);
}

}  // namespace
}  // namespace quorvel::test
