#pragma once
// Keyword substitution in prompt records and instruction texts.
// ReplaceText2(text, pairs): a copy of text in which every occurrence of each keyword is replaced
// by its value. The text is scanned once, left to right; where several keywords start at the same
// place the first pair wins, and substituted values are never scanned again (a secret name that
// happens to contain "STATE" stays as typed). No pairs: a plain copy. nullopt only when memory
// runs out ("out of memory at line %i in ReplaceText2" is reported).
#include <optional>
#include <string_view>
#include <vector>

#include "platform/SecureMemory.h"

namespace quorvel {

struct TextPair {
  std::string_view keyword;
  std::string_view value;
};

using TextPairs = std::vector<TextPair>;

std::optional<SecretString> ReplaceText2(std::string_view text, const TextPairs& pairs);

// Index of the first pair whose keyword does not occur in text (an empty keyword never occurs),
// or -1 when every keyword is there.
int FindMissingKeyword(std::string_view text, const TextPairs& pairs);

}  // namespace quorvel
