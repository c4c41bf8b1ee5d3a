/*
 * Routes formatted messages and progress lines to one sink per process: an installed sink first,
 * else the text-mode sink in text mode, else standard error. ReportMessage reads an optional style
 * argument and formats the text. It then either logs the text as an event, when the style's top
 * byte is set, or calls the sink's Show with the current caption. ReportProgress works the same
 * way, with a layout flag and the progress dialect. The caption global lasts one call.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "messages/MessageFormat.h"
#include "messages/MessageSink.h"
#include "messages/Messages.h"
#include "platform/Console.h"
#include "platform/EventLog.h"

namespace quorvel {

namespace {

constexpr std::uint32_t kButtonsMask = 0xF;
constexpr std::uint32_t kIconMask = 0xF0;
constexpr const char* kDefaultCaption = " ";
constexpr std::size_t kNarrowestConsole = 79;
constexpr std::size_t kWidestConsole = 149;

// A caption of a single blank counts as the default, so it is neither printed nor given its own
// line.
bool HasOwnCaption(const char* caption) {
  return caption != nullptr && caption[0] != '\0' && std::strcmp(caption, kDefaultCaption) != 0;
}

// Brief mode, and GUI mode while no window can be shown: standard error, questions answered No.
class StderrSink final : public MessageSink {
 public:
  int Show(const std::string& text, std::uint32_t style, const char* caption) override {
    if (style != 0 && HasOwnCaption(caption)) std::fprintf(stderr, "%s\n", caption);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // With no one to answer, every question gets No and everything else gets Ok.
    return IsQuestionStyle(style) ? kIdNo : kIdOk;
  }
  int Progress(const std::string& text, int) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    return 0;
  }
};

// Text mode before the script engine takes over its output: plain standard output.
class StdoutLineOutput final : public TextLineOutput {
 public:
  void PrintLine(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  bool AskYesNo(const char*) override { return false; }
};

StdoutLineOutput gStdoutLines;
TextLineOutput* gLineOutput = &gStdoutLines;

void PrintText(std::string_view text) {
  BreakMessageLines(text, MessageLineWidth(), [](std::string_view piece) { gLineOutput->PrintLine(piece); });
}

class TextSink final : public MessageSink {
 public:
  int Show(const std::string& text, std::uint32_t style, const char* caption) override {
    if (style == 0) {
      PrintText(text);
      return kIdOk;
    }
    if (IsQuestionStyle(style)) {
      PrintText(text);
      return gLineOutput->AskYesNo(caption != nullptr ? caption : kDefaultCaption) ? kIdYes : kIdNo;
    }
    if (HasOwnCaption(caption)) {
      // The caption stands on its own line, indented like the message under it.
      std::string line = " ";
      line += caption;
      PrintText(line);
    }
    PrintText(text);
    return kIdOk;
  }
  int Progress(const std::string& text, int) override {
    PrintText(text);
    return 1;
  }
};

StderrSink gStderrSink;
TextSink gTextSink;
ReporterMode gMode = ReporterMode::Gui;
MessageSink* gInstalled = nullptr;
const char* gCaption = nullptr;

}  // namespace

bool IsQuestionStyle(std::uint32_t style) {
  std::uint32_t buttons = style & kButtonsMask;
  // Example: 36 & 0xF is 4, the Yes/No buttons, so style 36 asks a question.
  return buttons == kMbYesNo || buttons == kMbYesNoCancel || (style & kIconMask) == kMbIconQuestion;
}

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
  // An unknown or zero width gives 79. A 200-column terminal is capped at 149, and a 100-column
  // one gives 100.
  if (cols <= 0) return kNarrowestConsole;
  return static_cast<std::size_t>(cols) > kWidestConsole ? kWidestConsole : static_cast<std::size_t>(cols);
}

void SetMessageCaption(const char* caption) { gCaption = caption; }
const char* MessageCaption() { return gCaption; }

int ReportMessage(const char* format, ...) {
  if (format == nullptr || format[0] == '\0') return -1;
  std::size_t len = std::strlen(format);
  va_list ap;
  va_start(ap, format);
  std::uint32_t style = 0;
  // A trailing "&", bare or as "%&", makes the first variadic argument the style. It is read
  // before formatting so the remaining arguments line up with the conversions.
  if (format[len - 1] == '&') style = va_arg(ap, std::uint32_t);
  FormattedMessage msg = FormatMessageText(format, ap, false);
  va_end(ap);
  if (gMode == ReporterMode::Text) msg.text.insert(msg.text.begin(), ' ');
  // The text-mode blank goes in front after FormatMessageText has clipped the text, so a full
  // 1999-byte message becomes 2000 bytes and is cut back here.
  if (msg.text.size() > kMessageBufferSize - 1) msg.text.resize(kMessageBufferSize - 1);

  const char* before = gCaption;
  // "Done%!" sets style 48 and caption "Information", overriding any style read from a "&"
  // argument.
  if (msg.captionSet) {
    style = msg.style;
    gCaption = msg.caption;
  }
  int result;
  if ((style & kMbEventLogMask) != 0) {
    result = LogEvent(msg.text.c_str(), style);
  } else {
    result = CurrentMessageSink().Show(msg.text, style, gCaption);
  }
  // A caption from SetMessageCaption serves only this call. A caption chosen by %! or %? is
  // undone, so the earlier caption stays in effect.
  gCaption = msg.captionSet ? before : nullptr;
  return result;
}

int ReportProgress(const char* format, ...) {
  if (format == nullptr || format[0] == '\0') return -1;
  std::size_t len = std::strlen(format);
  va_list ap;
  va_start(ap, format);
  int flag = 0;
  // The layout flag is read as an int from the first argument, before the text arguments.
  if (format[len - 1] == '&') flag = va_arg(ap, int);
  FormattedMessage msg = FormatMessageText(format, ap, true);
  va_end(ap);
  return CurrentMessageSink().Progress(msg.text, flag);
}

}  // namespace quorvel
