#pragma once
// The seed cipher of the old formats (the master-password line and, in formats 2 and 8, the
// record passwords). Each plain byte is XORed with one byte of a stream keyed by the file's seed
// and written as two upper-case hex digits, so a line holds twice as many characters as its
// plain text. The stream: s = seed (1 … 2147483562); for every byte s = 40014 · s mod
// 2147483563, and the key byte is bits 8 … 15 of s. It only hides text from a glance; the
// extended format is the protected one.
#include <string>
#include <string_view>

#include "platform/SecureMemory.h"

namespace quorvel {

std::string SeedEncipher(int seed, std::string_view plain);
// False for an odd length or a character that is not a hex digit (out is then empty).
bool SeedDecipher(int seed, std::string_view line, SecretString& out);

}  // namespace quorvel
