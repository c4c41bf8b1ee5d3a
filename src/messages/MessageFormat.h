#pragma once
// The format language of ReportMessage and ReportProgress.
#include <cstdarg>
#include <cstdint>
#include <string>

namespace quorvel {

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

}  // namespace quorvel
