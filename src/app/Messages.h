#pragma once
// The one road for every user-visible message.
// ReportMessage(format, ...): printf-like; the format's ending selects the kind of message:
//   "...%?" a Yes/No question (returns kIdYes or kIdNo), "...%!" a notice, "...&" takes the
//   message-box style as its first argument, anything else is an error.
// Result: the message-box result, 0 when the text went to the event log, -1 for an empty format.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace quorvel {

// Message-box results.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Message-box style bits (low 24 bits); any bit in the top byte routes the text to the event log.
inline constexpr std::uint32_t kMbOk = 0x0;
inline constexpr std::uint32_t kMbYesNoCancel = 0x3;
inline constexpr std::uint32_t kMbYesNo = 0x4;
inline constexpr std::uint32_t kMbIconError = 0x10;
inline constexpr std::uint32_t kMbIconQuestion = 0x20;
inline constexpr std::uint32_t kMbIconExclamation = 0x30;
inline constexpr std::uint32_t kMbIconInformation = 0x40;
inline constexpr std::uint32_t kMbDefButton2 = 0x100;
inline constexpr std::uint32_t kMbSystemModal = 0x1000;
inline constexpr std::uint32_t kMbHelp = 0x4000;
inline constexpr std::uint32_t kMbEventLogMask = 0xFF000000u;

inline constexpr std::size_t kMessageBufferSize = 2000;
inline constexpr std::size_t kMessageStringCap = 1600;

int ReportMessage(const char* format, ...);
int ReportProgress(const char* format, ...);

// The caption used by the next message box; nullptr means the default.
// Callers that want their own caption for one call set it before and clear it after.
void SetMessageCaption(const char* caption);
const char* MessageCaption();

// Expands the format language of ReportMessage into at most kMessageBufferSize - 1 bytes.
// `progress` selects ReportProgress's dialect ("%lld" known, "%!" and "%?" printed literally).
// style/caption receive what "%!", "%?" ask for; they are left unchanged otherwise.
struct FormattedMessage {
  std::string text;
  std::uint32_t style = 0;
  const char* caption = nullptr;
  bool captionSet = false;
};
FormattedMessage FormatMessageText(const char* format, va_list args, bool progress);

// The system's text for an error number, written as "<text> (0x<code>)" and cut to fit `size`
// bytes. Sizes under 16 give an empty buffer (size 0 leaves it untouched). Returns buffer.
char* GetErrorText(char* buffer, std::size_t size, int code);

// Reports "<text>: <system text for errno>" as an error message. Returns ReportMessage's result.
int ReportLastError(const char* text);

// The program's string table (fixed texts addressed by number). Empty when there is no entry id.
std::string LoadStringFromResource(int id);

// Shows string-table entry id, with one integer value for its conversion, captioned
// "quorvel Error". severity: 0 notice, 1 fatal, other plain. Returns the message result, 0 when
// the entry does not exist (after saying so).
int ReportResourceString(std::uint32_t style, int severity, int id, int value);

// Explains a failed file dialog from its extended error code (0, the user cancelled, and codes
// the table does not know show nothing). Returns the message result or 0.
int ReportCommonDialogError(std::uint32_t code);

// Replaces the block in `slot` (any container with a size constructor, e.g. SecureBytes, so the
// old block is released its own way) with a fresh zero-filled one of `size` elements. On
// failure reports "Out of memory!", leaves the slot empty and returns false.
template <class Block>
bool AllocOrReport(Block& slot, std::size_t size) {
  Block().swap(slot);
  try {
    Block fresh(size);
    slot.swap(fresh);
  } catch (const std::bad_alloc&) {
    ReportMessage("Out of memory!");
    return false;
  } catch (const std::length_error&) {
    ReportMessage("Out of memory!");
    return false;
  }
  return true;
}

}  // namespace quorvel
