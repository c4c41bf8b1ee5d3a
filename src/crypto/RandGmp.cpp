/*
 * Runs the keyed generator: RandGmpStep counts the addend B up and forms z = B·A mod C, with
 * 64-bit wrap-around when C is 2^64 and with GMP otherwise, then IDEA-encrypts z into the state;
 * RandGmpNext takes a step and scales the state to 0 … m.
 */
#include "crypto/RandGmp.h"

#include "crypto/WordCipher.h"

namespace quorvel {

void RandGmpStep(CipherState& cs, RandGmpState& st) {
  std::uint64_t z = 0;
  if (cs.modulusIs64) {
    cs.add64 += 1;  // B = (B + 1) mod 2^64
    z = cs.add64 * cs.mul64;
    MpzFromU64(cs.addend.get(), cs.add64);
  } else {
    mpz_ptr b = cs.addend.get();
    mpz_add_ui(b, b, 1);
    mpz_mod(b, b, cs.modulus.get());
    mpz_mul(cs.scratch.get(), b, cs.multiplier.get());
    mpz_mod(cs.scratch.get(), cs.scratch.get(), cs.modulus.get());
    z = MpzLow64(cs.scratch.get());
    cs.add64 = MpzLow64(b);
  }
  // The IDEA layer of the word cipher, without its affine step.
  std::uint16_t block[4] = {static_cast<std::uint16_t>(z >> 32), static_cast<std::uint16_t>(z >> 48),
                            static_cast<std::uint16_t>(z), static_cast<std::uint16_t>(z >> 16)};
  // The block layout is the word cipher's pair (high half, low half), so st.s receives the same
  // two words WordEncrypt would write for z.
  IdeaBlock(block, block, cs.idea.enc);
  st.s[0] = static_cast<std::uint32_t>(block[0]) | (static_cast<std::uint32_t>(block[1]) << 16);
  st.s[1] = static_cast<std::uint32_t>(block[2]) | (static_cast<std::uint32_t>(block[3]) << 16);
}

std::int64_t RandGmpNext(CipherState& cs, RandGmpState& st, std::uint32_t m) {
  RandGmpStep(cs, st);
  mpz_ptr r = cs.scratch.get();
  mpz_ptr cm1 = cs.scratch2.get();
  MpzFromWords32(r, st.s);
  mpz_mul_ui(r, r, m);
  mpz_sub_ui(cm1, cs.modulus.get(), 1);
  // C ≤ 1 leaves no divisor. With C = 2^64 and m = 64 the largest s, 2^64 − 1, yields r = 64, so m
  // itself can come out.
  if (mpz_sgn(cm1) <= 0) return -1;
  mpz_tdiv_q(r, r, cm1);
  std::uint32_t words[2];
  if (!MpzToWords32(r, words)) return -1;
  st.s[0] = words[1];
  return words[1];
}

}  // namespace quorvel
