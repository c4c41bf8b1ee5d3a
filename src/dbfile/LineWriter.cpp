#include "dbfile/LineWriter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvel {

namespace {

constexpr std::size_t kStreamBufferSize = 8192;
constexpr int kNumberWidth = 15;

}  // namespace

LineWriter::LineWriter() = default;

LineWriter::~LineWriter() { Abandon(); }

bool LineWriter::Open(const std::string& path, Mode mode) {
  Abandon();
  mode_ = mode;
  target_ = path;
  failed_ = false;
  int fd = -1;
  if (mode == Mode::Replace) {
    std::string tmpl = path + ".tmpXXXXXX";
    fd = mkostemp(tmpl.data(), O_CLOEXEC);  // created 0600
    writePath_ = tmpl;
  } else {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    writePath_ = path;
  }
  if (fd < 0) {
    writePath_.clear();
    return false;
  }
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    int saved = errno;
    ::close(fd);
    if (mode == Mode::Replace) ::unlink(writePath_.c_str());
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
  if (ok) ok = ::fsync(fileno(file_)) == 0;
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  SecureWipe(streamBuffer_.data(), streamBuffer_.size());
  ok = ok && closed;
  if (mode_ == Mode::Replace) {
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
  if (mode_ == Mode::Replace) ::unlink(writePath_.c_str());
  writePath_.clear();
}

}  // namespace quorvel
