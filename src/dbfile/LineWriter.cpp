#include "dbfile/LineWriter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quorvel {

namespace {

constexpr std::size_t kStreamBufferSize = 8192;
constexpr int kNumberWidth = 15;

// Where an export named `path` is to be written, and whether straight through the name: a device,
// a FIFO or a link to nothing yet is written as it is; a link to a regular file leads to that
// file, which is then replaced like a regular file or a new one.
std::string ExportTarget(const std::string& path, bool& direct) {
  direct = false;
  struct stat named {};
  struct stat target {};
  if (::lstat(path.c_str(), &named) != 0) return path;  // a new file
  if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) {
    direct = true;
    return path;
  }
  if (!S_ISLNK(named.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    direct = true;
    return path;
  }
  std::string file = resolved;
  std::free(resolved);
  return file;
}

}  // namespace

LineWriter::LineWriter() = default;

LineWriter::~LineWriter() { Abandon(); }

bool LineWriter::Open(const std::string& path, Mode mode) {
  Abandon();
  target_ = path;
  replace_ = mode == Mode::Replace;
  if (mode == Mode::Export) {
    bool direct = false;
    target_ = ExportTarget(path, direct);
    replace_ = !direct;
  }
  failed_ = false;
  int fd = -1;
  if (replace_) {
    std::string tmpl = target_ + ".tmpXXXXXX";
    fd = mkostemp(tmpl.data(), O_CLOEXEC);  // created 0600
    writePath_ = tmpl;
  } else {
    fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    writePath_ = target_;
  }
  if (fd < 0) {
    writePath_.clear();
    return false;
  }
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    int saved = errno;
    ::close(fd);
    if (replace_) ::unlink(writePath_.c_str());
    writePath_.clear();
    errno = saved;
    return false;
  }
  streamBuffer_.assign(kStreamBufferSize, 0);
  std::setvbuf(file_, reinterpret_cast<char*>(streamBuffer_.data()), _IOFBF, streamBuffer_.size());
  return true;
}

int LineWriter::WriteNumber(int value) {
  if (file_ == nullptr) return kLineFailed;
  char text[32];
  int n = std::snprintf(text, sizeof text, "%15i", value);
  if (n != kNumberWidth) return kLineFailed;
  if (std::fprintf(file_, "%s\n", text) != n + 1) {
    failed_ = true;
    return kLineFailed;
  }
  return kLineOk;
}

int LineWriter::WriteFormatNumber(int value) {
  if (file_ == nullptr) return kLineFailed;
  if (std::fprintf(file_, " %i\n", value) < 0) {
    failed_ = true;
    return kLineFailed;
  }
  return kLineOk;
}

int LineWriter::WriteString(std::string_view text, int maxLength) {
  if (file_ == nullptr || maxLength < 0 || text.size() > static_cast<std::size_t>(maxLength)) return kLineFailed;
  if (text.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) return kLineFailed;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fputc('\n', file_) == EOF) {
    failed_ = true;
    return kLineFailed;
  }
  return static_cast<int>(text.size()) + 1;
}

bool LineWriter::Finish() {
  if (file_ == nullptr) return false;
  bool ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
  // A FIFO or a device has nothing to sync (EINVAL); what it took is all there is.
  if (ok && ::fsync(fileno(file_)) != 0 && errno != EINVAL) ok = false;
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  SecureWipe(streamBuffer_.data(), streamBuffer_.size());
  ok = ok && closed;
  if (replace_) {
    if (ok) ok = ::rename(writePath_.c_str(), target_.c_str()) == 0;
    if (!ok) ::unlink(writePath_.c_str());
  }
  writePath_.clear();
  return ok;
}

void LineWriter::Abandon() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  SecureWipe(streamBuffer_.data(), streamBuffer_.size());
  if (replace_) ::unlink(writePath_.c_str());
  writePath_.clear();
}

}  // namespace quorvel
