/*
 * Fills the affine part of CipherState from 32-bit key words. MultiplierSetup sets C and the prime
 * A; KeySetup sets A as given and keeps the current C. Both end in SetInverse, which derives A⁻¹
 * and the 64-bit mirrors. AddendSetup must come after one of them, because D is computed from A⁻¹.
 */
#include "crypto/AffineSetup.h"



namespace quorvel {

namespace {

bool ValidSize(std::size_t n) { return n >= 1 && n <= static_cast<std::size_t>(kMaxKeyWords); }

// A⁻¹ modulo C and the native mirrors of A and A⁻¹.
int SetInverse(CipherState& cs) {
  int rc = kCryptoOk;
  // mpz_invert is never reached with a zero modulus. A⁻¹ = 0 is the marker for "no inverse".
  if (mpz_sgn(cs.modulus.get()) == 0 || mpz_invert(cs.inverse.get(), cs.multiplier.get(), cs.modulus.get()) == 0) {
    mpz_set_ui(cs.inverse.get(), 0);
    rc = kNoInverse;
  }
  // The mirrors are refreshed even on failure, so they never keep the previous key's values.
  cs.mul64 = MpzLow64(cs.multiplier.get());
  cs.inv64 = MpzLow64(cs.inverse.get());
  return rc;
}

}  // namespace

int MultiplierSetup(CipherState& cs, std::span<std::uint32_t> words, bool* wrapped) {
  if (wrapped != nullptr) *wrapped = false;
  if (!ValidSize(words.size())) return kSetupFailed;
  mpz_ptr a = cs.multiplier.get();
  mpz_set_ui(cs.modulus.get(), 0);
  // C = 2^(32n); for example, n = 2 gives 2^64, the only size the byte cipher and AddendSetup
  // accept.
  mpz_setbit(cs.modulus.get(), 32 * words.size());
  cs.modulusIs64 = words.size() == 2;

  MpzFromWords32(a, words);
  // The search starts above the given value, so a value that is already prime still moves on: 159
  // becomes 163.
  do {
    mpz_add_ui(a, a, 1);
  } while (mpz_probab_prime_p(a, 5) == 0);
  // Only a value among the last few below C gets here; reducing keeps reader and writer in step.
  if (mpz_cmp(a, cs.modulus.get()) >= 0) {
    if (wrapped != nullptr) *wrapped = true;
    mpz_mod(a, a, cs.modulus.get());
  }
  // The prime is written back so that the caller stores the multiplier actually used.
  MpzToWords32(a, words);
  return SetInverse(cs);
}

int KeySetup(CipherState& cs, std::span<const std::uint32_t> words, std::span<const std::uint16_t, kIdeaKeyWords> ideaKey) {
  IdeaKeySchedule(ideaKey, cs.idea);
  // The IDEA subkeys are replaced before the size check, so they change even when kSetupFailed is
  // returned.
  if (!ValidSize(words.size())) return kSetupFailed;
  MpzFromWords32(cs.multiplier.get(), words);
  return SetInverse(cs);
}

int AddendSetup(CipherState& cs, std::span<const std::uint32_t> words) {
  if (!ValidSize(words.size())) return kSetupFailed;
  MpzFromWords32(cs.addend.get(), words);
  // B and its mirror are already updated when kModulusNot64 is returned; D is not.
  cs.add64 = MpzLow64(cs.addend.get());
  if (mpz_cmp(cs.modulus.get(), cs.pow64.get()) != 0) {
    return kModulusNot64;
  }
  // D = (−B mod C)·A⁻¹ mod C, so y·A⁻¹ + D = (z·A + B − B)·A⁻¹ = z. If A has no inverse, D is 0.
  mpz_ptr d = cs.decAddend.get();
  mpz_neg(d, cs.addend.get());
  mpz_mod(d, d, cs.modulus.get());
  mpz_mul(d, d, cs.inverse.get());
  mpz_mod(d, d, cs.modulus.get());
  cs.decAdd64 = MpzLow64(d);
  return kCryptoOk;
}

}  // namespace quorvel
