// Size classes over pages of our own: small blocks are carved from 1 MiB chunks and kept on one
// free list per class; blocks above 64 KiB get a mapping each. The chunks are never given back,
// so a block's memory stays ours (and locked, and out of dumps) for the whole run.
#include "platform/SecretHeap.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "platform/SecureMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUORVEL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QUORVEL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QUORVEL_POISON(p, n) ((void)(p), (void)(n))
#define QUORVEL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace quorvel {

namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kSmallLimit = 256;  // classes of 16, 32 ... 256 bytes
constexpr std::size_t kSmallClasses = kSmallLimit / kAlign;
constexpr std::size_t kLargestClass = 65536;  // then 512, 1024 ... 65536
constexpr std::size_t kClassCount = kSmallClasses + 8;
constexpr std::size_t kChunkSize = std::size_t{1} << 20;
#if defined(__SANITIZE_ADDRESS__)
// Every block keeps poisoned bytes behind its end, so that the sanitizer still sees an overrun.
constexpr std::size_t kRedzone = 16;
#else
constexpr std::size_t kRedzone = 0;
#endif

struct Mapping {
  unsigned char* base;
  std::size_t size;
};

struct State {
  std::mutex mutex;
  void* freeList[kClassCount] = {};
  unsigned char* bump = nullptr;
  unsigned char* bumpEnd = nullptr;
  std::vector<Mapping> chunks;
  std::vector<Mapping> large;
  bool locked = true;
};

// Never destroyed: buffers held by objects with static storage are released during exit, possibly
// after every other static object is gone.
State& Heap() {
  static State* state = new State;
  return *state;
}

// The class index for a request of n bytes, and the class's block size; kClassCount when the
// block gets a mapping of its own.
std::size_t ClassOf(std::size_t n, std::size_t& blockSize) {
  const std::size_t need = std::max<std::size_t>(n + kRedzone, kAlign);
  if (need <= kSmallLimit) {
    const std::size_t index = (need + kAlign - 1) / kAlign - 1;
    blockSize = (index + 1) * kAlign;
    return index;
  }
  std::size_t size = kSmallLimit * 2;
  for (std::size_t index = kSmallClasses; index < kClassCount; ++index, size *= 2) {
    if (need <= size) {
      blockSize = size;
      return index;
    }
  }
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  blockSize = (need + page - 1) / page * page;
  return kClassCount;
}

// Fresh pages for secrets: out of core dumps and, where the system allows, out of swap.
unsigned char* MapPages(State& h, std::size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  madvise(p, size, MADV_DONTDUMP);
  // Straight to the kernel: sanitizer runtimes replace mlock() with a call that does nothing.
  if (syscall(SYS_mlock, p, size) != 0) h.locked = false;
  return static_cast<unsigned char*>(p);
}

}  // namespace

void* SecretAllocate(std::size_t n) {
  std::size_t blockSize = 0;
  const std::size_t index = ClassOf(n, blockSize);
  State& h = Heap();
  std::unique_lock<std::mutex> lock(h.mutex);
  unsigned char* p = nullptr;
  if (index == kClassCount) {
    p = MapPages(h, blockSize);
    if (p == nullptr) throw std::bad_alloc();
    h.large.push_back({p, blockSize});
  } else if (h.freeList[index] != nullptr) {
    p = static_cast<unsigned char*>(h.freeList[index]);
    QUORVEL_UNPOISON(p, sizeof(void*));
    h.freeList[index] = *reinterpret_cast<void**>(p);
    *reinterpret_cast<void**>(p) = nullptr;
  } else {
    if (h.bump == nullptr || static_cast<std::size_t>(h.bumpEnd - h.bump) < blockSize) {
      unsigned char* chunk = MapPages(h, kChunkSize);
      if (chunk == nullptr) throw std::bad_alloc();
      h.chunks.push_back({chunk, kChunkSize});
      QUORVEL_POISON(chunk, kChunkSize);
      h.bump = chunk;
      h.bumpEnd = chunk + kChunkSize;
    }
    p = h.bump;
    h.bump += blockSize;
  }
  QUORVEL_POISON(p, blockSize);
  QUORVEL_UNPOISON(p, n);
  return p;
}

void SecretRelease(void* block, std::size_t n) noexcept {
  if (block == nullptr) return;
  auto* p = static_cast<unsigned char*>(block);
  SecureWipe(p, n);
  std::size_t blockSize = 0;
  const std::size_t index = ClassOf(n, blockSize);
  State& h = Heap();
  std::lock_guard<std::mutex> lock(h.mutex);
  if (index == kClassCount) {
    auto it = std::find_if(h.large.begin(), h.large.end(), [p](const Mapping& m) { return m.base == p; });
    if (it != h.large.end()) h.large.erase(it);
    QUORVEL_UNPOISON(p, blockSize);
    munmap(p, blockSize);
    return;
  }
  QUORVEL_UNPOISON(p, sizeof(void*));
  *reinterpret_cast<void**>(p) = h.freeList[index];
  h.freeList[index] = p;
  QUORVEL_POISON(p, blockSize);
}

void WipeAllSecretMemory() noexcept {
  State& h = Heap();
  std::lock_guard<std::mutex> lock(h.mutex);
  // The free lists' links are wiped with everything else; a zero link ends a list, so what is
  // left of them stays usable for the frees that exit may still make.
  for (const std::vector<Mapping>* list : {&h.chunks, &h.large}) {
    for (const Mapping& m : *list) {
      QUORVEL_UNPOISON(m.base, m.size);
      SecureWipe(m.base, m.size);
    }
  }
}

bool IsSecretMemory(const void* p) noexcept {
  const auto* at = static_cast<const unsigned char*>(p);
  State& h = Heap();
  std::lock_guard<std::mutex> lock(h.mutex);
  for (const std::vector<Mapping>* list : {&h.chunks, &h.large}) {
    for (const Mapping& m : *list) {
      if (at >= m.base && at < m.base + m.size) return true;
    }
  }
  return false;
}

bool SecretMemoryLocked() noexcept {
  State& h = Heap();
  std::lock_guard<std::mutex> lock(h.mutex);
  return h.locked;
}

}  // namespace quorvel
