#include "crypto/Mpz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/SecureMemory.h"

namespace quorvel {

namespace {

// GMP has no error return for allocation failure; like its own default we stop the program.
[[noreturn]] void OutOfMemory() {
  std::fputs("out of memory in big-number arithmetic\n", stderr);
  std::abort();
}

// Big numbers hold keys: their limbs live in the secret heap (locked, out of dumps, wiped on
// release). A block GMP made before these functions were installed is a malloc block; it is wiped
// and given back to malloc.
void* WipingAlloc(std::size_t size) {
  try {
    return SecretAllocate(size == 0 ? 1 : size);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void WipingFree(void* p, std::size_t size) {
  if (p == nullptr) return;
  if (IsSecretMemory(p)) {
    SecretRelease(p, size == 0 ? 1 : size);
    return;
  }
  SecureWipe(p, size);
  std::free(p);
}

// Always moves the block, so the old copy can be wiped; realloc would leave it behind.
void* WipingRealloc(void* old, std::size_t oldSize, std::size_t newSize) {
  void* p = WipingAlloc(newSize);
  if (old != nullptr) {
    std::memcpy(p, old, oldSize < newSize ? oldSize : newSize);
    WipingFree(old, oldSize);
  }
  return p;
}

template <class Word>
void Import(mpz_ptr z, std::span<const Word> words) {
  if (words.empty()) {
    mpz_set_ui(z, 0);
    return;
  }
  mpz_import(z, words.size(), 1, sizeof(Word), 0, 0, words.data());
}

template <class Word>
bool Export(mpz_srcptr z, std::span<Word> out) {
  std::memset(out.data(), 0, out.size_bytes());
  if (mpz_sgn(z) < 0) return false;
  std::size_t need = MpzWordCount(z, sizeof(Word) * 8);
  if (need > out.size()) return false;
  if (need == 0) return true;
  std::size_t written = 0;
  mpz_export(out.data() + (out.size() - need), &written, 1, sizeof(Word), 0, 0, z);
  return written == need;
}

}  // namespace

void InstallWipingGmpMemory() {
  // Function-local static: set exactly once, before this process's first GMP allocation made
  // through Mpz. Blocks from GMP's defaults are malloc blocks; WipingFree tells them apart.
  static const bool installed = [] {
    mp_set_memory_functions(WipingAlloc, WipingRealloc, WipingFree);
    return true;
  }();
  (void)installed;
}

void MpzFromWords32(mpz_ptr z, std::span<const std::uint32_t> words) { Import(z, words); }
void MpzFromWords16(mpz_ptr z, std::span<const std::uint16_t> words) { Import(z, words); }
void MpzFromWords64(mpz_ptr z, std::span<const std::uint64_t> words) { Import(z, words); }
void MpzFromBytes(mpz_ptr z, std::span<const unsigned char> bytes) { Import(z, bytes); }
void MpzFromU64(mpz_ptr z, std::uint64_t v) { mpz_import(z, 1, 1, sizeof v, 0, 0, &v); }

bool MpzToWords32(mpz_srcptr z, std::span<std::uint32_t> out) { return Export(z, out); }
bool MpzToWords64(mpz_srcptr z, std::span<std::uint64_t> out) { return Export(z, out); }
bool MpzToBytes(mpz_srcptr z, std::span<unsigned char> out) { return Export(z, out); }

std::size_t MpzWordCount(mpz_srcptr z, unsigned bitsPerWord) {
  if (mpz_sgn(z) == 0) return 0;
  return (mpz_sizeinbase(z, 2) + bitsPerWord - 1) / bitsPerWord;
}

std::uint64_t MpzLow64(mpz_srcptr z) {
  if constexpr (GMP_NUMB_BITS >= 64) {
    return static_cast<std::uint64_t>(mpz_getlimbn(z, 0));
  } else {
    return static_cast<std::uint64_t>(mpz_getlimbn(z, 0)) |
           (static_cast<std::uint64_t>(mpz_getlimbn(z, 1)) << GMP_NUMB_BITS);
  }
}

}  // namespace quorvel
