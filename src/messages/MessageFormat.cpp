/*
 * Expands the program's printf-like format language into one message of at most kMessageBufferSize
 * - 1 bytes. FormatMessageText walks the format once. It copies plain characters, and it hands
 * each numeric conversion with its one argument to PutFormatted, which formats through vsnprintf
 * into a fixed buffer. Output clips every append at the cap. "%!" and "%?" set a style and caption
 * instead of text, except in the progress dialect.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "messages/MessageFormat.h"
#include "messages/Messages.h"

namespace quorvel {

namespace {

// 48 is 0x30, the exclamation icon bits; its button nibble is 0, so IsQuestionStyle does not treat
// it as a question.
constexpr std::uint32_t kStyleNotice = 48;    // exclamation icon
// 36 is 0x24: the Yes/No buttons (0x4) plus the question icon (0x20).
constexpr std::uint32_t kStyleQuestion = 36;  // Yes/No buttons with the question icon

class Output {
 public:
  void put(char c) {
    if (text_.size() < kMessageBufferSize - 1) text_.push_back(c);
  }
  void put(const char* s, std::size_t n) {
    // This never underflows, because every put keeps the size at or below kMessageBufferSize - 1.
    std::size_t room = kMessageBufferSize - 1 - text_.size();
    text_.append(s, n < room ? n : room);
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

void PutFormatted(Output& out, const char* conv, ...) {
  char tmp[512];
  va_list ap;
  va_start(ap, conv);
  int n = std::vsnprintf(tmp, sizeof tmp, conv, ap);
  va_end(ap);
  if (n <= 0) return;
  std::size_t len = static_cast<std::size_t>(n);
  // vsnprintf returns the untruncated length, so a result of 600 is cut to the 511 characters the
  // buffer really holds.
  out.put(tmp, len < sizeof tmp ? len : sizeof tmp - 1);
}

}  // namespace

FormattedMessage FormatMessageText(const char* format, va_list args, bool progress) {
  FormattedMessage result;
  Output out;
  va_list ap;
  // Works on a copy so the caller's list is not advanced, which matters where va_list is an array
  // type; the copy is ended after the loop.
  va_copy(ap, args);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      // A final "&" only marks the style argument, with or without its "%".
      if (*p == '&' && p[1] == '\0') break;
      out.put(*p);
      continue;
    }
    char c = *++p;
    if (c == '\0') break;  // a trailing "%" is dropped
    switch (c) {
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': {
        char conv[3] = {'%', c, '\0'};
        PutFormatted(out, conv, va_arg(ap, int));
        break;
      }
      case 'c': {
        // A zero character would end the text early for every reader of it; it writes nothing.
        char ch = static_cast<char>(va_arg(ap, int));
        if (ch != '\0') out.put(ch);
        break;
      }
      case 'e': case 'E': case 'f': case 'g': case 'G': {
        char conv[3] = {'%', c, '\0'};
        PutFormatted(out, conv, va_arg(ap, double));
        break;
      }
      case 's': {
        const char* s = va_arg(ap, const char*);
        if (s == nullptr) s = "(null)";
        out.put(s, strnlen(s, kMessageStringCap));
        break;
      }
      case 'b': {
        const char* word = va_arg(ap, int) != 0 ? "true" : "false";
        out.put(word, std::strlen(word));
        break;
      }
      case 'l':
        // Only the progress dialect knows "%lld". Otherwise "%l" writes an "l", reads no argument,
        // and the characters after it print as plain text.
        if (progress && p[1] == 'l' && p[2] == 'd') {
          PutFormatted(out, "%lld", va_arg(ap, long long));
          p += 2;
        } else {
          out.put('l');
        }
        break;
      case '!':
        if (progress) { out.put('!'); break; }
        result.style = kStyleNotice;
        result.caption = "Information";
        result.captionSet = true;
        break;
      case '?':
        if (progress) { out.put('?'); break; }
        result.style = kStyleQuestion;
        result.caption = "Select Yes or No";
        result.captionSet = true;
        break;
      // "%&" writes nothing; ReportMessage has already read the style argument it marks.
      case '&':
        break;
      default:
        out.put(c);
        break;
    }
  }
  va_end(ap);
  result.text = out.take();
  return result;
}

}  // namespace quorvel
