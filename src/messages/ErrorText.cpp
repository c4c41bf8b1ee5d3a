#include <cerrno>
#include <cstdio>
#include <cstring>

#include "messages/ErrorText.h"
#include "messages/Messages.h"

namespace quorvel {

namespace {

// Room kept for " (0x" + eight hex digits + ")" and the terminating zero.
constexpr std::size_t kCodeRoom = 16;

}  // namespace

char* GetErrorText(char* buffer, std::size_t size, int code) {
  if (buffer == nullptr || size == 0) return buffer;
  if (size < kCodeRoom) {
    buffer[0] = '\0';
    return buffer;
  }
  char text[256];
  // The GNU strerror_r may return its own static text instead of filling ours.
  const char* message = strerror_r(code, text, sizeof text);
  if (message == nullptr) message = "";
  // The number shown is the one asked about: reading the current errno here would show whatever
  // the last call failed with, not the error being explained.
  std::snprintf(buffer, size, "%.*s (0x%x)", static_cast<int>(size - kCodeRoom), message,
                static_cast<unsigned>(code));
  return buffer;
}

int ReportLastError(const char* text) {
  int code = errno;
  char message[256];
  const char* system = strerror_r(code, message, sizeof message);
  return ReportMessage("%s: %s", text != nullptr ? text : "", system != nullptr ? system : "");
}

}  // namespace quorvel
