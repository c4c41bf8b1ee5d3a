/*
 * Puts secret text on the system clipboard with a hint asking clipboard managers not to keep it
 * and a serial number of our own, then starts the clock's timer. When the timer fires, or the
 * guard is destroyed, the clipboard is cleared only if it still carries the latest serial, so
 * anything the user copied since is left alone. ClipboardOf makes one guard per GuiContext on
 * first use and shares it.
 */
#include "gui/SecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <chrono>

namespace quorvel {

namespace {

// Our own mark on every copy: the copy's serial number, so a later copy of the same text by the
// user is not taken for ours.
constexpr const char* kSerialFormat = "application/x-quorvel-copy";

// Without an application object there is no clipboard, and the members then do nothing.
QClipboard* Clipboard() { return QApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

SecretClipboard::SecretClipboard(GuiClock& clock) : timer_(clock.NewTimer([this] { ClearIfOurs(); })) {}

SecretClipboard::~SecretClipboard() {
  timer_->Stop();
  ClearIfOurs();
}

void SecretClipboard::Copy(const QString& text) {
  QClipboard* clipboard = Clipboard();
  if (clipboard == nullptr) return;
  auto* data = new QMimeData;
  data->setText(text);
  data->setData(QString::fromLatin1(kPasswordManagerHint), QByteArrayLiteral("secret"));
  // The serial is raised before use, so 0 never marks a copy and HoldsOurs can read 0 as nothing
  // copied yet.
  data->setData(QString::fromLatin1(kSerialFormat), QByteArray::number(++serial_));
  clipboard->setMimeData(data, QClipboard::Clipboard);
  timer_->Start(std::chrono::milliseconds(kClipboardClearMs));
}

void SecretClipboard::Empty() {
  timer_->Stop();
  if (QClipboard* clipboard = Clipboard()) clipboard->clear(QClipboard::Clipboard);
}

bool SecretClipboard::HoldsOurs() const {
  QClipboard* clipboard = Clipboard();
  if (clipboard == nullptr || serial_ == 0) return false;
  const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
  // Compares the serial as decimal text; data from another program, or an older copy of ours, does
  // not match.
  return data != nullptr && data->data(QString::fromLatin1(kSerialFormat)) == QByteArray::number(serial_);
}

void SecretClipboard::ClearIfOurs() {
  if (!HoldsOurs()) return;
  if (QClipboard* clipboard = Clipboard()) clipboard->clear(QClipboard::Clipboard);
}

SecretClipboard& ClipboardOf(GuiContext& ctx) {
  if (!ctx.clipboard) ctx.clipboard = std::make_shared<SecretClipboard>(ctx.clock);
  return *ctx.clipboard;
}

void CopySecretToClipboard(GuiContext& ctx, const QString& text) { ClipboardOf(ctx).Copy(text); }

void EmptyClipboard(GuiContext& ctx) { ClipboardOf(ctx).Empty(); }

}  // namespace quorvel
