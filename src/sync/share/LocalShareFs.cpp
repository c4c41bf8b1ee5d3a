// A share location that is a folder of this machine (a mounted share, or any folder).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/FileOps.h"
#include "sync/share/ShareFs.h"

namespace quorvel {

namespace {

// Owns one POSIX descriptor. The destructor closes it only when Close has not already done so.
class LocalFile final : public ShareFile {
 public:
  explicit LocalFile(int fd) : fd_(fd) {}
  ~LocalFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  ssize_t Read(void* buffer, std::size_t size) override {
    ssize_t n;
    // Retries reads cut short by signals; a short count is returned as is.
    do n = ::read(fd_, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
  }
  ssize_t Write(const void* buffer, std::size_t size) override {
    ssize_t n;
    // May write fewer bytes than asked; CopyContents loops until the whole chunk is out.
    do n = ::write(fd_, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
  }
  // Returns the first failure of fsync or close, with errno left at that failure's value.
  int Close() override {
    // A copy that never reached the disk is no copy: the rename after it would publish nothing.
    int rc = ::fsync(fd_);
    int saved = errno;
    if (::close(fd_) != 0 && rc == 0) {
      rc = -1;
      saved = errno;
    }
    // Cleared so that the destructor does not close the descriptor a second time.
    fd_ = -1;
    errno = saved;
    return rc;
  }

 private:
  int fd_;
};

class LocalShareFs final : public ShareFs {
 public:
  int Stat(const std::string& path, struct stat& st) override { return ::stat(LocalSharePath(path).c_str(), &st); }
  int MakeFolder(const std::string& path) override { return ::mkdir(LocalSharePath(path).c_str(), 0700); }
  int Remove(const std::string& path) override { return ::unlink(LocalSharePath(path).c_str()); }
  int Rename(const std::string& from, const std::string& to) override {
    const std::string target = LocalSharePath(to);
    // On POSIX, std::rename replaces an existing target in one step.
    if (std::rename(LocalSharePath(from).c_str(), target.c_str()) != 0) return -1;
    FlushFolderOf(target);
    return 0;
  }
  std::unique_ptr<ShareFile> Open(const std::string& path, bool write) override {
    return OpenLocalFile(LocalSharePath(path), write);
  }
};

}  // namespace

// Turns the share's backslash paths into local ones, for example "a\\b" into "a/b".
std::string LocalSharePath(const std::string& path) {
  std::string local = path;
  std::replace(local.begin(), local.end(), '\\', '/');
  return local;
}

std::unique_ptr<ShareFs> MakeLocalShareFs() { return std::make_unique<LocalShareFs>(); }

std::unique_ptr<ShareFile> OpenLocalFile(const std::string& path, bool write) {
  const int flags = write ? (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC);
  // The 0600 mode applies only when the file is newly created.
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return nullptr;
  return std::make_unique<LocalFile>(fd);
}

}  // namespace quorvel
