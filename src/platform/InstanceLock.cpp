/*
 * Owns one descriptor whose flock is the instance lock; moving transfers it and Release closes it.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace quorvel {

InstanceLock& InstanceLock::operator=(InstanceLock&& o) noexcept {
  if (this != &o) {
    Release();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

InstanceLock::Result InstanceLock::Acquire(const std::string& lockPath) {
  Release();
  // O_NOFOLLOW refuses a symbolic link as the lock file.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Failed;
  int rc;
  do {
    // LOCK_NB makes a second run fail at once with EWOULDBLOCK, reported as HeldElsewhere.
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return saved == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
  }
  fd_ = fd;
  return Result::Acquired;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  // Resetting to -1 makes a repeated Release, and the destructor after it, do nothing.
  fd_ = -1;
}

}  // namespace quorvel
