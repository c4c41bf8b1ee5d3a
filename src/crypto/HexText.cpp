/*
 * Renders and parses the fixed-width hex lines. Render and Parse are templates over the word type,
 * so the 32-bit, 16-bit and byte forms share one digit order and width rule. ParseHexBytes uses
 * the per-byte table instead, takes any even length and reports only success.
 */
#include "crypto/HexText.h"

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// -1 is the sentinel that both parsers test for.
constexpr int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// DigitValue of every byte, for the long lines of the database file.
constexpr auto kDigitValues = [] {
  std::array<signed char, 256> t{};
  // Bytes 128 to 255 become negative chars and so map to -1.
  for (int c = 0; c < 256; ++c) t[c] = static_cast<signed char>(DigitValue(static_cast<char>(c)));
  return t;
}();

template <class Word>
std::string Render(std::span<const Word> words) {
  constexpr int kDigitsPerWord = static_cast<int>(sizeof(Word)) * 2;
  // The string starts as all '0' characters of the final width, and every digit is then
  // overwritten.
  std::string s(words.size() * kDigitsPerWord, '0');
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::uint64_t v = words[i];
    // The lowest nibble lands rightmost: the 16-bit word 0xA3 renders as "00A3".
    for (int d = kDigitsPerWord - 1; d >= 0; --d) {
      s[i * kDigitsPerWord + d] = kDigits[v & 15];
      v >>= 4;
    }
  }
  return s;
}

template <class Word>
int Parse(std::span<Word> out, std::string_view text) {
  constexpr std::size_t kDigitsPerWord = sizeof(Word) * 2;
  // Zeroing first means every return other than kHexExact leaves out all zero.
  std::fill(out.begin(), out.end(), Word{0});
  // A character that is not a hex digit gives 0 even when the length is wrong. Empty text passes
  // this check: it then returns 0, or kHexExact when out is empty too.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return DigitValue(c) >= 0; })) return 0;
  // With 32-bit words, 12 digits give a count of 2. If out has two words, 16 digits were expected,
  // so 2 is returned and nothing is parsed.
  const std::size_t count = (text.size() + kDigitsPerWord - 1) / kDigitsPerWord;
  if (text.size() != out.size() * kDigitsPerWord) return static_cast<int>(count);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint64_t v = 0;
    for (std::size_t d = 0; d < kDigitsPerWord; ++d) v = (v << 4) | static_cast<unsigned>(DigitValue(text[i * kDigitsPerWord + d]));
    out[i] = static_cast<Word>(v);
  }
  return kHexExact;
}

int WriteLine(std::FILE* f, const std::string& s) {
  if (f == nullptr) return -1;
  // The returned count includes the line feed. A write error on either call gives -1.
  if (std::fputs(s.c_str(), f) < 0 || std::fputc('\n', f) == EOF) return -1;
  return static_cast<int>(s.size()) + 1;
}

}  // namespace

std::string HexFromWords32(std::span<const std::uint32_t> words) { return Render(words); }
std::string HexFromWords16(std::span<const std::uint16_t> words) { return Render(words); }
std::string HexFromBytes(std::span<const unsigned char> bytes) { return Render(bytes); }

int WriteHexWords32(std::FILE* f, std::span<const std::uint32_t> words) { return WriteLine(f, HexFromWords32(words)); }
int WriteHexWords16(std::FILE* f, std::span<const std::uint16_t> words) { return WriteLine(f, HexFromWords16(words)); }

int ParseHexWords32(std::span<std::uint32_t> out, std::string_view text) { return Parse(out, text); }
int ParseHexWords16(std::span<std::uint16_t> out, std::string_view text) { return Parse(out, text); }

bool ParseHexBytes(std::vector<unsigned char>& out, std::string_view text) {
  out.clear();
  // An odd length is rejected before anything is allocated.
  if (text.size() % 2 != 0) return false;
  out.resize(text.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = kDigitValues[static_cast<unsigned char>(text[2 * i])];
    const int lo = kDigitValues[static_cast<unsigned char>(text[2 * i + 1])];
    // Digit values are 0 to 15, so the OR is negative only when one of them is -1.
    if ((hi | lo) < 0) {
      // out is cleared so that a partly converted result is never returned.
      out.clear();
      return false;
    }
    out[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

}  // namespace quorvel
