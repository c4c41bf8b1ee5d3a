/*
 * Implements the seed cipher with one keystream class used in both directions. SeedEncipher and
 * SeedDecipher each start a fresh SeedStream from the seed, so the same seed yields the same key
 * bytes and deciphering undoes enciphering.
 */
#include "dbfile/SeedCipher.h"

#include <cstdint>

#include "crypto/HexText.h"

namespace quorvel {

namespace {

constexpr std::int64_t kStreamModulus = 2147483563;
constexpr std::int64_t kStreamMultiplier = 40014;

class SeedStream {
 public:
  explicit SeedStream(int seed) : s_(seed) {}
  ~SeedStream() { s_ = 0; }
  unsigned char Next() {
    // 40014 times an s below 2147483563 stays under 2^47, so the 64-bit product never overflows.
    // Seed 1 gives s = 40014 and key byte (40014 >> 8) & 0xFF = 0x9C.
    s_ = kStreamMultiplier * s_ % kStreamModulus;
    return static_cast<unsigned char>((s_ >> 8) & 0xFF);
  }

 private:
  std::int64_t s_;
};

}  // namespace

std::string SeedEncipher(int seed, std::string_view plain) {
  SeedStream stream(seed);
  SecureBytes bytes(plain.size(), 0);
  for (std::size_t i = 0; i < plain.size(); ++i) bytes[i] = static_cast<unsigned char>(plain[i]) ^ stream.Next();
  return HexFromBytes(bytes);
}

bool SeedDecipher(int seed, std::string_view line, SecretString& out) {
  out.clear();
  std::vector<unsigned char> raw;
  // On malformed hex the result is false with out already cleared.
  if (!ParseHexBytes(raw, line)) return false;
  SeedStream stream(seed);
  SecureBytes plain(raw.size(), 0);
  for (std::size_t i = 0; i < raw.size(); ++i) plain[i] = raw[i] ^ stream.Next();
  out.assign(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
  SecureWipe(raw.data(), raw.size());
  return true;
}

}  // namespace quorvel
