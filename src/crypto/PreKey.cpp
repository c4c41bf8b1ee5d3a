#include "crypto/PreKey.h"

namespace quorvel {

void PreKeySetup(CipherState& cs, std::span<std::uint64_t, kPreKeyWords> preKeys) {
  cs.digestMemo.Drop();  // digests depend on the pre-keys
  mpz_ptr p = cs.preKey.get();
  MpzFromWords64(p, preKeys);
  // The search starts one below the value so that a prime value is kept as it is.
  mpz_sub_ui(p, p, 1);
  do {
    mpz_add_ui(p, p, 1);
  } while (mpz_probab_prime_p(p, 5) == 0);
  mpz_tdiv_r_2exp(p, p, 512);
  MpzToWords64(p, preKeys);
}

void PreSeedSetup(CipherState& cs, std::span<const std::uint64_t, kPreKeyWords> preSeeds) {
  cs.digestMemo.Drop();
  MpzFromWords64(cs.preSeed.get(), preSeeds);
  mpz_tdiv_r_2exp(cs.preSeed.get(), cs.preSeed.get(), 512);
}

}  // namespace quorvel
