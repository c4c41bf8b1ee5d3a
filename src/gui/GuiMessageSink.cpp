/*
 * Turns a message's style word into a Qt message box, runs it, and reports the number of the
 * button that ended it; Help clicks call the help callback and show the box again. Without a
 * QApplication, messages and progress text go to standard error instead. Progress text goes to
 * whichever GuiProgressLines was last registered through SetGuiProgressLines, which this file
 * keeps in one global pointer.
 */
#include "gui/GuiMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdio>
#include <memory>
#include <vector>

#include "messages/Messages.h"

namespace quorvel {

namespace {

constexpr std::uint32_t kButtonsMask = 0xF;
constexpr std::uint32_t kIconMask = 0xF0;
constexpr std::uint32_t kDefaultMask = 0xF00;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdTryAgain = 10;
constexpr int kIdContinue = 11;
constexpr const char* kResultProperty = "quorvelResult";

// Shared by SetGuiProgressLines and Progress; null sends progress text to standard error.
GuiProgressLines* gProgressLines = nullptr;

struct ButtonSpec {
  QMessageBox::StandardButton button;
  int result;
};

// The button rows of the style's low four bits, in the order the desktop box shows them.
std::vector<ButtonSpec> ButtonsFor(std::uint32_t style) {
  // Style values 0 and 7 to 15 fall to the default, a lone Ok. Case 6 reuses the Retry and Ignore
  // buttons but reports kIdTryAgain and kIdContinue for them.
  switch (style & kButtonsMask) {
    case 1: return {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}};
    case 2: return {{QMessageBox::Abort, kIdAbort}, {QMessageBox::Retry, kIdRetry}, {QMessageBox::Ignore, kIdIgnore}};
    case 3: return {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}, {QMessageBox::Cancel, kIdCancel}};
    case 4: return {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}};
    case 5: return {{QMessageBox::Retry, kIdRetry}, {QMessageBox::Cancel, kIdCancel}};
    case 6:
      return {{QMessageBox::Cancel, kIdCancel}, {QMessageBox::Retry, kIdTryAgain}, {QMessageBox::Ignore, kIdContinue}};
    default: return {{QMessageBox::Ok, kIdOk}};
  }
}

QMessageBox::Icon IconFor(std::uint32_t style) {
  // A style of exactly 0 is a plain error: a Critical icon even though its icon bits are empty.
  // Any other style with icon bits outside 0x10 to 0x40, 0 included, gets no icon; for example
  // 0x24 gives Question.
  if (style == 0) return QMessageBox::Critical;
  switch (style & kIconMask) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QString CaptionFor(std::uint32_t style, const char* caption) {
  // A zero style ignores any caption it was given.
  if (style == 0) return QStringLiteral("Error");
  if (caption == nullptr || caption[0] == '\0') return QStringLiteral(" ");
  return QString::fromUtf8(caption);
}

QWidget* MessageOwner() {
  // An open modal dialog comes first so the box stacks above it; with neither a modal widget nor
  // an active window the owner is null and the box is top-level.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

}  // namespace

void SetGuiProgressLines(GuiProgressLines* lines) { gProgressLines = lines; }

QMessageBox* NewMessageBox(const std::string& text, std::uint32_t style, const char* caption, QWidget* owner) {
  auto* box = new QMessageBox(IconFor(style), CaptionFor(style, caption), QString::fromUtf8(text.data(), text.size()),
                              QMessageBox::NoButton, owner);
  box->setObjectName(QStringLiteral("ReportMessage"));
  // Plain text keeps the message from being read as rich text markup.
  box->setTextFormat(Qt::PlainText);
  const std::vector<ButtonSpec> buttons = ButtonsFor(style);
  for (const ButtonSpec& spec : buttons) {
    QAbstractButton* b = box->addButton(spec.button);
    // The result number rides on the button itself, so MessageBoxResult reads it back without a
    // lookup table.
    b->setProperty(kResultProperty, spec.result);
    // Escape ends the box with Cancel, or with Ok when Ok is the only button; Abort/Retry/Ignore
    // and Yes/No have no escape button here.
    if (spec.result == kIdCancel || (buttons.size() == 1 && spec.result == kIdOk)) box->setEscapeButton(b);
  }
  // Help is added after the style's buttons and is never counted by the default index below.
  if (style & kMbHelp) box->addButton(QMessageBox::Help)->setProperty(kResultProperty, kIdHelpButton);
  // Bits 8 to 11 index the style's buttons; for example 0x103 gives index 1, which is No among
  // Yes, No, Cancel. An index past the last button leaves the default to Qt.
  const std::size_t defaultIndex = (style & kDefaultMask) >> 8;
  if (defaultIndex < buttons.size()) box->setDefaultButton(buttons[defaultIndex].button);
  return box;
}

int MessageBoxResult(const QMessageBox& box) {
  const QAbstractButton* clicked = box.clickedButton();
  // A box that closed with no clicked button counts as Cancel.
  if (clicked == nullptr) return kIdCancel;
  return clicked->property(kResultProperty).toInt();
}

int GuiMessageSink::Show(const std::string& text, std::uint32_t style, const char* caption) {
  if (QApplication::instance() == nullptr) {
    std::fprintf(stderr, "%s\n", text.c_str());
    // With no GUI to ask, a question style is answered No and anything else Ok.
    return IsQuestionStyle(style) ? kIdNo : kIdOk;
  }
  QPointer<QMessageBox> box = NewMessageBox(text, style, caption, MessageOwner());
  std::unique_ptr<QMessageBox> owned(box.data());
  if ((style & kMbSystemModal) != 0) box->setWindowModality(Qt::ApplicationModal);
  // Each Help click runs the help callback, if one was given, and shows the box again; any other
  // button leaves the loop with its number.
  for (;;) {
    box->exec();
    if (!box) return kIdCancel;
    const int result = MessageBoxResult(*box);
    if (result != kIdHelpButton) return result;
    if (showHelp_) showHelp_();
  }
}

int GuiMessageSink::Progress(const std::string& text, int layoutFlag) {
  if (gProgressLines != nullptr) {
    // Only layoutFlag 1 continues the current line; every other value starts a new one.
    gProgressLines->AddProgressLine(QString::fromUtf8(text.data(), text.size()), layoutFlag == 1);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
    // Flushed so each line shows at once, even when standard error is buffered.
    std::fflush(stderr);
  }
  // The result is always 0, whichever way the text went.
  return 0;
}

}  // namespace quorvel
