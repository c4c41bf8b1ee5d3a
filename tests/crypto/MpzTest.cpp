/*
 * Tests the GMP wrappers: conversions between big integers and fixed-width arrays of 32-bit words
 * or bytes, most significant first, and the memory functions set by InstallWipingGmpMemory.
 * Conversions must keep leading zero words and refuse values that are too wide or negative.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "crypto/Mpz.h"

namespace quorvel {
namespace {

TEST(Mpz, WordConversionsAreFixedWidth) {
  Mpz z;
  std::uint32_t in[3] = {0, 0x12345678, 0x9ABCDEF0};
  MpzFromWords32(z.get(), in);
  std::uint32_t out[3] = {7, 7, 7};
  ASSERT_TRUE(MpzToWords32(z.get(), out));
  EXPECT_TRUE(std::equal(in, in + 3, out)) << "leading zero word kept";
  std::uint32_t tooSmall[1];
  EXPECT_FALSE(MpzToWords32(z.get(), tooSmall));
  // A refused conversion into a one-word buffer is expected to leave that buffer zeroed.
  EXPECT_EQ(tooSmall[0], 0u);
  mpz_set_si(z.get(), -1);
  EXPECT_FALSE(MpzToWords32(z.get(), out));

  unsigned char bytes[4] = {0, 0, 1, 2};
  MpzFromBytes(z.get(), bytes);
  EXPECT_EQ(mpz_get_ui(z.get()), 0x0102u);
  unsigned char back[4];
  ASSERT_TRUE(MpzToBytes(z.get(), back));
  EXPECT_EQ(std::memcmp(bytes, back, 4), 0);
  mpz_set_ui(z.get(), 0);
  // The value is 2^70 + 5; MpzLow64 keeps only the low 64 bits, so bit 70 drops out and 5 remains.
  mpz_setbit(z.get(), 70);
  mpz_add_ui(z.get(), z.get(), 5);
  EXPECT_EQ(MpzLow64(z.get()), 5u);
}

TEST(Mpz, WipingAllocatorKeepsContentsWhenGrowing) {
  InstallWipingGmpMemory();
  void* (*alloc)(std::size_t) = nullptr;
  void* (*realloc)(void*, std::size_t, std::size_t) = nullptr;
  void (*release)(void*, std::size_t) = nullptr;
  mp_get_memory_functions(&alloc, &realloc, &release);
  auto* p = static_cast<unsigned char*>(alloc(16));
  for (int i = 0; i < 16; ++i) p[i] = static_cast<unsigned char>(i + 1);
  // Growing from 16 to 64 bytes and shrinking from 64 to 8 must keep the leading bytes; GMP passes
  // the old size to realloc and to free.
  p = static_cast<unsigned char*>(realloc(p, 16, 64));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], i + 1);
  p = static_cast<unsigned char*>(realloc(p, 64, 8));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], i + 1);
  release(p, 8);

  // Big numbers grown far past their first allocation keep their value.
  Mpz a, b;
  // 3^2000 is squared and then square-rooted, forcing large limb arrays to be reallocated, and
  // must come back unchanged.
  mpz_ui_pow_ui(a.get(), 3, 2000);
  mpz_set(b.get(), a.get());
  mpz_mul(b.get(), b.get(), b.get());
  mpz_sqrt(b.get(), b.get());
  EXPECT_EQ(mpz_cmp(a.get(), b.get()), 0);
}

}  // namespace
}  // namespace quorvel
