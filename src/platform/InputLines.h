#pragma once
// Text lines read from a descriptor into wiped memory of our own: no typed line is left behind in
// stdio's buffers. The wait for more input gives way to a stop signal (StopSignals.h).
#include <cstddef>

#include "platform/SecureMemory.h"

namespace quorvel {

enum class LineRead {
  Line,     // a line (possibly the last one, without a line end)
  End,      // end of input, nothing read
  Stopped,  // a stop signal arrived while waiting for input
};

class InputLines {
 public:
  InputLines() = default;
  ~InputLines() { Detach(); }
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;

  // Reads from `fd` from now on (-1: nothing); whatever was read ahead from the old one is wiped.
  void Attach(int fd);
  void Detach() { Attach(-1); }
  int fd() const { return fd_; }

  // The next line without its line end ("\n"; a "\r" before it, or before the end of input, is
  // dropped too). At most `keep` characters go into `line`; `longer` tells whether the line had
  // more, which is read and dropped all the same, so that it can never pass for further lines.
  LineRead Next(SecretString& line, std::size_t keep, bool& longer);

 private:
  // Reads more into the buffer: true when bytes came, false at end of input or on a stop signal.
  bool Fill(bool& stopped);

  int fd_ = -1;
  SecureBytes buffer_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

}  // namespace quorvel
