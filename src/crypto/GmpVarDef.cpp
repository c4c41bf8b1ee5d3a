#include "crypto/GmpVarDef.h"

#include "crypto/CipherState.h"
#include "crypto/Mpz.h"

namespace quorvel {

int GmpVarDef() {
  InstallWipingGmpMemory();
  Mpz c, a, b, prime, g, inv, d;
  mpz_set_ui(c.get(), 676);
  mpz_set_ui(a.get(), 159);
  mpz_set_ui(b.get(), 580);

  mpz_set(prime.get(), a.get());
  do {
    mpz_add_ui(prime.get(), prime.get(), 1);
  } while (mpz_probab_prime_p(prime.get(), 5) == 0);
  mpz_gcd(g.get(), a.get(), c.get());
  if (mpz_invert(inv.get(), a.get(), c.get()) == 0) {
    return kNoInverseFound;
  }
  mpz_neg(d.get(), b.get());
  mpz_mod(d.get(), d.get(), c.get());
  mpz_mul(d.get(), d.get(), inv.get());
  mpz_mod(d.get(), d.get(), c.get());

  // Known answers: 163 is the next prime, 159 and 676 are coprime, and decrypting the
  // encryption of 0 (which is B) with A⁻¹ and D gives 0 back.
  mpz_mul(a.get(), a.get(), inv.get());
  mpz_mod(a.get(), a.get(), c.get());
  mpz_mul(b.get(), b.get(), inv.get());
  mpz_add(b.get(), b.get(), d.get());
  mpz_mod(b.get(), b.get(), c.get());
  bool ok = mpz_cmp_ui(prime.get(), 163) == 0 && mpz_cmp_ui(g.get(), 1) == 0 && mpz_cmp_ui(a.get(), 1) == 0 &&
            mpz_sgn(b.get()) == 0;
  return ok ? kCryptoOk : kSetupFailed;
}

}  // namespace quorvel
