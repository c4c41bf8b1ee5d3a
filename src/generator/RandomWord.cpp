/*
 * Produces random words for the password generator. Each Draw seeds the shared GeneratorState once
 * from the system generator and, when a cipher state is given, passes the state twice through
 * WordEncrypt. It then XORs in a fresh system word and scales the result into 0 .. 1, and
 * PickPosition turns that into an index in the character set. GenerateWord checks the count and
 * length, fills a stack buffer one character per draw, and retries whole words until the
 * first-lower and one-of-each rules hold.
 */
#include "generator/RandomWord.h"

#include <algorithm>
#include <array>

#include "crypto/SessionRandom.h"
#include "crypto/WordCipher.h"
#include "messages/Messages.h"

namespace quorvel {

namespace {

constexpr std::uint32_t kStateLimit = 2147483564u;  // 0x7FFFFFAC
constexpr float kDrawScale = 2147483520.0f;

// Absolute value of the word read as signed, e.g. 0xFFFFFFFF gives 1; 0x80000000 stays 0x80000000,
// which is above kStateLimit, so InitRandomState draws again.
std::uint32_t Magnitude(std::uint32_t word) {
  const auto s = static_cast<std::int32_t>(word);
  return s < 0 ? 0u - word : word;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Any printable ASCII character other than space, letters and digits counts as punctuation for the
// one-of-each rule.
bool IsPunct(char c) { return c > ' ' && c < 127 && !IsLower(c) && !IsUpper(c) && !IsDigit(c); }

bool SetHas(std::span<const std::uint32_t> set, int count, bool (*test)(char)) {
  for (int i = 0; i < count; ++i) {
    if (test(static_cast<char>(set[static_cast<std::size_t>(i)] & 0xFF))) return true;
  }
  return false;
}

bool MeetsOneOfEach(std::string_view w, const GeneratorOptions& o) {
  auto has = [w](bool (*test)(char)) { return std::any_of(w.begin(), w.end(), test); };
  if ((o.lower || o.all) && !has(IsLower)) return false;
  if ((o.upper || o.all) && !has(IsUpper)) return false;
  if ((o.numbers || o.all) && !has(IsDigit)) return false;
  if (o.all && !has(IsPunct)) return false;
  return true;
}

}  // namespace

void InitRandomState(GeneratorState& gen) {
  // Loops until it has a usable seed: a zero magnitude or one above kStateLimit is thrown away and
  // a new word drawn.
  while (gen.state == 0) {
    std::array<std::uint32_t, 1> w{};
    if (RandomWords(w) != kCryptoOk) {
      // No system randomness: a fixed non-zero start; the cipher step still scrambles it.
      gen.state = 1;
      return;
    }
    const std::uint32_t s = Magnitude(w[0]);
    if (s <= kStateLimit) gen.state = s;
  }
}

float Draw(GeneratorState& gen, const CipherState* cs) {
  InitRandomState(gen);
  if (cs != nullptr) {
    for (int round = 0; round < 2; ++round) {
      std::array<std::uint32_t, 1> in{gen.state};
      std::array<std::uint32_t, 2> out{};
      // A failed encryption leaves the state as it was for that round.
      if (WordEncrypt(*cs, out, in) == 1) gen.state = out[0];
    }
  }
  // A 32-bit state alone would tie every word of a run to one of 2^32 sequences (and a cipher
  // state that was never set up maps everything to one value); a fresh system word mixed in after
  // the cipher gives each character its own entropy.
  std::array<std::uint32_t, 1> fresh{};
  if (RandomWords(fresh) == kCryptoOk) gen.state ^= fresh[0];
  if (gen.state == 0) gen.state = 1;  // 0 means "not yet seeded"
  // The largest magnitude kept, kStateLimit, rounds to the same float as kDrawScale, so the draw
  // tops out at exactly 1.0, which PickPosition clamps.
  const std::uint32_t m = std::min(Magnitude(gen.state), kStateLimit);
  return static_cast<float>(m) / kDrawScale;
}

int PickPosition(int count, float f) {
  if (count <= 0) return 0;
  int i = static_cast<int>(static_cast<float>(count) * f);
  // With count 10, f = 1.0 gives 10 and is clamped to 9; f = 0.35 gives 3.
  if (i >= count) i = count - 1;
  if (i < 0) i = 0;
  return i;
}

int GenerateWord(SecretString& out, const GeneratorOptions& options, std::span<const std::uint32_t> set, int count,
                 GeneratorState& gen, const CipherState* cs) {
  out.clear();
  if (count <= 0) {
    ReportMessage("Nothing to do...\nSelect one or more character set options.");
    return kWordNothing;
  }
  // Never index past the span, whatever count says.
  count = std::min<int>(count, static_cast<int>(set.size()));
  if (options.length > kMaxWordLength) {
    ReportMessage("Word length too long...\nIt exceeds the allowed maximum password size.");
    return kWordNothing;
  }
  if (CheckLength(options.length, options.lower, options.upper, options.numbers, options.all, options.oneOfEach,
                  true) != kLengthValid) {
    return kWordNothing;
  }
  // A first-lower rule over a set without lower-case letters can never be met.
  const bool firstLower = options.firstLower && SetHas(set, count, IsLower);

  InitRandomState(gen);
  (void)Draw(gen, cs);
  const auto length = static_cast<std::size_t>(options.length);
  std::array<char, kResultBufferSize> word{};
  // A length that passes CheckLength fits the buffer, since kMaxWordLength is below
  // kResultBufferSize. A word that breaks a rule is rebuilt from scratch; after kMaxWordAttempts
  // tries the call gives up with a message.
  for (int attempt = 0; attempt < kMaxWordAttempts; ++attempt) {
    for (std::size_t i = 0; i < length; ++i) {
      word[i] = static_cast<char>(set[static_cast<std::size_t>(PickPosition(count, Draw(gen, cs)))] & 0xFF);
    }
    const std::string_view w(word.data(), length);
    if (firstLower && !IsLower(w[0])) continue;
    if (options.oneOfEach && !MeetsOneOfEach(w, options)) continue;
    out.assign(w);
    // The buffer is wiped both here and on the give-up path, so the characters are not left on the
    // stack.
    SecureWipe(word.data(), word.size());
    return kWordDone;
  }
  SecureWipe(word.data(), word.size());
  ReportMessage("Unable to generate a word with these options...\nChange the options and try again.");
  return kWordNothing;
}

int GenerateWordFor(SecretString& out, const GeneratorOptions& options, GeneratorState& gen, const CipherState* cs) {
  std::array<std::uint32_t, kMaxSetSize> set{};
  // A count of 0 from BuildSet (no class selected) ends in GenerateWord's "Nothing to do" report.
  const int count = BuildSet(set, MasterCharacterTable(), options.lower, options.upper, options.numbers, options.all);
  return GenerateWord(out, options, set, count, gen, cs);
}

}  // namespace quorvel
