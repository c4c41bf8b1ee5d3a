// Costs of the database cipher primitives. The digest round (SHA-512 of 64 bytes, then the
// scrambling step) should stay within 1.5× of Reference_Sha512PlusMulMod512, which is one
// SHA-512 of 64 bytes plus one 512-bit multiply and a general big-number modulo.
#include <benchmark/benchmark.h>

#include <array>

#include "crypto/AffineSetup.h"
#include "crypto/ByteCipher.h"
#include "crypto/Idea.h"
#include "crypto/PreKey.h"
#include "crypto/PreScram.h"
#include "crypto/Sha512.h"

namespace {

using namespace quorvel;

// Each benchmark copies these words into a local array before passing them on, so every run starts
// from the same values.
std::array<std::uint64_t, 8> kPreKeys = {0x0123456789ABCDEF, 0xFEDCBA9876543210, 0x0F0F0F0F0F0F0F0F, 0xF0F0F0F0F0F0F0F0,
                                         0x1111111111111111, 0x2222222222222222, 0x3333333333333333, 0x4444444444444444};
const std::array<std::uint64_t, 8> kPreSeeds = {0x5555555555555555, 0x6666666666666666, 0x7777777777777777, 0x8888888888888888,
                                                0x9999999999999999, 0xAAAAAAAAAAAAAAAA, 0xBBBBBBBBBBBBBBBB, 0xCCCCCCCCCCCCCCCC};

// Prepares the state that ByteEncrypt uses: multiplier, then key (given the same multiplier
// words), then addend.
void SetUpSession(CipherState& cs) {
  std::array<std::uint32_t, 2> mult{0x9E3779B9, 0x7F4A7C15};
  std::array<std::uint16_t, 8> idea{1, 2, 3, 4, 5, 6, 7, 8};
  std::array<std::uint32_t, 2> addend{0xDEADBEEF, 0x01234567};
  MultiplierSetup(cs, mult);
  KeySetup(cs, mult, idea);
  AddendSetup(cs, addend);
}

void BM_Sha512_64Bytes(benchmark::State& state) {
  std::array<unsigned char, 64> msg{};
  for (auto _ : state) {
    // Hashes the buffer in place: the 64-byte digest overwrites the input, so each iteration
    // hashes the previous result.
    Sha512(msg.data(), msg.size(), msg.data());
    benchmark::DoNotOptimize(msg);
  }
}
BENCHMARK(BM_Sha512_64Bytes);

void BM_IdeaBlock(benchmark::State& state) {
  IdeaSubkeys sk;
  std::array<std::uint16_t, 8> key{1, 2, 3, 4, 5, 6, 7, 8};
  IdeaKeySchedule(key, sk);
  std::uint16_t block[4] = {0, 1, 2, 3};
  for (auto _ : state) {
    // Encrypts in place, so each iteration works on the previous ciphertext.
    IdeaBlock(block, block, sk.enc);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_IdeaBlock);

void BM_ByteCipherPerBlock(benchmark::State& state) {
  CipherState cs;
  SetUpSession(cs);
  std::array<unsigned char, 8> block{'p', 'a', 's', 's', 'w', 'o', 'r', 'd'};
  for (auto _ : state) {
    ByteEncrypt(cs, block, block);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_ByteCipherPerBlock);

void BM_DigestRound(benchmark::State& state) {
  CipherState cs;
  auto keys = kPreKeys;
  PreKeySetup(cs, keys);
  PreSeedSetup(cs, kPreSeeds);
  std::array<unsigned char, 64> d{};
  for (auto _ : state) {
    // One digest round: hash, then scramble, both in place, so the next round starts from this
    // one's output.
    Sha512(d.data(), d.size(), d.data());
    PreScram(cs, d, d);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_DigestRound);

void BM_Reference_Sha512PlusMulMod512(benchmark::State& state) {
  Mpz p, m, z;
  auto keys = kPreKeys;
  MpzFromWords64(p.get(), keys);
  // m is 2 to the 512th power, so the modulo keeps only the low 512 bits of the product.
  mpz_setbit(m.get(), 512);
  std::array<unsigned char, 64> d{};
  for (auto _ : state) {
    Sha512(d.data(), d.size(), d.data());
    MpzFromBytes(z.get(), d);
    mpz_mul(z.get(), z.get(), p.get());
    mpz_mod(z.get(), z.get(), m.get());
    benchmark::DoNotOptimize(z.get());
    // Feeds the low byte of the result back into the next hash input, so each iteration depends on
    // the previous multiply and modulo.
    d[0] = static_cast<unsigned char>(MpzLow64(z.get()));
  }
}
BENCHMARK(BM_Reference_Sha512PlusMulMod512);

}  // namespace
