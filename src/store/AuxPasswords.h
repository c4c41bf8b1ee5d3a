#pragma once
// Resizing a secret's list of auxiliary passwords (0 to 5 pairs of entries) and the questions
// asked before a new number of pairs is taken.
#include <cstdint>
#include <string_view>

#include "store/SecretTable.h"

namespace quorvel {

// Sets the list's entry count to n (twice the number of auxiliary passwords). New pairs are
// "Extra k" / "Password" (hidden), with empty values and every tag stamped; dropped entries are
// wiped. n odd, negative or above 10 leaves the list unchanged. Returns the count afterwards.
std::int32_t ResizeAuxPasswords(AuxList& list, std::int32_t n);

// The number of auxiliary passwords to store when the user asks for `wanted` on the secret
// `name` that has `current`: more than 5 is refused ("Too many Auxilary Passwords...") and keeps
// `current`; fewer than `current` asks first and keeps `current` unless the answer is Yes.
int RequestAuxPasswordCount(std::string_view name, int current, int wanted);

}  // namespace quorvel
