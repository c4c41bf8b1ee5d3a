#pragma once
// Shared by the fuzz targets: a quiet message sink and a private file to hand to file readers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "messages/MessageSink.h"
#include "messages/Messages.h"

namespace quorvel::fuzz {

class QuietSink final : public MessageSink {
 public:
  QuietSink() { InstallMessageSink(this); }
  ~QuietSink() override { InstallMessageSink(nullptr); }
  int Show(const std::string&, std::uint32_t, const char*) override { return kIdNo; }
  int Progress(const std::string&, int) override { return 1; }
};

// Writes the input to a fresh temporary file, removed when the object dies.
class InputFile {
 public:
  InputFile(const std::uint8_t* data, std::size_t size) {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir && *dir ? dir : "/tmp") + "/quorvel-fuzz-XXXXXX";
    int fd = mkstemp(path_.data());
    if (fd < 0) std::abort();
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    close(fd);
  }
  ~InputFile() { unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace quorvel::fuzz
