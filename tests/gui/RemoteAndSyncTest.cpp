// The "Remote Settings" dialog and the sync progress window.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "DialogDriver.h"
#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/GuiMessageSink.h"
#include "gui/RemoteSettingsFrm.h"
#include "gui/SyncConnectionFrm.h"
#include "messages/Messages.h"
#include "store/RemoteSettings.h"
#include "sync/cloudatcost/CloudAtCostBackend.h"

namespace quorvel::test {
namespace {

// Finds the dialog's controls by their ids.
class RemoteSettingsFrmTest : public GuiTest {
 protected:
  // setCurrentIndex alone does not emit activated, so the signal is sent by hand to reach any
  // handler that a user's pick would trigger.
  static void ChooseType(QWidget& d, int type) {
    auto* combo = FindControl<QComboBox>(&d, kIdRemoteType);
    combo->setCurrentIndex(type);
    emit combo->activated(type);
  }
  static QLineEdit* Field(QWidget& d, int id) { return FindControl<QLineEdit>(&d, id); }
};

// The combo's index must equal the stored type value. The password box masks its text until the
// view box is checked, and a second click masks it again.
TEST_F(RemoteSettingsFrmTest, OpensOnTheSettingsWithThePasswordHiddenUntilViewed) {
  state.remote.type = kRemoteSftp;
  state.remote.location = "sftp.example:2222/vault";
  state.remote.user = "me";
  state.remote.password = "pw";
  RemoteSettingsFrm d(state.ctx);
  ShowAndWait(d);
  EXPECT_EQ(d.windowTitle(), "Remote Settings");
  auto* type = FindControl<QComboBox>(&d, kIdRemoteType);
  QStringList names;
  for (int i = 0; i < type->count(); ++i) names << type->itemText(i);
  EXPECT_EQ(names, QStringList({"none", "Cloud at Cost", "Yahoo Small Biz", "Secure FTP (SFTP)",
                                "Windows Network Share"}));
  EXPECT_EQ(type->currentIndex(), kRemoteSftp);
  EXPECT_EQ(Field(d, kIdRemoteLocation)->text(), "sftp.example:2222/vault");
  EXPECT_EQ(Field(d, kIdRemoteUser)->text(), "me");
  EXPECT_EQ(Field(d, kIdRemotePassword)->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(FindControl<QCheckBox>(&d, kIdRemoteViewPassword)->isChecked());
  SaveScreenshot(d, "RemoteSettingsFrm");
  ClickId(&d, kIdRemoteViewPassword);
  EXPECT_EQ(Field(d, kIdRemotePassword)->echoMode(), QLineEdit::Normal);
  ClickId(&d, kIdRemoteViewPassword);
  EXPECT_EQ(Field(d, kIdRemotePassword)->echoMode(), QLineEdit::Password);
}

// On opening, the stored "stored" gives way to the members page for Cloud at Cost. Switching to
// FTP empties the field, and switching back fills it again.
TEST_F(RemoteSettingsFrmTest, TypeChoiceSetsOrEmptiesTheLocation) {
  state.remote.type = kRemoteCloudAtCost;
  state.remote.location = "stored";
  RemoteSettingsFrm d(state.ctx);
  ShowAndWait(d);
  EXPECT_EQ(Field(d, kIdRemoteLocation)->text(), kCloudAtCostMembersPage);
  ChooseType(d, kRemoteFtp);
  EXPECT_TRUE(Field(d, kIdRemoteLocation)->text().isEmpty());
  ChooseType(d, kRemoteCloudAtCost);
  EXPECT_EQ(Field(d, kIdRemoteLocation)->text(), kCloudAtCostMembersPage);
}

TEST_F(RemoteSettingsFrmTest, OkStoresTheSettingsInTheHiddenRecord) {
  // These are set to non-default values so the test can show that OK drops them.
  state.remote.parsed = 1;
  state.remote.parsedHost = "old";
  RemoteSettingsFrm d(state.ctx);
  ShowAndWait(d);
  ChooseType(d, kRemoteShare);
  TypeOver(Field(d, kIdRemoteLocation), "/mnt/share/vault");
  TypeOver(Field(d, kIdRemoteUser), "me");
  TypeOver(Field(d, kIdRemotePassword), "secret");
  ClickId(&d, kIdRemoteOk);
  EXPECT_EQ(d.result(), kResultChanged);
  EXPECT_EQ(state.remote.type, kRemoteShare);
  EXPECT_EQ(state.remote.location, "/mnt/share/vault");
  EXPECT_EQ(state.remote.password, "secret");
  // Saving resets the parsed fields, so a later step cannot reuse an old host.
  EXPECT_EQ(state.remote.parsed, 0);
  EXPECT_TRUE(state.remote.parsedHost.empty());
  // A found record has an index of 1 or more, and -1 means none (see the cancel test).
  const std::int32_t r = FindRemoteSettingsRecord(state.table);
  ASSERT_GE(r, 1);
  EXPECT_EQ(Text(state.table.SysLocation[r]), "/mnt/share/vault");
  // The flags hold the type doubled plus one, so a type value of 3 would be stored as 7.
  EXPECT_EQ(state.table.SystemFlags[r], kRemoteShare * 2 + 1);
  // After OK the password no longer stays in the dialog's field.
  EXPECT_TRUE(Field(d, kIdRemotePassword)->text().isEmpty());
}

// Cancel leaves the type at none and writes no record.
TEST_F(RemoteSettingsFrmTest, CancelKeepsTheSettings) {
  RemoteSettingsFrm d(state.ctx);
  ShowAndWait(d);
  ChooseType(d, kRemoteSftp);
  ClickId(&d, kIdRemoteCancel);
  EXPECT_EQ(d.result(), kGuiCancel);
  EXPECT_EQ(state.remote.type, kRemoteNone);
  EXPECT_EQ(FindRemoteSettingsRecord(state.table), -1);
}

class SyncConnectionFrmTest : public GuiTest {
 protected:
  // It starts true so the sync hook can show that opening the window cleared it.
  std::atomic<bool> killed{true};
  void SetUp() override { state.ctx.jobKilled = &killed; }
};

TEST_F(SyncConnectionFrmTest, CaptionFollowsTheRemoteType) {
  EXPECT_EQ(SyncCaption(kRemoteCloudAtCost), "Cloud at Cost Connection");
  EXPECT_EQ(SyncCaption(kRemoteFtp), "Sync with Yahoo Small Biz");
  EXPECT_EQ(SyncCaption(kRemoteSftp), "Secure FTP Connection");
  EXPECT_EQ(SyncCaption(kRemoteShare), "Sync with a Windows Network Share");
}

TEST_F(SyncConnectionFrmTest, RunsTheSyncOnceShownAndDrawsItsProgressLines) {
  state.remote.type = kRemoteSftp;
  GuiMessageSink boxes;  // progress lines take the GUI road into the window
  InstallMessageSink(&boxes);
  bool closeWasDisabled = false;
  SyncConnectionFrm* window = nullptr;
  state.ctx.hooks.sync = [&] {
    // Read inside the hook, while the sync runs, so the close button is seen as it is mid-sync.
    closeWasDisabled = !FindControl<QPushButton>(window, kIdSyncCloseWindow)->isEnabled();
    EXPECT_FALSE(killed.load());  // cleared when the window opened
    ReportProgress("Prompt for password of remote database file ...");
    ReportProgress("uploading %s", "PASSWD_1.txt");
    // The test expects "%&" with 1 to join this text to the previous line after a space and then
    // end that line.
    ReportProgress("done!%&", 1);
    ReportProgress("done! upload id: %s\n", "00000000000000000000000");
    return 0;
  };
  SyncConnectionFrm d(state.ctx);
  window = &d;
  EXPECT_EQ(d.windowTitle(), "Secure FTP Connection");
  ShowAndWait(d);
  // The close button is enabled again only once the hook has returned.
  ASSERT_TRUE(QTest::qWaitFor([&] { return FindControl<QPushButton>(&d, kIdSyncCloseWindow)->isEnabled(); }));
  // Puts the fixture's recording sink back before the checks, so later messages do not reach the
  // finished window.
  InstallMessageSink(&messages);
  EXPECT_TRUE(closeWasDisabled);
  EXPECT_EQ(d.Progress(),
            "Prompt for password of remote database file ...\nuploading PASSWD_1.txt done!\n"
            "done! upload id: 00000000000000000000000");
  SaveScreenshot(d, "SyncConnectionFrm");
  ClickId(&d, kIdSyncCloseWindow);
  // A normal close makes the close button's id the dialog's result.
  EXPECT_EQ(d.result(), kIdSyncCloseWindow);
  EXPECT_FALSE(killed.load());
}

// A close during the sync sets the kill flag. The window stays visible until the hook returns,
// then hides with the cancel result.
TEST_F(SyncConnectionFrmTest, ClosingDuringTheSyncStopsItAndTheWindowGoesAfterwards) {
  state.remote.type = kRemoteShare;
  SyncConnectionFrm* window = nullptr;
  bool stillShown = false;
  state.ctx.hooks.sync = [&] {
    window->close();
    stillShown = window->isVisible();
    // The hook ends with 1 only if the close set the flag.
    return killed.load() ? 1 : 0;
  };
  SyncConnectionFrm d(state.ctx);
  window = &d;
  d.show();  // the sync, and with it the window, may be over before it could be waited for
  ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }));
  EXPECT_TRUE(stillShown);
  EXPECT_TRUE(killed.load());
  EXPECT_EQ(d.result(), kIdSyncCancel);
}

}  // namespace
}  // namespace quorvel::test
