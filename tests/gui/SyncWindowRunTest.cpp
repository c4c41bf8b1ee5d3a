// The real sync in its progress window, reached from the options dialog: a first sync to a folder
// remote shows the driver's progress lines and leaves the first remote copy behind.
#include <QPushButton>
#include <filesystem>

#include "DialogDriver.h"
#include "GuiFixture.h"
#include "Screenshot.h"
#include "gui/GuiMessageSink.h"
#include "gui/OptionsFrm.h"
#include "gui/SyncConnectionFrm.h"
#include "support/TempDir.h"
#include "sync/SyncFixture.h"

namespace quorvel::test {
namespace {

// Messages are recorded (notices answered OK, questions No); progress lines take the window's road.
class ProgressIntoWindow final : public MessageSink {
 public:
  ProgressIntoWindow() { InstallMessageSink(this); }
  ~ProgressIntoWindow() override { InstallMessageSink(nullptr); }
  int Show(const std::string& text, std::uint32_t style, const char*) override {
    shown.push_back(text);
    return IsQuestionStyle(style) ? kIdNo : kIdOk;
  }
  int Progress(const std::string& text, int layoutFlag) override { return boxes_.Progress(text, layoutFlag); }
  std::vector<std::string> shown;

 private:
  GuiMessageSink boxes_;
};

TEST(SyncWindowRun, FirstSyncToAFolderRemoteShowsTheDriversProgress) {
  ScopedReporterMode guiMode(ReporterMode::Gui);
  TempDir dir;
  const std::string remoteFolder = dir.str() + "/remote";
  std::filesystem::create_directories(remoteFolder);
  SyncClient a(dir.str() + "/A", "alpha secret", RemoteSpec{kRemoteShare, remoteFolder, "", ""});
  a.Put("mail", "me", "hunter2", "01-02-2024  03:04:05");

  ManualGuiClock clock;
  std::string fileTime;
  GuiContext ctx{.table = a.table,
                 .remote = a.remote,
                 .dbOptions = a.options,
                 .settings = a.settings,
                 .masterPassword = a.masterPassword,
                 .fileTimeText = fileTime,
                 .clock = clock};
  ctx.jobKilled = &a.state.JobKilled;
  QString progress;
  ctx.hooks.sync = [&a, &progress] {
    a.typed = {"alpha secret"};  // the remote copy's password prompt
    const int rc = SyncRemote(a.sync);
    // Once the sync is over the user reads the window and closes it.
    auto* window = qobject_cast<SyncConnectionFrm*>(QApplication::activeModalWidget());
    EXPECT_NE(window, nullptr);
    if (window != nullptr) {
      QTimer::singleShot(0, window, [window, &progress] {
        progress = window->Progress();
        SaveScreenshot(*window, "SyncConnectionFrmShare");
        Click(FindControl<QPushButton>(window, kIdSyncCloseWindow));
      });
    }
    return rc;
  };
  ProgressIntoWindow sink;
  OptionsFrm options(ctx);
  ShowAndWait(options);
  Click(options.findChild<QPushButton*>(kOptionsSync));

  EXPECT_TRUE(progress.contains("Remote data merged into local database ...")) << progress.toStdString();
  EXPECT_TRUE(progress.contains("logging out ...  done!")) << progress.toStdString();
  EXPECT_FALSE(a.state.JobKilled.load());
  const std::vector<std::string> names = FolderNames(remoteFolder);
  EXPECT_NE(std::find(names.begin(), names.end(), "PASSWD_0.txt"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "PasswdSettings.txt"), names.end());
}

}  // namespace
}  // namespace quorvel::test
