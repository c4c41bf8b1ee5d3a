#include "crypto/Permutation.h"

#include "crypto/AffineSetup.h"
#include "crypto/RandGmp.h"

namespace quorvel {

namespace {
constexpr int kWarmUpSteps = 100;
}

int BuildPermutation(CipherState& cs, std::span<const std::uint32_t, 2> key, std::span<const std::uint32_t, 2> seed,
                     std::span<const std::uint16_t, kIdeaKeyWords> ideaKey, Permutation& out) {
  std::uint32_t prime[2] = {key[0], key[1]};
  int rc = MultiplierSetup(cs, prime);
  int keyRc = KeySetup(cs, prime, ideaKey);
  if (rc == kCryptoOk) rc = keyRc;
  int addRc = AddendSetup(cs, seed);
  // A modulus that is not 2^64 is the failure the caller must hear about.
  if (rc == kCryptoOk || addRc == kModulusNot64) rc = addRc;

  RandGmpState st;
  for (int i = 0; i < kWarmUpSteps; ++i) RandGmpStep(cs, st);

  out.forward.fill(-1);
  out.inverse.fill(-1);
  for (int i = 0; i < kPermutationSize; ++i) {
    std::int64_t r = RandGmpNext(cs, st, kPermutationSize);
    if (r < 0) r = 0;
    // Linear probing from r to the next free position; r may be 64, which wraps to 0.
    for (int t = 0; t < kPermutationSize; ++t) {
      int p = static_cast<int>((r + t) % kPermutationSize);
      if (out.forward[p] == -1) {
        out.forward[p] = i;
        out.inverse[i] = p;
        break;
      }
    }
  }
  st.s = {0, 0};
  return rc;
}

}  // namespace quorvel
