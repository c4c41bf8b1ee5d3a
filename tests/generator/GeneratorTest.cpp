// The random word generator: character table and sets, the draw, the word rules, the length check
// and the option rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "generator/CharacterSet.h"
#include "generator/GeneratorOptions.h"
#include "generator/RandomWord.h"
#include "support/MessageRecorder.h"

namespace quorvel::test {
namespace {

GeneratorOptions Only(bool lower, bool upper, bool numbers, bool all = false) {
  GeneratorOptions o;
  o.lower = lower;
  o.upper = upper;
  o.numbers = numbers;
  o.all = all;
  o.oneOfEach = false;
  return o;
}

std::string Generate(const GeneratorOptions& o, GeneratorState& gen, const CipherState* cs = nullptr) {
  SecretString w;
  EXPECT_EQ(GenerateWordFor(w, o, gen, cs), kWordDone);
  return std::string(w.view());
}

// Pins the layout of the master table: digits at 2 to 11, upper case at 12 to 37 and lower case at
// 38 to 63. Punctuation fills 64 to 95 in ASCII order, in four runs: '!' to '/', ':' to '@', '['
// to '`' and '{' to '~'.
TEST(CharacterSetTest, MasterTableLayout) {
  const auto& t = MasterCharacterTable();
  EXPECT_EQ(t[2], '0');
  EXPECT_EQ(t[11], '9');
  EXPECT_EQ(t[12], 'A');
  EXPECT_EQ(t[37], 'Z');
  EXPECT_EQ(t[38], 'a');
  EXPECT_EQ(t[63], 'z');
  EXPECT_EQ(t[64], '!');
  EXPECT_EQ(t[78], '/');
  EXPECT_EQ(t[79], ':');
  EXPECT_EQ(t[85], '@');
  EXPECT_EQ(t[86], '[');
  EXPECT_EQ(t[91], '`');
  EXPECT_EQ(t[92], '{');
  EXPECT_EQ(t[95], '~');
}

// Each case gives the class flags, the expected set size and the expected first member. With "all"
// on, the set is always the 94 table characters starting at '0' (10 digits, 26 + 26 letters, 32
// punctuation), even when other classes are also set.
TEST(CharacterSetTest, SetsInClassOrderAndAllReplacesThem) {
  std::array<std::uint32_t, kMaxSetSize> set{};
  const auto& t = MasterCharacterTable();
  struct Case {
    bool lower, upper, numbers, all;
    int count;
    char first;
  };
  for (const Case& c : {Case{true, true, true, false, 62, 'a'}, Case{false, true, true, false, 36, 'A'},
                        Case{false, false, true, false, 10, '0'}, Case{true, false, false, false, 26, 'a'},
                        Case{false, false, false, false, 0, 0}, Case{false, false, false, true, 94, '0'},
                        Case{true, false, true, true, 94, '0'}}) {
    // BuildSet fills the set from its start and returns how many entries it filled; entries past
    // that count are not checked.
    const int n = BuildSet(set, t, c.lower, c.upper, c.numbers, c.all);
    EXPECT_EQ(n, c.count);
    // With no class selected the count is 0, so set[0] holds nothing meaningful and is skipped.
    if (n > 0) {
      EXPECT_EQ(static_cast<char>(set[0]), c.first);
    }
  }
  // With all three classes the order is lower, upper, digits: 'a' at 0, 'A' at 26, '0' at 52.
  EXPECT_EQ(BuildSet(set, t, true, true, true, false), 62);
  EXPECT_EQ(static_cast<char>(set[26]), 'A');
  EXPECT_EQ(static_cast<char>(set[52]), '0');
}

// Draw stays inside [0, 1] with both ends allowed, so PickPosition must map 1.0 to the last index,
// 9 for a size of 10, not to 10. 0.55 gives 5, consistent with rounding down 5.5.
TEST(DrawTest, ValuesInRangeAndPickCovers) {
  GeneratorState gen;
  for (int i = 0; i < 1000; ++i) {
    const float f = Draw(gen, nullptr);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
  // The generator state has moved off zero after the draws.
  EXPECT_NE(gen.state, 0u);
  EXPECT_EQ(PickPosition(10, 1.0f), 9);
  EXPECT_EQ(PickPosition(10, 0.0f), 0);
  EXPECT_EQ(PickPosition(10, 0.55f), 5);
}

TEST(DrawTest, UnsetCipherStateStillGivesVaryingWords) {
  // A cipher state that was never set up maps every input to the same output; the fresh system
  // word mixed into each draw keeps the words random anyway.
  CipherState cs;
  GeneratorState gen;
  std::set<std::string> words;
  // Twenty words must give more than 15 distinct ones, which leaves room for a few chance repeats.
  for (int i = 0; i < 20; ++i) words.insert(Generate(Only(true, true, true), gen, &cs));
  EXPECT_GT(words.size(), 15u);
}

// 40 words of 50 digits make 2000 draws, so every digit, '9' at the top of the ten-member set
// included, has to come up.
TEST(GenerateWordTest, NumbersOnlyUsesEveryDigit) {
  GeneratorState gen;
  GeneratorOptions o = Only(false, false, true);
  o.length = 50;
  std::set<char> seen;
  for (int i = 0; i < 40; ++i) {
    const std::string w = Generate(o, gen);
    ASSERT_EQ(w.size(), 50u);
    for (char c : w) {
      ASSERT_TRUE(c >= '0' && c <= '9') << w;
      seen.insert(c);
    }
  }
  EXPECT_EQ(seen.size(), 10u);
}

// At length 2, one-of-each with lower case and digits leaves no free position: each word is
// exactly one letter and one digit, in either order.
TEST(GenerateWordTest, OneOfEachLowerAndNumbersAtLengthTwo) {
  GeneratorState gen;
  GeneratorOptions o = Only(true, false, true);
  o.oneOfEach = true;
  o.length = 2;
  for (int i = 0; i < 300; ++i) {
    const std::string w = Generate(o, gen);
    ASSERT_EQ(w.size(), 2u);
    const int lower = static_cast<int>(std::count_if(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    const int digits = static_cast<int>(std::count_if(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }));
    ASSERT_EQ(lower, 1) << w;
    ASSERT_EQ(digits, 1) << w;
  }
}

// With "all" and one-of-each, punctuation and upper case both have to appear in every 4-character
// word.
TEST(GenerateWordTest, OneOfEachWithAllHasPunctuation) {
  GeneratorState gen;
  GeneratorOptions o = Only(false, false, false, true);
  o.oneOfEach = true;
  o.length = 4;
  for (int i = 0; i < 100; ++i) {
    const std::string w = Generate(o, gen);
    ASSERT_TRUE(std::any_of(w.begin(), w.end(), [](char c) { return std::ispunct(static_cast<unsigned char>(c)); }));
    ASSERT_TRUE(std::any_of(w.begin(), w.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); }));
  }
}

// Across 300 words the first character is a lower-case letter every time, even though upper case
// and digits are also in the set.
TEST(GenerateWordTest, FirstLowerAlwaysStartsWithALetter) {
  GeneratorState gen;
  GeneratorOptions o = Only(true, true, true);
  o.firstLower = true;
  o.length = 8;
  for (int i = 0; i < 300; ++i) {
    const std::string w = Generate(o, gen);
    ASSERT_TRUE(w[0] >= 'a' && w[0] <= 'z') << w;
  }
}

TEST(GenerateWordTest, LengthLimits) {
  MessageRecorder rec;
  GeneratorState gen;
  GeneratorOptions o = Only(true, true, true);
  // kMaxWordLength yields a 229-character word; one more is refused below.
  o.length = kMaxWordLength;
  EXPECT_EQ(Generate(o, gen).size(), 229u);
  // 230 is cut back to 229 and the limit message is shown.
  SetWordLength(o, 230);
  EXPECT_EQ(o.length, 229);
  EXPECT_TRUE(rec.Saw("Word length too long...\nIt exceeds the allowed maximum password size."));
}

// The old "old" content must be cleared, not left in place, when no word can be made.
TEST(GenerateWordTest, NoClassSelectedIsNothingToDo) {
  MessageRecorder rec;
  GeneratorState gen;
  SecretString w("old");
  EXPECT_EQ(GenerateWordFor(w, Only(false, false, false), gen, nullptr), kWordNothing);
  EXPECT_TRUE(w.empty());
  EXPECT_TRUE(rec.Saw("Nothing to do...\nSelect one or more character set options."));
}

// The cases show the minimum depends on the flags. The first three flags with the fifth need 3
// characters, and the fourth with the fifth and sixth needs 4. Length 0 is always invalid.
TEST(CheckLengthTest, MinimumsAndMessages) {
  MessageRecorder rec;
  EXPECT_EQ(CheckLength(3, false, false, false, true, true, true), kLengthInvalid);
  EXPECT_TRUE(rec.Saw("Word length can not be less than 4...\nIncrease the password length or de-select the option "
                      "to force one of each type."));
  EXPECT_EQ(CheckLength(4, false, false, false, true, true, true), kLengthValid);
  EXPECT_EQ(CheckLength(2, true, true, true, false, true, true), kLengthInvalid);
  EXPECT_TRUE(rec.Saw("Word length can not be less than 3..."));
  EXPECT_EQ(CheckLength(2, true, true, true, false, false, true), kLengthValid);
  EXPECT_EQ(CheckLength(0, true, false, false, false, false, true), kLengthInvalid);
  EXPECT_TRUE(rec.Saw("Word length must be greater than zero...\nIncrease the password length."));
  // The message count is taken first, so the next call can prove it adds none when its last flag
  // is false.
  const auto before = rec.messages().size();
  EXPECT_EQ(CheckLength(0, true, false, false, false, false, false), kLengthInvalid);
  EXPECT_EQ(rec.messages().size(), before);

  // GenerateWord refuses the same lengths rather than searching for a word that cannot exist.
  GeneratorState gen;
  // "All" with one-of-each at length 3 is below the 4-character minimum checked above, so
  // GenerateWordFor gives kWordNothing and an empty word.
  GeneratorOptions o = Only(false, false, false, true);
  o.oneOfEach = true;
  o.length = 3;
  SecretString w;
  EXPECT_EQ(GenerateWordFor(w, o, gen, nullptr), kWordNothing);
  EXPECT_TRUE(w.empty());
}

// Turning Lower on clears "all". Turning Lower off drops firstLower, and turning FirstLower on
// sets lower.
TEST(OptionRulesTest, SideRules) {
  MessageRecorder rec;
  GeneratorOptions o;
  SetGeneratorOption(o, GeneratorOption::All, true);
  SetGeneratorOption(o, GeneratorOption::Lower, true);
  EXPECT_FALSE(o.all);
  o.firstLower = true;
  SetGeneratorOption(o, GeneratorOption::Lower, false);
  EXPECT_FALSE(o.firstLower);
  SetGeneratorOption(o, GeneratorOption::FirstLower, true);
  EXPECT_TRUE(o.lower);
  o = GeneratorOptions{};
  o.lower = false;
  o.all = true;
  o.firstLower = true;
  // Numbers on clears "all"; with lower already off, no lower-case class is left, so firstLower is
  // dropped too.
  SetGeneratorOption(o, GeneratorOption::Numbers, true);
  EXPECT_FALSE(o.all);
  EXPECT_FALSE(o.firstLower);
  // The custom option cannot be switched on; the request only brings up its message.
  SetGeneratorOption(o, GeneratorOption::Custom, true);
  EXPECT_FALSE(o.custom);
  EXPECT_TRUE(rec.Saw("The custom set option is disabled in this version of the program."));
}

TEST(OptionRulesTest, AllOffWithoutLowerDropsFirstLower) {
  // Lower off while "all" is on, first-lower on (allowed: "all" has lower case), then "all" off:
  // upper and numbers remain, none of them lower case.
  GeneratorOptions o;
  SetGeneratorOption(o, GeneratorOption::All, true);
  SetGeneratorOption(o, GeneratorOption::Lower, false);
  SetGeneratorOption(o, GeneratorOption::FirstLower, true);
  // FirstLower is accepted with lower off because "all" still supplies lower case.
  EXPECT_TRUE(o.firstLower);
  EXPECT_FALSE(o.lower);
  SetGeneratorOption(o, GeneratorOption::All, false);
  EXPECT_FALSE(o.firstLower);
}

TEST(OptionRulesTest, FirstLowerWithoutLowerCaseLettersStillFinishes) {
  // Options stored by an older run can hold the unsatisfiable combination directly.
  GeneratorState gen;
  GeneratorOptions o = Only(false, true, true);
  o.firstLower = true;
  o.length = 6;
  // Generate asserts kWordDone, so this proves the run ends with a 6-character word instead of
  // searching forever for a lower-case first character.
  const std::string w = Generate(o, gen);
  EXPECT_EQ(w.size(), 6u);
}

// The entry starts with the hidden flag; storing the options must add the generator bits without
// clearing it, put the length in size and zero number.
TEST(OptionStorageTest, RoundTripKeepsHideBit) {
  AuxEntry e = NewAuxEntry(kEntryFlagsHidden, std::tm{});
  GeneratorOptions o = Only(false, true, false);
  o.oneOfEach = true;
  o.firstLower = false;
  o.length = 40;
  StoreGeneratorOptions(o, e);
  // Only upper and one-of-each add bits, since lower, numbers, "all" and firstLower are off.
  EXPECT_EQ(e.flags, kHideFlag | kGenUpper | kGenOneOfEach);
  EXPECT_EQ(e.size, 40);
  EXPECT_EQ(e.number, 0);
  const GeneratorOptions back = LoadGeneratorOptions(e);
  EXPECT_TRUE(back.upper);
  EXPECT_FALSE(back.lower);
  EXPECT_TRUE(back.oneOfEach);
  EXPECT_EQ(back.length, 40);
}

}  // namespace
}  // namespace quorvel::test
