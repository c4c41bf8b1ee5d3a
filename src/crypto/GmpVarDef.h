#pragma once
// Start-up check of the big-number resources: wiping allocation installed, and the prime
// search, gcd, inverse and decryption addend computed once on small known values.
namespace quorvel {

// kCryptoOk (0), kSetupFailed when the arithmetic gives a wrong answer, kNoInverseFound when
// no inverse exists. Silent: the caller reports.
int GmpVarDef();

}  // namespace quorvel
