#pragma once
// Single-instance guard: an exclusive flock on a lock file, held until Release() or destruction.
// The system drops the lock when the process dies, so a crashed run never blocks the next one.
#include <string>

namespace quorvel {

class InstanceLock {
 public:
  enum class Result { Acquired, HeldElsewhere, Failed };

  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  InstanceLock(InstanceLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  InstanceLock& operator=(InstanceLock&& o) noexcept;

  // Creates the lock file (mode 0600) when needed and locks it without waiting.
  // Failed: errno tells why. Acquiring again first releases the lock held so far.
  Result Acquire(const std::string& lockPath);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace quorvel
