// Observes secret memory after it has been released: the secret heap keeps its pages mapped, so a
// released block can still be looked at (the sanitizer marks free blocks; the probe lifts the mark).
// The first word of a free block links the heap's free list; everything after it must be zero.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/SecureMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace quorvel {
namespace {

std::vector<unsigned char> Probe(const void* p, std::size_t n) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_unpoison_memory_region(p, n);
#endif
  const auto* bytes = static_cast<const unsigned char*>(p);
  return std::vector<unsigned char>(bytes, bytes + n);
}

bool ZeroAfterLink(const std::vector<unsigned char>& seen) {
  for (std::size_t i = sizeof(void*); i < seen.size(); ++i)
    if (seen[i] != 0) return false;
  return true;
}

TEST(WipeOnRelease, SecureBytesAreZeroWhenFreed) {
  auto* bytes = new SecureBytes(64, 0xA5);
  const void* block = bytes->data();
  EXPECT_EQ(Probe(block, 64)[63], 0xA5);  // the probe sees the block while it is in use
  delete bytes;
  EXPECT_TRUE(ZeroAfterLink(Probe(block, 64)));
}

TEST(WipeOnRelease, SecretStringIsZeroWhenFreedOrReassigned) {
  const char* first = "correct horse battery staple";
  auto* s = new SecretString(first);
  const void* block = s->c_str();
  const std::size_t n = s->size() + 1;
  EXPECT_EQ(std::memcmp(Probe(block, n).data(), first, n), 0);
  s->assign("a much longer secret that needs a fresh buffer to hold it");
  EXPECT_TRUE(ZeroAfterLink(Probe(block, n)));
  const void* second = s->c_str();
  const std::size_t m = s->size() + 1;
  delete s;
  EXPECT_TRUE(ZeroAfterLink(Probe(second, m)));
}

}  // namespace
}  // namespace quorvel
