/*
 * Routes user-visible messages and progress lines to one sink, picked at each call: an installed
 * sink, else a text sink in text mode, else standard error. ReportMessage expands the format, may
 * read a style argument, and may take a caption from the format for one call. Any style bit in the
 * top byte sends the text to the event log instead of a sink. The text sink writes through a
 * replaceable line output, which is standard output by default.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/EventLog.h"
#include "app/MessageSink.h"
#include "app/Messages.h"
#include "platform/Console.h"

namespace quorvel {

namespace {

constexpr std::uint32_t kStyleYesNoBit = 4;
constexpr std::uint32_t kStyleQuestionIconBit = 32;

// Example: kMbYesNo | kMbIconQuestion (0x24) is a question, while kMbIconInformation (0x40) is
// not.
bool IsQuestion(std::uint32_t style) { return (style & (kStyleYesNoBit | kStyleQuestionIconBit)) != 0; }

// Brief mode, and GUI mode while no window can be shown: standard error, questions answered No.
class StderrSink final : public MessageSink {
 public:
  int Show(const std::string& text, std::uint32_t style, const char* caption) override {
    if (caption != nullptr && caption[0] != ' ' && caption[0] != '\0') std::fprintf(stderr, "%s\n", caption);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // No one can answer on standard error, so every question is answered No.
    return IsQuestion(style) ? kIdNo : kIdOk;
  }
  int Progress(const std::string& text, int) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 0;
  }
};

class StdoutLineOutput final : public TextLineOutput {
 public:
  void PrintLine(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  // The default output cannot ask, so questions shown through it get kIdNo.
  bool AskYesNo(const char*) override { return false; }
};

StdoutLineOutput gStdoutLines;
TextLineOutput* gLineOutput = &gStdoutLines;

class TextSink final : public MessageSink {
 public:
  int Show(const std::string& text, std::uint32_t style, const char* caption) override {
    bool ownCaption = caption != nullptr && std::string_view(caption) != " ";
    // A caption is printed only for a styled non-question. A question hands its caption (" " when
    // none) to AskYesNo instead, and style 0 prints just the text.
    if (style != 0 && !IsQuestion(style) && ownCaption) gLineOutput->PrintLine(caption);
    Print(text);
    if (style != 0 && IsQuestion(style)) return gLineOutput->AskYesNo(caption ? caption : " ") ? kIdYes : kIdNo;
    return kIdOk;
  }
  int Progress(const std::string& text, int) override {
    Print(text);
    return 1;
  }

 private:
  static void Print(const std::string& text) {
    BreakMessageLines(text, MessageLineWidth(), [](std::string_view piece) { gLineOutput->PrintLine(piece); });
  }
};

StderrSink gStderrSink;
TextSink gTextSink;
ReporterMode gMode = ReporterMode::Gui;
MessageSink* gInstalled = nullptr;
const char* gCaption = nullptr;

int Deliver(const FormattedMessage& msg, std::uint32_t style) {
  if ((style & kMbEventLogMask) != 0) return LogEvent(msg.text.c_str(), style);
  return CurrentMessageSink().Show(msg.text, style & ~kMbEventLogMask, gCaption);
}

}  // namespace

void SetReporterMode(ReporterMode mode) { gMode = mode; }
ReporterMode GetReporterMode() { return gMode; }
void InstallMessageSink(MessageSink* sink) { gInstalled = sink; }
void InstallTextLineOutput(TextLineOutput* output) { gLineOutput = output ? output : &gStdoutLines; }

MessageSink& CurrentMessageSink() {
  if (gInstalled != nullptr) return *gInstalled;
  if (gMode == ReporterMode::Text) return gTextSink;
  return gStderrSink;
}

std::size_t MessageLineWidth() {
  int cols = ConsoleColumns();
  // An unknown width falls back to 79 columns, and wider consoles are capped; for example, 200
  // columns gives 149.
  if (cols <= 0) return 79;
  return cols > 149 ? 149 : static_cast<std::size_t>(cols);
}

void SetMessageCaption(const char* caption) { gCaption = caption; }
const char* MessageCaption() { return gCaption; }

int ReportMessage(const char* format, ...) {
  if (format == nullptr || format[0] == '\0') return -1;
  std::size_t len = std::strlen(format);
  va_list ap;
  va_start(ap, format);
  std::uint32_t style = 0;
  // The style is read before FormatMessageText sees the list, so it must be the first argument
  // after the format.
  if (format[len - 1] == '&') style = va_arg(ap, std::uint32_t);
  FormattedMessage msg = FormatMessageText(format, ap, false);
  va_end(ap);
  if (gMode == ReporterMode::Text) msg.text.insert(msg.text.begin(), ' ');
  if (msg.text.size() > kMessageBufferSize - 1) msg.text.resize(kMessageBufferSize - 1);

  const char* before = gCaption;
  if (msg.captionSet) {
    style = msg.style;
    gCaption = msg.caption;
  }
  int result = Deliver(msg, style);
  // A caption set by the caller with SetMessageCaption serves only this message and is then
  // cleared. When the format named its own caption, the earlier caption is put back instead.
  gCaption = msg.captionSet ? before : nullptr;
  return result;
}

int ReportProgress(const char* format, ...) {
  if (format == nullptr || format[0] == '\0') return -1;
  std::size_t len = std::strlen(format);
  va_list ap;
  va_start(ap, format);
  int flag = 0;
  if (format[len - 1] == '&') flag = va_arg(ap, int);
  FormattedMessage msg = FormatMessageText(format, ap, true);
  va_end(ap);
  return CurrentMessageSink().Progress(msg.text, flag);
}

}  // namespace quorvel
