// Observes memory at the moment it goes back to the heap: this test program replaces the global
// operator new/delete so that a block under watch is copied just before it is freed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/SecureMemory.h"

namespace {

const void* gWatched = nullptr;
std::size_t gWatchedSize = 0;
std::vector<unsigned char>* gSeenAtRelease = nullptr;

void NoteRelease(void* p) {
  if (p != nullptr && p == gWatched && gSeenAtRelease != nullptr) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    gSeenAtRelease->assign(bytes, bytes + gWatchedSize);
    gWatched = nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  NoteRelease(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  NoteRelease(p);
  std::free(p);
}

namespace quorvel {
namespace {

struct Watch {
  std::vector<unsigned char> seen;
  Watch(const void* p, std::size_t n) {
    gWatched = p;
    gWatchedSize = n;
    gSeenAtRelease = &seen;
  }
  ~Watch() {
    gWatched = nullptr;
    gSeenAtRelease = nullptr;
  }
  bool AllZero() const {
    if (seen.empty()) return false;  // the block was not released at all
    for (unsigned char c : seen)
      if (c != 0) return false;
    return true;
  }
};

TEST(WipeOnRelease, SecureBytesAreZeroWhenFreed) {
  auto* bytes = new SecureBytes(64, 0xA5);
  Watch w(bytes->data(), bytes->size());
  delete bytes;
  EXPECT_TRUE(w.AllZero());
}

TEST(WipeOnRelease, SecretStringIsZeroWhenFreedOrReassigned) {
  auto* s = new SecretString("correct horse battery staple");
  {
    Watch w(s->c_str(), s->size() + 1);
    s->assign("a much longer secret that needs a fresh buffer to hold it");
    EXPECT_TRUE(w.AllZero());
  }
  Watch w(s->c_str(), s->size() + 1);
  delete s;
  EXPECT_TRUE(w.AllZero());
}

TEST(WipeOnRelease, PlainVectorIsNotWipedSoTheProbeWorks) {
  auto* plain = new std::vector<unsigned char>(64, 0xA5);
  Watch w(plain->data(), plain->size());
  delete plain;
  EXPECT_FALSE(w.AllZero());
}

}  // namespace
}  // namespace quorvel
