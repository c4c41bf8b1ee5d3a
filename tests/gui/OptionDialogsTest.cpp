// The options dialog and the global and database file options.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "DialogDriver.h"
#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/AboutFrm.h"
#include "gui/CappedSpinBox.h"
#include "gui/ManageFileOptionFrm.h"
#include "gui/ManageGlobalOptionFrm.h"
#include "gui/OptionsFrm.h"
#include "gui/RemoteSettingsFrm.h"
#include "gui/SyncConnectionFrm.h"

namespace quorvel::test {
namespace {

// Open shows the options dialog and waits with ShowAndWait before returning it. Button finds its
// buttons by object name.
class OptionsFrmTest : public GuiTest {
 protected:
  std::unique_ptr<OptionsFrm> Open() {
    auto dialog = std::make_unique<OptionsFrm>(state.ctx);
    ShowAndWait(*dialog);
    return dialog;
  }
  static QPushButton* Button(const QWidget& d, const char* name) { return d.findChild<QPushButton*>(name); }
};

// With no remote type, Sync and Restore are disabled. Nested WhenModal actions drive the global
// options dialog and, inside it, the remote settings dialog. Choosing kRemoteSftp there enables
// Sync after the global dialog is left.
TEST_F(OptionsFrmTest, SyncIsOfferedOnlyWithARemoteTypeAndRestoreNever) {
  auto d = Open();
  EXPECT_EQ(d->windowTitle(), "Options");
  EXPECT_FALSE(Button(*d, kOptionsSync)->isEnabled());
  EXPECT_FALSE(Button(*d, kOptionsRestore)->isEnabled());
  SaveScreenshot(*d, "OptionsFrm");
  // Choosing a remote type in the global options turns the sync on.
  WhenModal<ManageGlobalOptionFrm>([](ManageGlobalOptionFrm& global) {
    // Armed inside the global dialog's action, so it runs when the server button opens the remote
    // dialog from there.
    WhenModal<RemoteSettingsFrm>([](RemoteSettingsFrm& remote) {
      auto* type = FindControl<QComboBox>(&remote, kIdRemoteType);
      type->setCurrentIndex(kRemoteSftp);
      // setCurrentIndex does not emit activated, so it is emitted by hand as a user pick would.
      emit type->activated(kRemoteSftp);
      ClickId(&remote, kIdRemoteOk);
    });
    ClickId(&global, kIdGlobalServer);
    // Cancelling the global dialog does not undo the remote choice. It has already been saved,
    // which is why saves is 1.
    ClickId(&global, kIdGlobalCancel);
  });
  Click(Button(*d, kOptionsGlobal));
  EXPECT_TRUE(Button(*d, kOptionsSync)->isEnabled());
  EXPECT_EQ(state.saves, 1);  // the remote settings live in the database
}

TEST_F(OptionsFrmTest, MergeAndWriteGoThroughTheirHooks) {
  int merges = 0;
  int writes = 0;
  // Each comma expression counts the call, then returns kResultOk.
  state.ctx.hooks.merge = [&] { return ++merges, kResultOk; };
  state.ctx.hooks.writeFile = [&] { return ++writes, kResultOk; };
  auto d = Open();
  Click(Button(*d, kOptionsMerge));
  Click(Button(*d, kOptionsWrite));
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(writes, 1);
  // Merge and Write leave the options dialog open; only Done ends it.
  EXPECT_TRUE(d->isVisible());
  ClickId(d.get(), kIdOptionsDone);
  EXPECT_EQ(d->result(), kResultOk);
}

TEST_F(OptionsFrmTest, AboutShowsTheAboutBox) {
  auto d = Open();
  WhenModal<AboutFrm>([](AboutFrm& about) { about.accept(); });
  Click(Button(*d, kOptionsAbout));
}

// Sync runs the sync hook inside SyncConnectionFrm. The test waits until the job has finished and
// the hook has run once, then closes the window. By the time Sync returns, the shared stop flag
// that close set has been cleared again.
TEST_F(OptionsFrmTest, SyncRunsInItsWindowAndClearsTheStopFlagAfterwards) {
  std::atomic<bool> killed{false};
  state.ctx.jobKilled = &killed;
  state.remote.type = kRemoteShare;
  int syncs = 0;
  state.ctx.hooks.sync = [&] { return ++syncs, 0; };
  auto d = Open();
  WhenModal<SyncConnectionFrm>([&](SyncConnectionFrm& window) {
    EXPECT_EQ(window.windowTitle(), "Sync with a Windows Network Share");
    // qWaitFor keeps the event loop running until the condition holds or it times out, so the job
    // can finish while the modal window is up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Running() && syncs == 1; }));
    window.close();  // the user's close sets the stop flag
    EXPECT_TRUE(killed.load());
  });
  Click(Button(*d, kOptionsSync));
  EXPECT_EQ(syncs, 1);
  EXPECT_FALSE(killed.load());
}

class GlobalOptionsTest : public GuiTest {};

// Numbers typed above 10000 are reported and cut to 10000, and OK stores the cut values with
// kResultChanged. The disabled encryption and checksum combos are stored as 0.
TEST_F(GlobalOptionsTest, OkStoresTheNumbersAndTypedValuesAboveTheLimitAreCut) {
  state.settings.local.NumberOfFilesToKeep = 20;
  state.settings.local.MinAgeDifference = 0;
  ManageGlobalOptionFrm d(state.ctx);
  ShowAndWait(d);
  EXPECT_EQ(d.windowTitle(), "Manage Global Options");
  EXPECT_FALSE(FindControl<QComboBox>(&d, kIdGlobalEncryption)->isEnabled());
  EXPECT_FALSE(FindControl<QComboBox>(&d, kIdGlobalChecksum)->isEnabled());
  EXPECT_EQ(FindControl<QComboBox>(&d, kIdGlobalChecksum)->currentText(), "Ignore Checksum");
  EXPECT_EQ(FindControl<QLineEdit>(&d, kIdGlobalBackups)->text(), "20");
  EXPECT_EQ(FindControl<QLineEdit>(&d, kIdGlobalAge)->text(), "0");
  SaveScreenshot(d, "ManageGlobalOptionFrm");
  TypeNumber(FindControl<CappedSpinBox>(&d, kIdGlobalBackupsArrows), 20000);
  EXPECT_TRUE(messages.Saw("Too many backup files specified...\nThe maximum allowed is 10000."));
  TypeNumber(FindControl<CappedSpinBox>(&d, kIdGlobalAgeArrows), 10001);
  EXPECT_TRUE(messages.Saw("The maximum backup age specified is too large...\nThe maximum allowed is 10000."));
  ClickId(&d, kIdGlobalOk);
  EXPECT_EQ(d.result(), kResultChanged);
  EXPECT_EQ(state.settings.local.NumberOfFilesToKeep, 10000);
  EXPECT_EQ(state.settings.local.MinAgeDifference, 10000);
  EXPECT_EQ(state.settings.local.ChecksumType, 0);
  EXPECT_EQ(state.settings.local.SettingsEncryptOption, 0);
}

// Cancel returns kResultOk rather than a cancel code, and the backup count keeps its default.
TEST_F(GlobalOptionsTest, CancelChangesNothing) {
  ManageGlobalOptionFrm d(state.ctx);
  ShowAndWait(d);
  TypeNumber(FindControl<CappedSpinBox>(&d, kIdGlobalBackupsArrows), 5);
  ClickId(&d, kIdGlobalCancel);
  EXPECT_EQ(d.result(), kResultOk);
  EXPECT_EQ(state.settings.local.NumberOfFilesToKeep, kDefaultFilesToKeep);
}

class FileOptionsTest : public GuiTest {
 protected:
  // The suggestion hook always returns 12, so Suggest and Automatic produce a known value.
  void SetUp() override { state.ctx.hooks.suggestedHashCycles = [] { return 12; }; }
  // Picks a combo entry by its visible text and emits activated as a user would. A text not in the
  // combo fails the test.
  static void Choose(QWidget& d, int id, const QString& text) {
    auto* combo = FindControl<QComboBox>(&d, id);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
};

// Each row picks a format and an encryption by text. Starting from setting 7, OK must store the
// setting in the row.
TEST_F(FileOptionsTest, FormatAndEncryptionChoicesMapToWhatIsWritten) {
  struct Case {
    const char* format;
    const char* encryption;
    int setting;  // what the writer is told
  };
  const Case cases[] = {
      {"Version 1 with date tags", "Enhanced (default)", 0},  // format 16, encryption 3
      {"Clear text (no date tags)", "Standard", 1},            // format 0, encryption 2
      {"Clear text plus date tags", "Standard", 2},            // format 6
      {"Clear text plus date tags", "Default (recomended)", 0},
      {"Default (recomended)", "Standard", 0},
  };
  for (const Case& c : cases) {
    // Reset for every case so the stored value can only come from this dialog's choices.
    state.dbOptions.fileFormatSetting = 7;
    ManageFileOptionFrm d(state.ctx);
    ShowAndWait(d);
    Choose(d, kIdFileFormat, c.format);
    Choose(d, kIdFileEncryption, c.encryption);
    ClickId(&d, kIdFileOk);
    EXPECT_EQ(d.result(), kResultChanged);
    EXPECT_EQ(state.dbOptions.fileFormatSetting, c.setting) << c.format << " / " << c.encryption;
  }
}

// Setting 2 opens as clear text plus date tags with standard encryption. The numbers fill their
// fields, and Automatic reserve shows unchecked. The header Yes radio and Character Sets are
// disabled.
TEST_F(FileOptionsTest, OpensOnTheCurrentSettings) {
  state.dbOptions.fileFormatSetting = 2;  // format 6, standard encryption
  state.dbOptions.hashCycles = 5;
  state.dbOptions.vectorSize = 300;
  state.dbOptions.autoReserve = false;
  ManageFileOptionFrm d(state.ctx);
  ShowAndWait(d);
  EXPECT_EQ(d.windowTitle(), "Manage Database File Options");
  EXPECT_EQ(FindControl<QComboBox>(&d, kIdFileFormat)->currentText(), "Clear text plus date tags");
  EXPECT_EQ(FindControl<QComboBox>(&d, kIdFileEncryption)->currentText(), "Standard");
  EXPECT_EQ(FindControl<QLineEdit>(&d, kIdFileCycles)->text(), "5");
  EXPECT_TRUE(FindControl<CappedSpinBox>(&d, kIdFileCyclesArrows)->isEnabled());
  EXPECT_EQ(FindControl<QLineEdit>(&d, kIdFileReserve)->text(), "300");
  EXPECT_FALSE(FindControl<QCheckBox>(&d, kIdFileReserveAuto)->isChecked());
  EXPECT_FALSE(FindControl<QRadioButton>(&d, kIdFileHeaderYes)->isEnabled());
  EXPECT_FALSE(FindControl<QPushButton>(&d, kIdFileCharacterSets)->isEnabled());
  SaveScreenshot(d, "ManageFileOptionFrm");
}

// Cycles above 31 and reserve above 10000 are reported and cut. Suggest fills in 12, and checking
// Automatic fills 12 again and disables the cycles box. OK then stores 12 with autoHashCycles on
// and the cut reserve of 10000.
TEST_F(FileOptionsTest, CyclesAndReserveAreCappedAndAutomaticTakesTheSuggestion) {
  ManageFileOptionFrm d(state.ctx);
  ShowAndWait(d);
  auto* cycles = FindControl<CappedSpinBox>(&d, kIdFileCyclesArrows);
  TypeNumber(cycles, 40);
  EXPECT_TRUE(messages.Saw("Too many cycles specified for hash (see help)...\nThe maximum allowed is 31."));
  EXPECT_EQ(cycles->value(), 31);
  TypeNumber(FindControl<CappedSpinBox>(&d, kIdFileReserveArrows), 20000);
  EXPECT_TRUE(messages.Saw(
      "The maximum vector length specified is too large (see help)...\nThe maximum allowed is 10000."));
  ClickId(&d, kIdFileSuggest);
  EXPECT_EQ(cycles->value(), 12);
  TypeNumber(cycles, 3);
  ClickId(&d, kIdFileCyclesAuto);
  EXPECT_EQ(cycles->value(), 12);
  EXPECT_FALSE(cycles->isEnabled());
  Click(FindControl<QCheckBox>(&d, kIdFileReserveAuto));  // automatic off: the field counts
  ClickId(&d, kIdFileOk);
  EXPECT_EQ(state.dbOptions.hashCycles, 12);
  EXPECT_TRUE(state.dbOptions.autoHashCycles);
  EXPECT_FALSE(state.dbOptions.autoReserve);
  EXPECT_EQ(state.dbOptions.vectorSize, 10000);
}

// Cancel returns kResultOk and leaves hashCycles at 1, the value this fresh state starts with.
TEST_F(FileOptionsTest, CancelChangesNothing) {
  ManageFileOptionFrm d(state.ctx);
  ShowAndWait(d);
  TypeNumber(FindControl<CappedSpinBox>(&d, kIdFileCyclesArrows), 9);
  ClickId(&d, kIdFileCancel);
  EXPECT_EQ(d.result(), kResultOk);
  EXPECT_EQ(state.dbOptions.hashCycles, 1);
}

}  // namespace
}  // namespace quorvel::test
