// The file layer names why the silent primitives refused.
#include <gtest/gtest.h>

#include <string>

#include "crypto/Mpz.h"
#include "dbfile/CryptoReport.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

// Checks that the reporting wrappers name each refusal of the packing and cipher set-up routines
// exactly once, and stay silent on success. Each case gets its own MessageRecorder, so messages
// never carry over between cases. PackTextReported must return zero with one message when it
// refuses, and a positive count with none otherwise. ReportCipherSetup hands back the code it is
// given, and for kModulusNot64 it shows the modulus in hex.
TEST(CryptoReport, PackingRefusalsAreNamedOnce) {
  struct Case {
    std::string text;
    int mode;
    const char* message;
  } cases[] = {
      {"ab\x80", kPackStored, "String contains illegal characters!"},
      {std::string(1025, 'a'), kPackMaster, "String is too long to encode!"},
      {"fine", kPackStored, nullptr},
  };
  for (const Case& c : cases) {
    test::MessageRecorder rec;
    SecureBytes out;
    int n = PackTextReported(out, c.text, c.mode);
    if (c.message == nullptr) {
      EXPECT_GT(n, 0);
      EXPECT_TRUE(rec.messages().empty());
    } else {
      EXPECT_EQ(n, 0);
      ASSERT_EQ(rec.messages().size(), 1u);
      EXPECT_EQ(rec.messages()[0].text, c.message);
    }
  }
}

TEST(CryptoReport, ModulusOtherThan64BitsIsShown) {
  test::MessageRecorder rec;
  CipherState cs;
  mpz_set_ui(cs.modulus.get(), 676);  // as a 96-bit multiplier set-up would leave it, shown in hex
  EXPECT_EQ(ReportCipherSetup(kModulusNot64, cs), kModulusNot64);
  ASSERT_EQ(rec.messages().size(), 1u);
  EXPECT_EQ(rec.messages()[0].text, "randgmp is not properly initialized. lshiftxbyte =    2a4\n");
  // kNoInverse adds no message here, so the count stays at the single one from the kModulusNot64
  // call.
  EXPECT_EQ(ReportCipherSetup(kNoInverse, cs), kNoInverse);
  EXPECT_EQ(rec.messages().size(), 1u);
}

}  // namespace
}  // namespace quorvel
