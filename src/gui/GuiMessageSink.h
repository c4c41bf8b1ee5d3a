#pragma once
// Message boxes for ReportMessage in GUI mode, and the road of ReportProgress lines into the
// sync progress window. The style's low bits choose the buttons, the icon and the default button
// as a desktop message box would; the box's result is the button's number (kIdYes, kIdNo ...).
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "messages/MessageSink.h"

class QMessageBox;
class QWidget;

namespace quorvel {

// Where ReportProgress draws while a progress window is open.
class GuiProgressLines {
 public:
  virtual ~GuiProgressLines() = default;
  // One progress text: a new line, or (sameLine) continued on the current line.
  virtual void AddProgressLine(const QString& text, bool sameLine) = 0;
};

// The progress window registers itself while it is open (nullptr when it closes). Without one,
// progress lines go to standard error.
void SetGuiProgressLines(GuiProgressLines* lines);

class GuiMessageSink final : public MessageSink {
 public:
  // showHelp answers a box's Help button; the box stays up afterwards, as it does on the desktop.
  explicit GuiMessageSink(std::function<void()> showHelp = {}) : showHelp_(std::move(showHelp)) {}
  int Show(const std::string& text, std::uint32_t style, const char* caption) override;
  int Progress(const std::string& text, int layoutFlag) override;

 private:
  std::function<void()> showHelp_;
};

// Builds the box a message shows (tests look at it without running it). Caption: the given one,
// " " for a styled message without one, "Error" for a plain error.
QMessageBox* NewMessageBox(const std::string& text, std::uint32_t style, const char* caption, QWidget* owner);

// The message-box result for the button the box ended with (kIdHelpButton for its Help button).
inline constexpr int kIdHelpButton = 9;
int MessageBoxResult(const QMessageBox& box);

}  // namespace quorvel
