#pragma once
// "randgmp": the keyed pseudo-random generator behind the permutation. Each step counts the
// addend B up, takes z = B·A mod C and IDEA-encrypts it as a word-cipher pair into the state.
// It changes B in the cipher state; an addend set-up must follow before ciphering again.
#include <array>
#include <cstdint>

#include "crypto/CipherState.h"

namespace quorvel {

struct RandGmpState {
  std::array<std::uint32_t, 2> s{};  // s[0] most significant
};

void RandGmpStep(CipherState& cs, RandGmpState& st);

// A step, then r = ⌊ s · m / (C − 1) ⌋ (0 … m). Stores r's low word as s[0] and returns it;
// -1 when r does not fit in two words.
std::int64_t RandGmpNext(CipherState& cs, RandGmpState& st, std::uint32_t m);

}  // namespace quorvel
