// The text-mode generator screen reached from the change screen.
#include <algorithm>

#include "textui/TextUiFixture.h"

namespace quorvel::test {
namespace {

using GenerateWordScreenTest = TextUiTest;

TEST_F(GenerateWordScreenTest, GeneratesPasswordAndStoresSettings) {
  Put(table, {.name = "alpha"});
  // Line 6 (password), 2 = generate; numbers only, length 12; then leave the change screen.
  Run("1\n6\n2\n1\n0\n2\n0\n8\n12\n0\n0\n", {false, true}, ChangeSysFrmTX);
  const std::string pw = Text(table.SysPW[1]);
  ASSERT_EQ(pw.size(), 12u) << Out();
  EXPECT_TRUE(std::all_of(pw.begin(), pw.end(), [](char c) { return c >= '0' && c <= '9'; }));
  const AuxEntry& e = table.ExData[1]->entries[1];
  EXPECT_EQ(e.size, 12);
  EXPECT_EQ(e.flags, kHideFlag | kGenNumbers);
  EXPECT_NE(Out().find("   The following are the present random word geration options for this word:\n"
                       " 1)  The \"lower case letters\" option is Set\n"
                       " 2)  The \"upper case letters\" option is Set\n"
                       " 3)  The \"numbers\" option is Set\n"
                       " 4)  The \"all printable characters\" option is Not Set\n"
                       " 5)  The \"custom set of characters\" option is Not Available\n"
                       " 6)  The \"force first character to lower case\" option is Not Set\n"
                       " 7)  The \"force one of each character type\" option is Not Set\n"
                       " 8)  The word length is set to 16\n"),
            std::string::npos);
}

TEST_F(GenerateWordScreenTest, NewListStartsWithDialogDefaults) {
  Put(table, {.name = "alpha"});
  table.ExData[1].reset();
  SecretString word;
  Run("0\n", {}, [&word](TextUiContext& c) { return GenerateWordTX(c, 1, 0, word); });
  EXPECT_NE(Out().find(" 7)  The \"force one of each character type\" option is Set\n"), std::string::npos);
  EXPECT_EQ(word.size(), 16u);
  ASSERT_NE(table.ExData[1], nullptr);
  EXPECT_EQ(table.ExData[1]->entries[0].flags & kGenOneOfEach, kGenOneOfEach);
}

TEST_F(GenerateWordScreenTest, AuxValueEntryIsMadeWhenTheCountGrew) {
  Put(table, {.name = "alpha"});
  // Two auxiliary secrets, then line 13 (value of #2) generated with all printable, length 20.
  Run("1\n8\n2\n13\n2\n4\n1\n8\n20\n0\n0\n", {false, true}, ChangeSysFrmTX);
  ASSERT_EQ(table.ExData[1]->count, 2);
  EXPECT_EQ(table.ExData[1]->entries[3].value.size(), 20u);
  EXPECT_EQ(table.ExData[1]->entries[3].flags & kGenAll, kGenAll);
}

TEST_F(GenerateWordScreenTest, AllOffAfterFirstLowerWithoutLowerDoesNotHang) {
  Put(table, {.name = "alpha"});
  SecretString word;
  // All on, lower off, first-lower on (kept: all has lower case), all off, generate.
  Run("4\n1\n1\n0\n6\n1\n4\n0\n0\n", {}, [&word](TextUiContext& c) { return GenerateWordTX(c, 1, 1, word); });
  EXPECT_EQ(word.size(), 16u);
  EXPECT_EQ(table.ExData[1]->entries[1].flags & kGenFirstLower, 0);
}

TEST_F(GenerateWordScreenTest, RefusedLengthLeavesTheResultEmpty) {
  Put(table, {.name = "alpha"});
  SecretString word("old");
  // All printable and one-of-each with length 3.
  Run("4\n1\n7\n1\n8\n3\n0\n", {}, [&word](TextUiContext& c) { return GenerateWordTX(c, 1, 1, word); });
  EXPECT_TRUE(word.empty());
  EXPECT_TRUE(Saw("Word length can not be less than 4..."));
  EXPECT_EQ(table.ExData[1]->entries[1].size, 3);  // the settings are kept all the same
}

}  // namespace
}  // namespace quorvel::test
