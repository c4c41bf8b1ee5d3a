#pragma once
// Where ReportMessage and ReportProgress send their text. One sink is current per process:
// text mode prints through the script engine, GUI mode shows a message box, brief mode writes to
// standard error, and tests install a recorder.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

enum class ReporterMode { Gui, Text, Brief };

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // One formatted message (in text mode it already starts with its blank). style: the low 24 bits
  // of the message-box style, 0 for a plain error; caption: nullptr for the default.
  // Returns the message-box result (kIdOk, kIdYes, kIdNo ...).
  virtual int Show(const std::string& text, std::uint32_t style, const char* caption) = 0;
  // One progress line; layoutFlag 1 continues the current line. Returns ReportProgress's result.
  virtual int Progress(const std::string& text, int layoutFlag) = 0;
};

// Prints text-mode output line by line and asks the text-mode Yes/No question.
class TextLineOutput {
 public:
  virtual ~TextLineOutput() = default;
  virtual void PrintLine(std::string_view line) = 0;
  // Asks the [BANNER] question with the caption as its argument; true means Yes.
  virtual bool AskYesNo(const char* caption) = 0;
};

void SetReporterMode(ReporterMode mode);
ReporterMode GetReporterMode();

// nullptr restores the built-in sink of the current mode.
void InstallMessageSink(MessageSink* sink);
MessageSink& CurrentMessageSink();

// The text-mode sink prints through this output; nullptr restores plain standard output
// (questions then answer No).
void InstallTextLineOutput(TextLineOutput* output);

// True for a style that asks Yes or No: the Yes/No (or Yes/No/Cancel) buttons or the question
// icon. The icon is a 4-bit field, so the exclamation icon (0x30) is not a question.
bool IsQuestionStyle(std::uint32_t style);

// Cuts a text-mode message into printed lines: at every "\n", and lines of `width` characters or
// more at the last blank before the width (the blank is dropped) or, when there is none past the
// first character, after width - 1 characters. A final "\n" does not add an empty line.
template <class Fn>
void BreakMessageLines(std::string_view text, std::size_t width, Fn&& emit);

// The console width for text-mode messages: the terminal's columns, at most 149, 79 when unknown.
std::size_t MessageLineWidth();

template <class Fn>
void BreakMessageLines(std::string_view text, std::size_t width, Fn&& emit) {
  if (width < 2) width = 2;
  while (true) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    while (line.size() >= width) {
      // A blank in the first column (the text-mode indent) is no place to break: it would only
      // print an empty line before the same long word.
      std::size_t cut = line.substr(0, width).rfind(' ');
      if (cut == std::string_view::npos || cut == 0) {
        emit(line.substr(0, width - 1));
        line.remove_prefix(width - 1);
      } else {
        emit(line.substr(0, cut));
        line.remove_prefix(cut + 1);
      }
    }
    if (nl == std::string_view::npos) {
      emit(line);
      break;
    }
    emit(line);
    text.remove_prefix(nl + 1);
    if (text.empty()) break;
  }
}

}  // namespace quorvel
