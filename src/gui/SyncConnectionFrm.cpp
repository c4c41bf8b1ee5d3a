#include "gui/SyncConnectionFrm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/ControlId.h"
#include "store/RemoteSettings.h"

namespace quorvel {

namespace {

constexpr int kLineCharacters = 80;  // size of the progress area, in average characters
constexpr int kVisibleLines = 14;

}  // namespace

QString SyncCaption(std::int32_t remoteType) {
  switch (remoteType) {
    case kRemoteFtp: return QStringLiteral("Sync with Yahoo Small Biz");
    case kRemoteSftp: return QStringLiteral("Secure FTP Connection");
    case kRemoteShare: return QStringLiteral("Sync with a Windows Network Share");
    default: return QStringLiteral("Cloud at Cost Connection");
  }
}

SyncConnectionFrm::SyncConnectionFrm(GuiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  if (ctx_.jobKilled != nullptr) ctx_.jobKilled->store(false);
  setWindowTitle(SyncCaption(ctx_.remote.type));
  lines_ = new QPlainTextEdit(this);
  lines_->setReadOnly(true);
  lines_->setAccessibleName(QStringLiteral("Progress"));
  QPalette white = lines_->palette();
  white.setColor(QPalette::Base, Qt::white);
  white.setColor(QPalette::Text, Qt::black);
  lines_->setPalette(white);
  const QFontMetrics metrics = lines_->fontMetrics();
  lines_->setMinimumSize(metrics.averageCharWidth() * kLineCharacters, metrics.lineSpacing() * kVisibleLines);

  auto* buttons = new QDialogButtonBox(this);
  close_ = buttons->addButton(QStringLiteral("&Close Window"), QDialogButtonBox::AcceptRole);
  SetControlId(close_, kIdSyncCloseWindow);
  close_->setEnabled(false);
  close_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lines_);
  layout->addWidget(buttons);
  connect(close_, &QPushButton::clicked, this, [this] { done(kIdSyncCloseWindow); });
  SetGuiProgressLines(this);
}

SyncConnectionFrm::~SyncConnectionFrm() { SetGuiProgressLines(nullptr); }

void SyncConnectionFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  // The sync starts from the event loop, once the window is on screen to show its lines.
  QTimer::singleShot(0, this, &SyncConnectionFrm::RunSync);
}

void SyncConnectionFrm::RunSync() {
  running_ = true;
  if (ctx_.hooks.sync) ctx_.hooks.sync();
  running_ = false;
  close_->setEnabled(true);
  close_->setFocus();
  if (closeAsked_) done(kIdSyncCancel);
}

void SyncConnectionFrm::AddProgressLine(const QString& text, bool sameLine) {
  QString shown = text;
  while (shown.endsWith(u'\n') || shown.endsWith(u'\r')) shown.chop(1);
  QTextCursor end = lines_->textCursor();
  end.movePosition(QTextCursor::End);
  if (!sameLine && !lines_->document()->isEmpty()) end.insertBlock();
  // A continued line starts one space after the text before it.
  if (sameLine && !lines_->document()->isEmpty()) shown.prepend(u' ');
  end.insertText(shown);
  lines_->setTextCursor(end);
  lines_->ensureCursorVisible();
  // The sync runs on this thread: let the line show, and let a click on the close box through.
  QCoreApplication::processEvents();
}

QString SyncConnectionFrm::Progress() const { return lines_->toPlainText(); }

void SyncConnectionFrm::closeEvent(QCloseEvent* event) {
  if (ctx_.jobKilled != nullptr) ctx_.jobKilled->store(true);
  if (running_) {
    // The sync stops at its next step; the window goes with it.
    closeAsked_ = true;
    event->ignore();
    return;
  }
  event->accept();
  done(kIdSyncCancel);
}

void SyncConnectionFrm::reject() {
  if (running_) {
    if (ctx_.jobKilled != nullptr) ctx_.jobKilled->store(true);
    closeAsked_ = true;
    return;
  }
  done(kIdSyncCancel);
}

int RunSyncConnectionFrm(QWidget* parent, GuiContext& ctx) {
  SyncConnectionFrm window(ctx, parent);
  return window.exec();
}

}  // namespace quorvel
