#pragma once
// The memory behind every secret buffer (WipingAllocator, so SecretString and SecureBytes): pages
// of its own, locked in RAM where the system allows (so they are never written to swap) and left
// out of core dumps (MADV_DONTDUMP). A block is wiped when it is released; an early end of the run
// wipes every page at once, the blocks of buffers still in use included.
#include <cstddef>

namespace quorvel {

// n bytes, 16-byte aligned; throws std::bad_alloc when no page can be had.
void* SecretAllocate(std::size_t n);
// Wipes the n bytes of a block from SecretAllocate(n) and takes it back.
void SecretRelease(void* p, std::size_t n) noexcept;

// Whether p lies in a block of this heap (callers that may also hold blocks from elsewhere ask).
bool IsSecretMemory(const void* p) noexcept;

// Overwrites every page the heap holds with zeros. Only for the end of the process: the buffers
// still in use keep their blocks, but lose their contents.
void WipeAllSecretMemory() noexcept;

// Whether every page the heap has taken so far is locked in RAM (false once a lock was refused,
// for example by RLIMIT_MEMLOCK).
bool SecretMemoryLocked() noexcept;

}  // namespace quorvel
