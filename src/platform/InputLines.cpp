/*
 * Serves lines out of a private buffer filled by read once WaitForInput allows it; Next zeroes
 * each byte as it takes it, so no consumed input stays in the buffer.
 */
#include "platform/InputLines.h"

#include <unistd.h>

#include <cerrno>

#include "platform/StopSignals.h"

namespace quorvel {

namespace {

constexpr std::size_t kChunk = 4096;

}  // namespace

void InputLines::Attach(int fd) {
  SecureWipe(buffer_.data(), buffer_.size());
  start_ = end_ = 0;
  fd_ = fd;
}

bool InputLines::Fill(bool& stopped) {
  stopped = false;
  if (fd_ < 0) return false;
  if (buffer_.size() != kChunk) buffer_.assign(kChunk, 0);
  for (;;) {
    if (!WaitForInput(fd_)) {
      stopped = true;
      return false;
    }
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      start_ = 0;
      end_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // A read error ends input just as end of file does.
    return false;
  }
}

LineRead InputLines::Next(SecretString& line, std::size_t keep, bool& longer) {
  line.clear();
  longer = false;
  SecureBytes taken;
  bool any = false;
  for (;;) {
    if (start_ == end_) {
      bool stopped = false;
      if (!Fill(stopped)) {
        if (stopped) return LineRead::Stopped;
        break;
      }
    }
    any = true;
    const unsigned char c = buffer_[start_];
    buffer_[start_++] = 0;
    if (c == '\n') break;
    // One byte more than kept, so that a "\r" at the cut is still seen as the line end.
    if (taken.size() <= keep) {
      taken.push_back(c);
    } else {
      longer = true;
    }
  }
  // End only when no byte came at all; a last line without "\n" is still a Line.
  if (!any) return LineRead::End;
  // Example with keep 3: "abc\r\n" gathers four bytes and the trailing "\r" is dropped, giving
  // "abc"; "abcd\r\n" marks longer and is cut to "abc".
  if (!taken.empty() && taken.back() == '\r' && !longer) taken.pop_back();
  if (taken.size() > keep) {
    taken.resize(keep);
    longer = true;
  }
  line.assign(std::string_view(reinterpret_cast<const char*>(taken.data()), taken.size()));
  return LineRead::Line;
}

}  // namespace quorvel
