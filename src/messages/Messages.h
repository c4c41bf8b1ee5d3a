#pragma once
// The one road for every user-visible message.
// ReportMessage(format, ...): printf-like; the format's ending selects the kind of message:
//   "...%?" a Yes/No question (returns kIdYes or kIdNo), "...%!" a notice, "...&" takes the
//   message-box style as its first argument, anything else is an error.
// Result: the message-box result, 0 when the text went to the event log, -1 for an empty format.
#include <cstddef>
#include <cstdint>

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

}  // namespace quorvel
