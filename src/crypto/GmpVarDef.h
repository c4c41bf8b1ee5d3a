#pragma once
// Start-up check of the big-number resources: wiping allocation installed, and the prime
// search, gcd, inverse and decryption addend computed once on small known values.
namespace quorvel {

// kCryptoOk (0), or 1 when the arithmetic gives a wrong answer; a missing inverse is reported
// as " oops... no inverse in gmpVarDef\n". The caller reports "Could not initialize gmp resources."
int GmpVarDef();

}  // namespace quorvel
