#pragma once
// A field's generator settings: character classes, first-character and one-of-each rules and the
// word length, kept in the field's auxiliary-list entry (flag bits 1..64; bit 128 is the field's
// hide flag and is left alone), the rules that tie the options together, and the length check.
#include <cstdint>

#include "store/SecretTable.h"

namespace quorvel {

inline constexpr std::uint8_t kGenLower = 1;
inline constexpr std::uint8_t kGenUpper = 2;
inline constexpr std::uint8_t kGenNumbers = 4;
inline constexpr std::uint8_t kGenFirstLower = 8;
inline constexpr std::uint8_t kGenAll = 16;
inline constexpr std::uint8_t kGenCustom = 32;
inline constexpr std::uint8_t kGenOneOfEach = 64;
inline constexpr std::uint8_t kGenOptionBits = 127;

inline constexpr int kMaxWordLength = 229;
inline constexpr int kDefaultWordLength = 16;
inline constexpr std::size_t kResultBufferSize = 255;

// Results of CheckLength.
inline constexpr int kLengthValid = 1;
inline constexpr int kLengthInvalid = 0;

struct GeneratorOptions {
  bool lower = true;
  bool upper = true;
  bool numbers = true;
  bool firstLower = false;
  bool all = false;
  bool custom = false;
  bool oneOfEach = true;  // the defaults used when a secret has no auxiliary list yet
  int length = kDefaultWordLength;
  std::int32_t number = 0;  // index of a custom set; always 0 in this version
};

enum class GeneratorOption { Lower, Upper, Numbers, All, Custom, FirstLower, OneOfEach };

// The settings kept in an entry.
GeneratorOptions LoadGeneratorOptions(const AuxEntry& entry);
// Stores number, length and the seven option bits (no tags are stamped; the hide bit stays).
void StoreGeneratorOptions(const GeneratorOptions& options, AuxEntry& entry);
std::uint8_t GeneratorFlags(const GeneratorOptions& options);

// Turns one option on or off with the rules that keep the classes consistent: lower on turns
// "all" off, lower off turns first-lower off; upper or numbers on turn "all" off (and first-lower
// off when lower is off); first-lower on turns lower on when neither lower nor "all" is on;
// "all" off turns first-lower off when lower is off (no lower-case letter would be left for the
// first character). Custom: reports that it is disabled and stays off (number 0).
void SetGeneratorOption(GeneratorOptions& options, GeneratorOption which, bool on);

// Sets the length; 230 or more reports "Word length too long..." and uses kMaxWordLength.
void SetWordLength(GeneratorOptions& options, int length);

// kLengthValid, or kLengthInvalid (reported when `report` is set): below 1, or below the number
// of classes one-of-each needs (4 with "all").
int CheckLength(int length, bool lower, bool upper, bool numbers, bool all, bool oneOfEach, bool report);

}  // namespace quorvel
