#include "crypto/CipherState.h"

#include "platform/SecureMemory.h"

namespace quorvel {

void DigestMemo::Drop() {
  SecureWipe(packed.data(), packed.size());
  SecureWipe(digest.data(), digest.size());
  valid = false;
  packedLength = 0;
  cycles = codetype = 0;
  shortRound = false;
}

CipherState::CipherState()
    : modulus(128), multiplier(128), inverse(128), addend(128), decAddend(128), preKey(576), preSeed(576),
      pow64(128), pow512(576), scratch(1280), scratch2(1280) {
  mpz_setbit(pow64.get(), 64);
  mpz_setbit(pow512.get(), 512);
  // Until the first multiplier set-up says otherwise, the ciphers' modulus.
  mpz_set(modulus.get(), pow64.get());
}

CipherState::~CipherState() {
  // The Mpz members wipe their limbs on release; the mirrors are plain words.
  SecureWipe(&mul64, sizeof mul64);
  SecureWipe(&inv64, sizeof inv64);
  SecureWipe(&add64, sizeof add64);
  SecureWipe(&decAdd64, sizeof decAdd64);
}

}  // namespace quorvel
