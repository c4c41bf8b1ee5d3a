#include "dbfile/LineReader.h"

#include <cctype>
#include <cstdint>

namespace quorvel {

namespace {

constexpr std::size_t kStreamBufferSize = 8192;
constexpr int kScanWidth = 15;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

bool ScanInt15(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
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

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::string& path) {
  Close();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  Attach(f);
  return true;
}

void LineReader::Attach(std::FILE* file) {
  Close();
  file_ = file;
  if (file_ == nullptr) return;
  // Our own buffer, so that what passed through the stream is wiped with it.
  streamBuffer_.assign(kStreamBufferSize, 0);
  std::setvbuf(file_, reinterpret_cast<char*>(streamBuffer_.data()), _IOFBF, streamBuffer_.size());
}

void LineReader::Close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  SecureWipe(streamBuffer_.data(), streamBuffer_.size());
  SecureWipe(line_.data(), line_.size());
  line_.clear();
}

int LineReader::NextChar() {
  int c = std::getc(file_);
  if (c != '\r') return c;
  int next = std::getc(file_);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, file_);
  return '\r';
}

// Reads like fgets(buf, size, file) over a stream that turns "\r\n" into "\n", then cuts the
// text at an embedded NUL and strips up to two trailing line-end characters.
int LineReader::ReadRaw(int size) {
  SecureWipe(line_.data(), line_.size());
  line_.clear();
  if (file_ == nullptr || size < 1) return kLineFailed;
  bool gotAny = false;
  while (static_cast<int>(line_.size()) < size - 1) {
    int c = NextChar();
    if (c == EOF) break;
    gotAny = true;
    line_.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (std::ferror(file_)) return kLineFailed;
  if (!gotAny && size > 1) return kLineFailed;
  std::size_t len = 0;
  while (len < line_.size() && line_[len] != '\0') ++len;
  for (int strip = 0; strip < 2 && len > 0; ++strip) {
    char last = line_[len - 1];
    if (last != '\n' && last != '\r') break;
    --len;
  }
  SecureWipe(line_.data() + len, line_.size() - len);
  line_.resize(len);
  return static_cast<int>(len);
}

int LineReader::ReadText(SecretString& out, int size) {
  int n = ReadRaw(size);
  if (n < 0) return n;
  out.assign(std::string_view(line_.data(), line_.size()));
  return n;
}

int LineReader::ReadText(std::string& out, int size) {
  int n = ReadRaw(size);
  if (n < 0) return n;
  out.assign(line_.data(), line_.size());
  return n;
}

int LineReader::ReadNumber(int& value) {
  int n = ReadRaw(kNumberLineChars + 1);
  if (n == 0) n = ReadRaw(kNumberLineChars + 1);
  if (n <= 0) return kLineFailed;
  return ScanInt15(std::string_view(line_.data(), line_.size()), value) ? kLineOk : kLineFailed;
}

int LineReader::ReadLine(SecretString& text, int& number, int size) {
  return size >= 0 ? ReadText(text, size) : ReadNumber(number);
}

}  // namespace quorvel
