#pragma once
// The built-in pre-keys and pre-seeds, used whenever the registry supplies none.
// NEVER CHANGE THESE VALUES: every database written without registry pre-keys depends on them,
// and a file can only be opened with the values it was written with.
// (Pre-keys: the SHA-512 initial hash values; pre-seeds: its first eight round constants —
// fixed, published numbers with nothing hidden in them. Value 1 is the most significant.)
#include <array>
#include <cstdint>

namespace quorvel {

inline constexpr std::array<std::uint64_t, 8> kDefaultPreKeys = {
    0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull, 0xA54FF53A5F1D36F1ull,
    0x510E527FADE682D1ull, 0x9B05688C2B3E6C1Full, 0x1F83D9ABFB41BD6Bull, 0x5BE0CD19137E2179ull,
};

inline constexpr std::array<std::uint64_t, 8> kDefaultPreSeeds = {
    0x428A2F98D728AE22ull, 0x7137449123EF65CDull, 0xB5C0FBCFEC4D3B2Full, 0xE9B5DBA58189DBBCull,
    0x3956C25BF348B538ull, 0x59F111F1B605D019ull, 0x923F82A4AF194F9Bull, 0xAB1C5ED5DA6D8118ull,
};

}  // namespace quorvel
