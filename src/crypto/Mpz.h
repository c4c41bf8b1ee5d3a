#pragma once
// RAII holder for a GMP integer, and the conversions between numbers and word sequences that
// every primitive shares: k words of width w are the number Σ word[i]·2^(w·(k−1−i)), word 0 most
// significant. GMP allocates through wiping functions, so limbs of secrets never reach the heap
// uncleared (GMP's stack temporaries are outside that reach).
#include <gmp.h>

#include <cstdint>
#include <span>

namespace quorvel {

// Routes every GMP allocation through functions that wipe a block before releasing it.
// Idempotent; every Mpz constructor calls it, so it is in place before the first GMP allocation.
void InstallWipingGmpMemory();

class Mpz {
 public:
  Mpz() {
    InstallWipingGmpMemory();
    mpz_init(v_);
  }
  // Pre-sized, so the hot paths never reallocate.
  explicit Mpz(mp_bitcnt_t bits) {
    InstallWipingGmpMemory();
    mpz_init2(v_, bits);
  }
  ~Mpz() { mpz_clear(v_); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;

  mpz_ptr get() noexcept { return v_; }
  mpz_srcptr get() const noexcept { return v_; }

 private:
  mpz_t v_;
};

void MpzFromWords32(mpz_ptr z, std::span<const std::uint32_t> words);
void MpzFromWords16(mpz_ptr z, std::span<const std::uint16_t> words);
void MpzFromWords64(mpz_ptr z, std::span<const std::uint64_t> words);
void MpzFromBytes(mpz_ptr z, std::span<const unsigned char> bytes);
void MpzFromU64(mpz_ptr z, std::uint64_t v);

// Writes z as exactly out.size() words, most significant first, leading zero words kept.
// False (and out zeroed) when z is negative or needs more words than out holds.
bool MpzToWords32(mpz_srcptr z, std::span<std::uint32_t> out);
bool MpzToWords64(mpz_srcptr z, std::span<std::uint64_t> out);
bool MpzToBytes(mpz_srcptr z, std::span<unsigned char> out);

// The number of w-bit words z needs (0 for zero).
std::size_t MpzWordCount(mpz_srcptr z, unsigned bitsPerWord);

// z mod 2^64.
std::uint64_t MpzLow64(mpz_srcptr z);

}  // namespace quorvel
