#pragma once
// The master-password digest (2^(x−1) SHA-512 rounds over the 6-bit packed password, each round
// scrambled in codetype 3) and the password cipher keyed from it.
#include <array>
#include <cstdint>
#include <string_view>

#include "crypto/CipherState.h"
#include "platform/SecureMemory.h"

namespace quorvel {

inline constexpr int kDigestSize = 64;

// A 64-byte digest wiped when it goes out of scope.
struct Digest {
  std::array<unsigned char, kDigestSize> bytes{};
  Digest() = default;
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;
  ~Digest() { SecureWipe(bytes.data(), bytes.size()); }
  void Clear() { SecureWipe(bytes.data(), bytes.size()); }
};

inline constexpr int kDigestOk = 0;
inline constexpr int kDigestNoText = 1;   // the password packs to nothing (silent)
inline constexpr int kDigestPreScram = 2; // after "Bad length returned from PreScram."

// Uses the first 150 characters of the password. The result is kept in cs.digestMemo and taken
// from there while the packed password, cycles, codetype and pre-keys stay the same. cycles must be 1 … 31, codetype 2 or 3.
// A scrambled round below 2^504 keeps its leading zero bytes (the scrambling step is fixed
// width); *shortRound (when given) tells whether that happened in any round.
int ComputePasswordDigest(CipherState& cs, std::string_view password, int cycles, int codetype, Digest& d,
                          bool* shortRound = nullptr);

// Multiplier set-ups of the words d[8..15] and d[24..31] (little-endian), key set-up with the
// first (now prime) and the IDEA key d[i+1]·256 + d[i+9], addend set-up with d[0..7].
// kCryptoOk, or the failing set-up's code.
int SetupPasswordCipher(CipherState& cs, const Digest& d);

}  // namespace quorvel
