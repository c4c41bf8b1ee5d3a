/*
 * Converts a field's generator settings between the packed form in an auxiliary-list entry (a flag
 * byte, a size and a number) and GeneratorOptions, and keeps the rules that tie the options
 * together. LoadGeneratorOptions and StoreGeneratorOptions are the two halves of one round trip,
 * and StoreGeneratorOptions uses GeneratorFlags to pack the seven booleans. SetGeneratorOption and
 * SetWordLength change one setting at a time. CheckLength is the test a length must pass before a
 * word is generated.
 */
#include "generator/GeneratorOptions.h"

#include "messages/Messages.h"

namespace quorvel {

GeneratorOptions LoadGeneratorOptions(const AuxEntry& entry) {
  GeneratorOptions o;
  // Each option is its own bit, so any mix of the seven reads back; bit 128 is not looked at here.
  const std::uint8_t f = entry.flags;
  o.lower = (f & kGenLower) != 0;
  o.upper = (f & kGenUpper) != 0;
  o.numbers = (f & kGenNumbers) != 0;
  o.firstLower = (f & kGenFirstLower) != 0;
  o.all = (f & kGenAll) != 0;
  o.custom = (f & kGenCustom) != 0;
  o.oneOfEach = (f & kGenOneOfEach) != 0;
  o.length = entry.size;
  // A stored size outside 1 .. kMaxWordLength is clamped rather than refused, e.g. 0 becomes 1 and
  // 300 becomes 229.
  if (o.length < 1) o.length = 1;
  if (o.length > kMaxWordLength) o.length = kMaxWordLength;
  o.number = entry.number;
  return o;
}

std::uint8_t GeneratorFlags(const GeneratorOptions& o) {
  std::uint8_t f = 0;
  if (o.lower) f |= kGenLower;
  if (o.upper) f |= kGenUpper;
  if (o.numbers) f |= kGenNumbers;
  if (o.firstLower) f |= kGenFirstLower;
  if (o.all) f |= kGenAll;
  if (o.custom) f |= kGenCustom;
  if (o.oneOfEach) f |= kGenOneOfEach;
  return f;
}

void StoreGeneratorOptions(const GeneratorOptions& o, AuxEntry& entry) {
  entry.number = o.number;
  entry.size = static_cast<std::int16_t>(o.length);
  // Only the seven option bits are replaced: flags 0x85 (hide bit plus lower and numbers) stored
  // with only upper on give 0x80 | 2 = 0x82.
  entry.flags = static_cast<std::uint8_t>((entry.flags & ~kGenOptionBits) | GeneratorFlags(o));
}

void SetGeneratorOption(GeneratorOptions& o, GeneratorOption which, bool on) {
  switch (which) {
    case GeneratorOption::Lower:
      o.lower = on;
      if (on) o.all = false;
      else o.firstLower = false;
      break;
    case GeneratorOption::Upper:
    case GeneratorOption::Numbers:
      (which == GeneratorOption::Upper ? o.upper : o.numbers) = on;
      if (on) {
        o.all = false;
        if (!o.lower) o.firstLower = false;
      }
      break;
    case GeneratorOption::All:
      o.all = on;
      // Without "all" and without lower case the first character could never be a lower-case
      // letter, and generation would never finish.
      if (!on && !o.lower) o.firstLower = false;
      break;
    case GeneratorOption::Custom:
      ReportMessage("The custom set option is disabled in this version of the program.");
      o.custom = false;
      o.number = 0;
      break;
    case GeneratorOption::FirstLower:
      o.firstLower = on;
      if (on && !o.lower && !o.all) o.lower = true;
      break;
    case GeneratorOption::OneOfEach:
      o.oneOfEach = on;
      break;
  }
}

void SetWordLength(GeneratorOptions& o, int length) {
  // Only the top is clamped here; lengths below 1 pass through and are refused later by
  // CheckLength.
  if (length > kMaxWordLength) {
    ReportMessage("Word length too long...\nIt exceeds the allowed maximum password size.");
    length = kMaxWordLength;
  }
  o.length = length;
}

int CheckLength(int length, bool lower, bool upper, bool numbers, bool all, bool oneOfEach, bool report) {
  if (length < 1) {
    if (report) ReportMessage("Word length must be greater than zero...\nIncrease the password length.");
    return kLengthInvalid;
  }
  if (oneOfEach) {
    // With "all", four classes must show up (lower, upper, digit, punctuation, as MeetsOneOfEach
    // demands) whatever the other flags say; otherwise one per selected class, e.g. lower and
    // numbers on give a minimum of 2.
    const int minimum = all ? 4 : (lower ? 1 : 0) + (upper ? 1 : 0) + (numbers ? 1 : 0);
    if (length < minimum) {
      if (report) {
        ReportMessage(
            "Word length can not be less than %i...\nIncrease the password length or de-select the option to "
            "force one of each type.",
            minimum);
      }
      return kLengthInvalid;
    }
  }
  return kLengthValid;
}

}  // namespace quorvel
