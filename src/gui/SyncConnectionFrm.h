#pragma once
// The sync progress window: runs the sync once it is on screen and shows its progress lines as
// they come. Closing the window asks the sync to stop (JobKilled); the window then goes as soon as
// the sync has stopped. "Close Window" is offered once the sync is over.
#include <QDialog>

#include "gui/GuiContext.h"
#include "gui/GuiMessageSink.h"

class QPlainTextEdit;
class QPushButton;

namespace quorvel {

inline constexpr int kIdSyncCloseWindow = 1110;
inline constexpr int kIdSyncCancel = 2;

// The window's caption for a remote type.
QString SyncCaption(std::int32_t remoteType);

class SyncConnectionFrm : public QDialog, public GuiProgressLines {
  Q_OBJECT
 public:
  explicit SyncConnectionFrm(GuiContext& ctx, QWidget* parent = nullptr);
  ~SyncConnectionFrm() override;

  void AddProgressLine(const QString& text, bool sameLine) override;
  // The progress shown so far.
  QString Progress() const;
  bool Running() const { return running_; }

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RunSync();

  GuiContext& ctx_;
  QPlainTextEdit* lines_ = nullptr;
  QPushButton* close_ = nullptr;
  bool started_ = false;
  bool running_ = false;
  bool closeAsked_ = false;
};

// Runs the window modally: kIdSyncCloseWindow or kIdSyncCancel.
int RunSyncConnectionFrm(QWidget* parent, GuiContext& ctx);

}  // namespace quorvel
