/*
 * Checks Sha512 against vectors. A case may repeat its Text field Repeat times to build long
 * messages, and each digest is compared as lower-case hex.
 */
#include <gtest/gtest.h>

#include <string>

#include "VectorFile.h"
#include "crypto/HexText.h"
#include "crypto/Sha512.h"

namespace quorvel {
namespace {

std::string LowerHex(const unsigned char* d, std::size_t n) {
  std::string s = HexFromBytes({d, n});
  // HexFromBytes writes upper-case digits, as the hex tests show, so they are lowered to match the
  // Out values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(Sha512, MatchesPublishedAndBoundaryVectors) {
  auto cases = test::LoadVectors("sha512.vec");
  ASSERT_GE(cases.size(), 4u);
  for (const auto& c : cases) {
    std::string msg;
    int repeat = c.count("Repeat") ? std::stoi(c.at("Repeat")) : 1;
    for (int i = 0; i < repeat; ++i) msg += c.at("Text");
    unsigned char digest[kSha512DigestSize];
    Sha512(reinterpret_cast<const unsigned char*>(msg.data()), msg.size(), digest);
    EXPECT_EQ(LowerHex(digest, sizeof digest), c.at("Out")) << "length " << msg.size();
  }
}

}  // namespace
}  // namespace quorvel
