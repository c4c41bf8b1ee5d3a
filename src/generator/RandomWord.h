#pragma once
// Drawing random words: the generator's 32-bit random state advanced through the word cipher,
// a fresh word from the system's generator mixed in before every step, and the word built from
// the selected set under the first-lower and one-of-each rules.
#include <cstdint>
#include <span>

#include "crypto/CipherState.h"
#include "generator/CharacterSet.h"
#include "generator/GeneratorOptions.h"
#include "platform/SecureMemory.h"

namespace quorvel {

// Results of GenerateWord.
inline constexpr int kWordDone = 1;
inline constexpr int kWordNothing = 0;  // empty set, refused length, or no word could be found

// Tries before giving up on a word that does not meet its rules (only a broken random source
// gets near this).
inline constexpr int kMaxWordAttempts = 100000;

// The run's random state: 0 until first use.
struct GeneratorState {
  std::uint32_t state = 0;
};

// Seeds the state from the system generator when it is still 0 (the seed is at most 2147483564).
void InitRandomState(GeneratorState& gen);

// One draw: a value in 0 .. 1. The state takes a fresh system word and then goes twice through
// the word cipher of `cs` (nullptr skips the cipher).
float Draw(GeneratorState& gen, const CipherState* cs);

// Position in a set of `count` characters for a draw f: floor(count * f), count - 1 for f = 1.
int PickPosition(int count, float f);

// Fills `out` with a word of options.length characters from set[0 .. count): with count 0
// "Nothing to do..." is reported; a length the rules cannot meet is refused with CheckLength's
// message. First-lower is only applied when the set holds lower-case letters. `out` is empty
// unless the result is kWordDone.
int GenerateWord(SecretString& out, const GeneratorOptions& options, std::span<const std::uint32_t> set, int count,
                 GeneratorState& gen, const CipherState* cs);

// Builds the set from the options and generates (the options' classes and rules).
int GenerateWordFor(SecretString& out, const GeneratorOptions& options, GeneratorState& gen, const CipherState* cs);

}  // namespace quorvel
