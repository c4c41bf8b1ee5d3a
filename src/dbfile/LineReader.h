#pragma once
// Line reader shared by the database and settings files.
// Text reads take at most size - 1 characters of a line (the rest of a longer line is left for the
// next read) and strip up to two trailing line-end characters; number reads take one line of at
// most 24 characters, skip one blank line before it and convert it with "%15i" scan rules.
// "\r\n" is read as one line end, so files written on Windows read the same as ours.
#include <string>
#include <string_view>
#include <vector>

#include "platform/SecureMemory.h"

namespace quorvel {

// Results of the line helpers.
inline constexpr int kLineOk = -1;
inline constexpr int kLineFailed = -9999;

// Characters a number line may hold.
inline constexpr int kNumberLineChars = 24;

// Converts text the way sscanf("%15i") does: leading white space skipped, optional sign, "0x"/"0X"
// hexadecimal, a leading "0" octal, decimal otherwise, at most 15 characters after the blanks,
// anything after the digits ignored. False when no digit could be converted or the value does not
// fit in a 32-bit int (the value is then left unchanged).
bool ScanInt15(std::string_view text, int& value);

class LineReader {
 public:
  LineReader();
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens a file for reading; false when it cannot be opened (errno tells why).
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Text mode: the line's remaining length (0 for an empty line), or kLineFailed at end of file,
  // on a read error or for a size below 1. The secret overload keeps the text in wiped memory.
  int ReadText(SecretString& out, int size);
  int ReadText(std::string& out, int size);
  // The same read without a copy: `out` views the reader's own line, valid until the next read.
  int ReadInPlace(std::string_view& out, int size);

  // Number mode: kLineOk with value set, or kLineFailed (value unchanged).
  int ReadNumber(int& value);

  // The single-call form: size >= 0 reads text into `text`, size < 0 reads a number into `number`.
  int ReadLine(SecretString& text, int& number, int size);

 private:
  // False at the end of the file or on a read error (failed_ tells which).
  bool Fill();
  int ReadRaw(int size);

  int fd_ = -1;
  bool failed_ = false;
  // What was read from the file and not yet taken: buffer_[pos_, end_). A block of the secret heap,
  // taken at the first Open and given back (wiped) with the reader; only buffer_[0, end_) ever
  // holds file bytes, and those are wiped before the next read and on Close.
  unsigned char* buffer_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  // A line that crossed pieces of the buffer is gathered here.
  std::vector<char, WipingAllocator<char>> line_;
  // The last line read: in buffer_ or in line_.
  std::string_view view_;
};

}  // namespace quorvel
