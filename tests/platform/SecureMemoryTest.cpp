#include <gtest/gtest.h>

#include "platform/SecureMemory.h"

namespace quorvel {
namespace {

TEST(SecureMemory, SecureWipeZeroes) {
  char* block = static_cast<char*>(::operator new(16));
  std::memset(block, 'x', 16);
  SecureWipe(block, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(block[i], 0);
  ::operator delete(block);
}

TEST(SecureMemory, SecretStringWipesOnTruncateAndClear) {
  SecretString s("hunter2-password");
  const char* raw = s.c_str();
  s.truncate(6);
  EXPECT_EQ(s.view(), "hunter");
  for (int i = 6; i < 16; ++i) EXPECT_EQ(raw[i], 0) << i;
  s.clear();
  EXPECT_TRUE(s.empty());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(raw[i], 0) << i;
}

TEST(SecureMemory, SecretStringCopiesAndAppends) {
  SecretString a("abc");
  SecretString b = a;
  b.append("def");
  EXPECT_EQ(a.view(), "abc");
  EXPECT_EQ(b.view(), "abcdef");
  EXPECT_STREQ(b.c_str(), "abcdef");
  SecretString c = std::move(b);
  EXPECT_EQ(c.view(), "abcdef");
  EXPECT_TRUE(b.empty());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(SecureMemory, SecretStringTakesLiterals) {
  SecretString s;
  s = "literal";
  EXPECT_TRUE(s == "literal");
  EXPECT_FALSE(s == "other");
  s = nullptr;
  EXPECT_TRUE(s.empty());
}

}  // namespace
}  // namespace quorvel
