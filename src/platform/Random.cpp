/*
 * Draws bytes from getrandom, falling back to /dev/urandom; RandomBelow builds uniform bounded
 * values on top of it by rejection.
 */
#include "platform/Random.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvel {

namespace {

bool ReadUrandom(unsigned char* p, std::size_t n) noexcept {
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  while (n > 0) {
    ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      return false;
    }
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  ::close(fd);
  return true;
}

}  // namespace

bool RandomBytes(void* out, std::size_t n) noexcept {
  auto* p = static_cast<unsigned char*>(out);
  std::size_t left = n;
  while (left > 0) {
    ssize_t got = ::getrandom(p, left, 0);
    if (got < 0 && errno == EINTR) continue;
    // After a partial fill only the rest is read from the device; if that fails too the whole
    // buffer is zeroed, never left partly random.
    if (got < 0) {
      // Kernels without getrandom still have the device.
      if (ReadUrandom(p, left)) return true;
      std::memset(out, 0, n);
      return false;
    }
    p += got;
    left -= static_cast<std::size_t>(got);
  }
  return true;
}

bool RandomBelow(std::uint32_t bound, std::uint32_t& out) noexcept {
  out = 0;
  // bound 0 fails and bound 1 gives 0, with no bytes drawn.
  if (bound <= 1) return bound == 1;
  // Reject the top partial range so every value is equally likely.
  const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % bound);
  for (;;) {
    std::uint32_t v = 0;
    if (!RandomBytes(&v, sizeof v)) return false;
    if (v < limit) {
      out = v % bound;
      return true;
    }
  }
}

}  // namespace quorvel
