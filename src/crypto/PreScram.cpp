#include "crypto/PreScram.h"

namespace quorvel {

int PreScram(CipherState& cs, std::span<unsigned char, kPreScramSize> out, std::span<const unsigned char, kPreScramSize> in) {
  mpz_ptr z = cs.scratch.get();
  MpzFromBytes(z, in);
  mpz_mul(z, z, cs.preKey.get());
  mpz_add(z, z, cs.preSeed.get());
  mpz_tdiv_r_2exp(z, z, 512);  // z is never negative, so this is the reduction modulo 2^512
  // Fixed width: a value below 2^504 keeps its leading zero bytes instead of coming back short.
  MpzToBytes(z, out);
  mpz_set_ui(z, 0);
  return static_cast<int>(kPreScramSize);
}

}  // namespace quorvel
