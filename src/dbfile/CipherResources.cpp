/*
 * Keeps the process cipher state in a function-local unique_ptr. ProcessCipherState creates it
 * lazily with the built-in pre-keys, and ReleaseCipherResources drops it, after which the next use
 * creates it again. Loading pre-keys parses sixteen 16-hex-digit registry values and sets P and Q
 * from them, falling back to the defaults whenever the file or any value is unusable.
 */
#include "dbfile/CipherResources.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "crypto/GmpVarDef.h"
#include "crypto/PreKey.h"
#include "dbfile/PreKeyDefaults.h"
#include "messages/Messages.h"
#include "platform/RegistryFile.h"

namespace quorvel {

namespace {

std::unique_ptr<CipherState>& GlobalState() {
  static std::unique_ptr<CipherState> state;
  return state;
}

// Exactly 16 hex digits, most significant first.
bool ParseU64(const std::string& text, std::uint64_t& out) {
  // Exactly 16 digits fill 64 bits, so the shifts never lose a digit; either letter case is
  // accepted.
  if (text.size() != 16) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  out = v;
  return true;
}

// keys is taken by value because PreKeySetup writes the found prime back into it; the caller's
// array, such as the defaults, stays unchanged.
void Apply(CipherState& cs, std::array<std::uint64_t, 8> keys, const std::array<std::uint64_t, 8>& seeds) {
  PreKeySetup(cs, keys);
  PreSeedSetup(cs, seeds);
}

}  // namespace

int InitCipherResources() {
  // The check installs the wiping allocator, so it runs before the cipher state is made.
  const int rc = GmpVarDef();
  if (rc == kNoInverseFound) ReportMessage(" oops... no inverse in gmpVarDef\n");
  // Every failure, the missing inverse included, becomes kSetupFailed.
  if (rc != kCryptoOk) return kSetupFailed;
  ProcessCipherState();
  return kCryptoOk;
}

void ReleaseCipherResources() { GlobalState().reset(); }

CipherState& ProcessCipherState() {
  auto& state = GlobalState();
  if (!state) {
    state = std::make_unique<CipherState>();
    UseDefaultPreKeys(*state);
  }
  return *state;
}

void UseDefaultPreKeys(CipherState& cs) { Apply(cs, kDefaultPreKeys, kDefaultPreSeeds); }

void LoadPreKeys() { LoadPreKeysFrom(ProcessCipherState(), RegistryFilePath(kPreKeyRegistryKey)); }

bool LoadPreKeysFrom(CipherState& cs, const std::string& confPath) {
  RegistryValues key;
  if (!OpenRegistryFile(confPath, key)) {
    // The defaults replace whatever pre-keys the state held before.
    UseDefaultPreKeys(cs);
    return false;
  }
  std::array<std::uint64_t, 8> keys{};
  std::array<std::uint64_t, 8> seeds{};
  bool ok = true;
  // The loop stops at the first missing or malformed value; names run PreKey1/PreSeed1 …
  // PreKey8/PreSeed8.
  for (int i = 0; i < 8 && ok; ++i) {
    std::string value;
    ok = QueryRegistryValue(key, "PreKey" + std::to_string(i + 1), value) && ParseU64(value, keys[i]);
    if (ok) ok = QueryRegistryValue(key, "PreSeed" + std::to_string(i + 1), value) && ParseU64(value, seeds[i]);
  }
  if (!ok) {
    ReportMessage("Failed to read pre-key from registry\nUsing default value");
    UseDefaultPreKeys(cs);
    return false;
  }
  Apply(cs, keys, seeds);
  return true;
}

}  // namespace quorvel
