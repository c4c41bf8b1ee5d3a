#include "crypto/SessionRandom.h"

#include "crypto/AffineSetup.h"
#include "platform/Random.h"

namespace quorvel {

int RandomWords(std::span<std::uint32_t> out) {
  return RandomBytes(out.data(), out.size_bytes()) ? kCryptoOk : kSetupFailed;
}

int RandomWords16(std::span<std::uint16_t> out) {
  return RandomBytes(out.data(), out.size_bytes()) ? kCryptoOk : kSetupFailed;
}

int DrawMultiplier(CipherState& cs, std::span<std::uint32_t, 2> out) {
  for (;;) {
    if (RandomWords(out) != kCryptoOk) return kSetupFailed;
    bool wrapped = false;
    int rc = MultiplierSetup(cs, out, &wrapped);
    // A prime above 2 is odd, so it always has an inverse modulo 2^64; 0 and 1 give 2.
    if (!wrapped && rc == kCryptoOk) return kCryptoOk;
  }
}

}  // namespace quorvel
