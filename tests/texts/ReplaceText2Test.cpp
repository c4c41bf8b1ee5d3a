/*
 * Checks ReplaceText2, which replaces every occurrence of each pair's keyword with its value in
 * one left-to-right pass, and FindMissingKeyword, which returns the index of the first pair whose
 * keyword the text lacks, or -1 when all are present.
 */
#include <gtest/gtest.h>

#include "texts/ReplaceText2.h"

namespace quorvel {
namespace {

// Inserted values are never rescanned, and pair order does not let a later pair act on an earlier
// value: "aWHATb" and a value of "STATE" survive as written. Matches do not overlap, so "aaa" with
// "aa" gives "ba".
TEST(ReplaceText2, Table) {
  struct Case {
    const char* text;
    TextPairs pairs;
    const char* expected;
  } cases[] = {
      {"no pairs", {}, "no pairs"},
      {"", {{"A", "x"}}, ""},
      {" BANNER\n", {{"BANNER", "Select Yes or No"}}, " Select Yes or No\n"},
      {"STATE and STATE", {{"STATE", "Set"}}, "Set and Set"},  // every occurrence
      {"COLOR1BANNER", {{"COLOR1", "\033[1;31m"}, {"BANNER", "My Vaultrix"}}, "\033[1;31mMy Vaultrix"},
      {"WHAT is STATE", {{"WHAT", "Password"}, {"STATE", "aWHATb"}}, "Password is aWHATb"},  // values not rescanned
      {"WHAT is STATE", {{"STATE", "x"}, {"WHAT", "STATE"}}, "STATE is x"},
      {"V NUMSIZ INT 1", {{"NUMSIZ", "10000"}, {"INT", "ANY"}}, "V 10000 ANY 1"},
      {"abc", {{"abc", ""}}, ""},
      {"aaa", {{"aa", "b"}}, "ba"},  // left to right, no overlap
      {"SETTINGSLOCATION/x EXECUTABLELOCATION",
       {{"SETTINGSLOCATION", "/home/u/.local/share/passwdData"}, {"EXECUTABLELOCATION", "/usr/bin"}},
       "/home/u/.local/share/passwdData/x /usr/bin"},
  };
  for (const auto& c : cases) {
    auto out = ReplaceText2(c.text, c.pairs);
    // has_value must hold for every case, because none of these inputs is expected to fail.
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->view(), c.expected) << c.text;
  }
}

TEST(ReplaceText2, MissingKeyword) {
  EXPECT_EQ(FindMissingKeyword("Enter ITEMS to OPERATION", {{"ITEMS", "x"}, {"OPERATION", "y"}}), -1);
  EXPECT_EQ(FindMissingKeyword("Enter ITEMS", {{"ITEMS", "x"}, {"OPERATION", "y"}}), 1);
  // An empty keyword counts as missing and gives its index, 0.
  EXPECT_EQ(FindMissingKeyword("Enter ITEMS", {{"", "x"}}), 0);
  EXPECT_EQ(FindMissingKeyword("anything", {}), -1);
}

}  // namespace
}  // namespace quorvel
