#include "dbfile/LineReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/CLocaleChars.h"

namespace quorvel {

namespace {

constexpr std::size_t kReadBufferSize = 65536;
constexpr std::size_t kLineReserve = 1024;

constexpr int kScanWidth = 15;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// len less up to `strips` line-end characters at its end.
std::size_t Stripped(const char* p, std::size_t len, int strips) {
  for (; strips > 0 && len > 0 && (p[len - 1] == '\n' || p[len - 1] == '\r'); --strips) --len;
  return len;
}

}  // namespace

bool ScanInt15(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  // The field width counts every character from the first non-blank one: sign, prefix, digits.
  std::string_view field = text.substr(i, kScanWidth);
  std::size_t p = 0;
  bool negative = false;
  if (p < field.size() && (field[p] == '+' || field[p] == '-')) {
    negative = field[p] == '-';
    ++p;
  }
  int base = 10;
  std::int64_t magnitude = 0;
  bool anyDigit = false;
  if (p < field.size() && field[p] == '0') {
    anyDigit = true;  // the leading zero is a digit on its own, whatever follows
    ++p;
    if (p < field.size() && (field[p] == 'x' || field[p] == 'X')) {
      if (p + 1 < field.size() && DigitValue(field[p + 1]) < 16) {
        base = 16;
        ++p;
      }
      // "0x" without a hex digit converts as the single 0, like the C library does.
    } else {
      base = 8;
    }
  }
  if (base == 16 || !anyDigit) {
    for (; p < field.size() && DigitValue(field[p]) < base; ++p) {
      anyDigit = true;
      magnitude = magnitude * base + DigitValue(field[p]);
      if (magnitude > 0x80000000LL) return false;
    }
  } else if (base == 8) {
    for (; p < field.size() && DigitValue(field[p]) < 8; ++p) {
      magnitude = magnitude * 8 + DigitValue(field[p]);
      if (magnitude > 0x80000000LL) return false;
    }
  }
  if (!anyDigit) return false;
  if (!negative && magnitude > 0x7FFFFFFFLL) return false;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

LineReader::LineReader() = default;

LineReader::~LineReader() {
  Close();
  if (buffer_ != nullptr) SecretRelease(buffer_, kReadBufferSize);
}

bool LineReader::Open(const std::string& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  failed_ = false;
  if (buffer_ == nullptr) buffer_ = static_cast<unsigned char*>(SecretAllocate(kReadBufferSize));
  pos_ = end_ = 0;
  line_.reserve(kLineReserve);
  return true;
}

void LineReader::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  SecureWipe(buffer_, end_);
  pos_ = end_ = 0;
  SecureWipe(line_.data(), line_.size());
  line_.clear();
  view_ = {};
}

bool LineReader::Fill() {
  if (fd_ < 0 || failed_) return false;
  SecureWipe(buffer_, end_);
  pos_ = end_ = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_, kReadBufferSize);
    if (n > 0) {
      end_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) return false;
    if (errno != EINTR) {
      failed_ = true;
      return false;
    }
  }
}

// Reads like fgets(buf, size, file) over a stream that turns "\r\n" into "\n", then cuts the
// text at an embedded NUL and strips up to two trailing line-end characters.
int LineReader::ReadRaw(int size) {
  SecureWipe(line_.data(), line_.size());
  line_.clear();
  view_ = {};
  if (fd_ < 0 || size < 1) return kLineFailed;
  const std::size_t limit = static_cast<std::size_t>(size) - 1;
  // Most lines lie whole in the piece already read: they are looked at where they are.
  if (pos_ < end_) {
    const char* from = reinterpret_cast<const char*>(buffer_) + pos_;
    if (const void* found = std::memchr(from, '\n', end_ - pos_)) {
      const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(found) - from);
      const std::size_t body = n > 0 && from[n - 1] == '\r' ? n - 1 : n;
      if (body < limit) {
        pos_ += n + 1;
        // The line is body + "\n": the "\n" takes one of the two strips unless a NUL cuts the
        // line before it.
        const void* nul = std::memchr(from, '\0', body);
        const std::size_t len = nul ? Stripped(from, static_cast<std::size_t>(static_cast<const char*>(nul) - from), 2)
                                    : Stripped(from, body, 1);
        view_ = std::string_view(from, len);
        return static_cast<int>(len);
      }
    }
  }
  bool gotAny = false;
  bool lineEnd = false;
  while (!lineEnd && line_.size() < limit) {
    if (pos_ == end_ && !Fill()) break;
    gotAny = true;
    const char* from = reinterpret_cast<const char*>(buffer_) + pos_;
    const std::size_t avail = end_ - pos_;
    const std::size_t want = limit - line_.size();  // characters the line may still take
    if (const void* found = std::memchr(from, '\n', avail)) {
      // The line ends in this piece. A "\r" right before the "\n" is part of the line end; any
      // other "\r" is text.
      const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(found) - from);
      const std::size_t body = n > 0 && from[n - 1] == '\r' ? n - 1 : n;
      if (body < want) {
        line_.insert(line_.end(), from, from + body);
        line_.push_back('\n');
        pos_ += n + 1;
        lineEnd = true;
      } else {
        line_.insert(line_.end(), from, from + want);
        pos_ += want;
      }
      continue;
    }
    // No line end in this piece: take what the line may hold, but leave a "\r" that ends the
    // piece, whose "\n" may begin the next one.
    std::size_t take = std::min(avail, want);
    if (take == avail && from[take - 1] == '\r') --take;
    if (take > 0) {
      line_.insert(line_.end(), from, from + take);
      pos_ += take;
      continue;
    }
    ++pos_;  // the lone "\r" at the end of the piece
    if (!Fill() || buffer_[pos_] != '\n') {
      line_.push_back('\r');
      continue;
    }
    ++pos_;
    line_.push_back('\n');
    lineEnd = true;
  }
  if (failed_) return kLineFailed;
  if (!gotAny && size > 1) return kLineFailed;
  const void* nul = std::memchr(line_.data(), '\0', line_.size());
  std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - line_.data()) : line_.size();
  len = Stripped(line_.data(), len, 2);
  SecureWipe(line_.data() + len, line_.size() - len);
  line_.resize(len);
  view_ = std::string_view(line_.data(), line_.size());
  return static_cast<int>(len);
}

int LineReader::ReadInPlace(std::string_view& out, int size) {
  int n = ReadRaw(size);
  out = n < 0 ? std::string_view() : view_;
  return n;
}

int LineReader::ReadText(SecretString& out, int size) {
  int n = ReadRaw(size);
  if (n < 0) return n;
  out.assign(view_);
  return n;
}

int LineReader::ReadText(std::string& out, int size) {
  int n = ReadRaw(size);
  if (n < 0) return n;
  out.assign(view_);
  return n;
}

int LineReader::ReadNumber(int& value) {
  int n = ReadRaw(kNumberLineChars + 1);
  if (n == 0) n = ReadRaw(kNumberLineChars + 1);
  if (n <= 0) return kLineFailed;
  return ScanInt15(view_, value) ? kLineOk : kLineFailed;
}

int LineReader::ReadLine(SecretString& text, int& number, int size) {
  return size >= 0 ? ReadText(text, size) : ReadNumber(number);
}

}  // namespace quorvel
