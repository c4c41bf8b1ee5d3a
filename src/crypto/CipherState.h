#pragma once
// The cipher state: the big numbers of the affine ciphers, the IDEA subkeys and the scrambling
// constants. One instance lives for the whole run (owned by the program object) and is set up
// again immediately before every encryption or decryption pass; primitives take it by reference.
#include <array>
#include <cstddef>
#include <cstdint>

#include "crypto/Idea.h"
#include "crypto/Mpz.h"
#include "platform/SecretHeap.h"

namespace quorvel {

// Result codes of the set-up calls.
inline constexpr int kCryptoOk = 0;
inline constexpr int kNoInverse = 1;    // the multiplier has no inverse modulo C
inline constexpr int kSetupFailed = 1;  // bad sizes, no randomness, a wrong known answer
inline constexpr int kModulusNot64 = 2;  // addend set-up while the modulus is not 2^64
inline constexpr int kNoInverseFound = 3;  // the start-up check found no inverse

// The widest multiplier, addend or key the set-up calls take, in 32-bit words.
inline constexpr int kMaxKeyWords = 16;

// The last master-password digest with what it was computed from (the packed password, the
// cycles and the codetype; the pre-keys are fixed while it is valid, their set-ups drop it). The
// digest is a pure function of these, so unlocking computes it once and every save of the run
// takes it from here instead of paying the rounds again. Wiped when dropped.
struct DigestMemo {
  DigestMemo() = default;
  DigestMemo(const DigestMemo&) = delete;
  DigestMemo& operator=(const DigestMemo&) = delete;
  ~DigestMemo() { Drop(); }
  void Drop();

  bool valid = false;
  int cycles = 0;
  int codetype = 0;
  bool shortRound = false;
  std::array<unsigned char, 1032> packed{};  // the packed password (at most 1028 codes' bytes)
  int packedLength = 0;
  std::array<unsigned char, 64> digest{};
  std::uint64_t computed = 0;  // digests computed so far (not taken from the memo)
};

struct CipherState {
  CipherState();
  ~CipherState();
  // The keys live in the secret heap (locked, out of dumps, wiped on release) when made on the heap.
  static void* operator new(std::size_t n) { return SecretAllocate(n); }
  static void operator delete(void* p, std::size_t n) noexcept { SecretRelease(p, n); }
  CipherState(const CipherState&) = delete;
  CipherState& operator=(const CipherState&) = delete;

  Mpz modulus;     // C; 2^64 for every word and byte cipher
  Mpz multiplier;  // A
  Mpz inverse;     // A⁻¹ mod C (0 when A has none)
  Mpz addend;      // B; the keyed generator counts it up
  Mpz decAddend;   // D = (−B · A⁻¹) mod C
  Mpz preKey;      // P, below 2^512
  Mpz preSeed;     // Q, below 2^512
  Mpz pow64;       // 2^64
  Mpz pow512;      // 2^512
  Mpz scratch;     // working space of the scrambling step and the generator
  Mpz scratch2;
  IdeaSubkeys idea;

  // The affine step modulo 2^64 depends only on the low 64 bits of A, A⁻¹, B and D, so the
  // ciphers run on these mirrors in native arithmetic; every set-up keeps them in step.
  std::uint64_t mul64 = 0;
  std::uint64_t inv64 = 0;
  std::uint64_t add64 = 0;
  std::uint64_t decAdd64 = 0;
  bool modulusIs64 = true;  // C == 2^64

  DigestMemo digestMemo;
};

}  // namespace quorvel
