#pragma once
// Texts for system error numbers.
#include <cstddef>

namespace quorvel {

// The system's text for an error number, written as "<text> (0x<code>)" and cut to fit `size`
// bytes. Sizes under 16 give an empty buffer (size 0 leaves it untouched). Returns buffer.
char* GetErrorText(char* buffer, std::size_t size, int code);

// Reports "<text>: <system text for errno>" as an error message. Returns ReportMessage's result.
int ReportLastError(const char* text);

}  // namespace quorvel
