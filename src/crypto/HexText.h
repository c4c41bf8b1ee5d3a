#pragma once
// Hex lines of the database file: k words written as upper-case hex digits at full width
// (8 per 32-bit word, 4 per 16-bit word, 2 per byte), word 0 first, most significant digit
// first. Fixed width both ways: a leading zero word is still a word.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

inline constexpr int kHexExact = -1;  // parse result: exactly the expected number of words

std::string HexFromWords32(std::span<const std::uint32_t> words);
std::string HexFromWords16(std::span<const std::uint16_t> words);
std::string HexFromBytes(std::span<const unsigned char> bytes);

// Writes the rendering and a line feed; returns the characters written including the line feed
// (17 for two 32-bit words, 33 for eight 16-bit words, 129 for sixteen 32-bit words), or -1.
int WriteHexWords32(std::FILE* f, std::span<const std::uint32_t> words);
int WriteHexWords16(std::FILE* f, std::span<const std::uint16_t> words);

// Converts text into exactly out.size() words. Returns kHexExact when the text is exactly that
// many words of hex digits (either case); otherwise the number of words the text would make
// (0 when it holds anything but hex digits) and out is zeroed.
int ParseHexWords32(std::span<std::uint32_t> out, std::string_view text);
int ParseHexWords16(std::span<std::uint16_t> out, std::string_view text);

// Two digits per byte; false for an odd length or a character that is not a hex digit.
bool ParseHexBytes(std::vector<unsigned char>& out, std::string_view text);

}  // namespace quorvel
