#pragma once
// Line writer shared by the database and settings files: numbers as "%15i\n", the file format
// number as " %i\n", strings as "%s\n". Every line ends in "\n". New files get mode 0600.
// Replace mode writes beside the target and renames over it in Finish(), so a crash or a failed
// write leaves the previous file whole. Export mode is for a name the user gave: it is written
// through, never removed: a device or a FIFO is written directly, a link leads to the file that
// is replaced (the link stays), and a regular or new file is replaced as in Replace mode.
#include <cstdio>
#include <string>
#include <string_view>

#include "dbfile/LineReader.h"
#include "platform/SecureMemory.h"

namespace quorvel {

class LineWriter {
 public:
  enum class Mode { Truncate, Replace, Export };

  LineWriter();
  // Abandons an unfinished file: closes it; in Replace mode the half-written file is removed.
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // False when the file cannot be created (errno tells why).
  bool Open(const std::string& path, Mode mode = Mode::Truncate);
  bool IsOpen() const { return file_ != nullptr; }

  // "%15i\n": kLineOk, or kLineFailed when the rendering is not 15 characters or the write fails.
  int WriteNumber(int value);
  // " %i\n" (the file format number line): kLineOk or kLineFailed.
  int WriteFormatNumber(int value);
  // "%s\n" for 0 <= length <= maxLength: the characters written (length + 1), else kLineFailed.
  // A string holding a line end or NUL is refused: it would split into lines on reading.
  int WriteString(std::string_view text, int maxLength);

  // Flushes, syncs and closes (and renames in Replace mode). False when any of it failed or an
  // earlier write failed; the target is then left as it was in Replace mode.
  bool Finish();

 private:
  void Abandon();

  std::FILE* file_ = nullptr;
  bool replace_ = false;  // written beside target_ and renamed over it
  std::string target_;
  std::string writePath_;
  bool failed_ = false;
  SecureBytes streamBuffer_;
};

}  // namespace quorvel
