/*
 * Turns a master password into its 64-byte digest and keys the password cipher from that digest.
 * ComputePasswordDigest packs the password and returns the digest kept in cs.digestMemo when
 * packed text, cycles and codetype match the last call. Otherwise it runs the hash rounds,
 * scrambling each in codetype 3, and remembers the result. SetupPasswordCipher splits a finished
 * digest into word pairs and IDEA key words and runs the multiplier, key and addend set-ups on the
 * same CipherState.
 */
#include "dbfile/PasswordDigest.h"

#include <cstring>

#include "crypto/AffineSetup.h"
#include "crypto/PreScram.h"
#include "crypto/Sha512.h"
#include "crypto/TextPacking.h"
#include "dbfile/CryptoReport.h"
#include "dbfile/DatabaseFormat.h"
#include "messages/Messages.h"

namespace quorvel {

namespace {

// p[0] is the lowest byte: the bytes 01 02 03 04 give 0x04030201.
std::uint32_t LittleEndianWord(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Words wiped with their holder.
template <std::size_t N, class T>
struct WipedWords {
  // The key words built in SetupPasswordCipher live in these holders, so they are wiped on every
  // return path.
  std::array<T, N> w{};
  ~WipedWords() { SecureWipe(w.data(), sizeof w); }
};

}  // namespace

int ComputePasswordDigest(CipherState& cs, std::string_view password, int cycles, int codetype, Digest& d,
                          bool* shortRound) {
  d.Clear();
  if (shortRound != nullptr) *shortRound = false;
  SecureBytes packed;
  // A password that packs to no byte returns kDigestNoText with d already cleared.
  const int n = PackTextReported(packed, password.substr(0, kMaxDigestPassword), kPackMaster);
  if (n <= 0) return kDigestNoText;

  DigestMemo& memo = cs.digestMemo;
  // A packing longer than the memo's storage is never compared or stored, so its digest is
  // computed on every call.
  const bool fits = static_cast<std::size_t>(n) <= memo.packed.size();
  if (memo.valid && fits && memo.cycles == cycles && memo.codetype == codetype && memo.packedLength == n &&
      std::memcmp(memo.packed.data(), packed.data(), static_cast<std::size_t>(n)) == 0) {
    d.bytes = memo.digest;
    if (shortRound != nullptr) *shortRound = memo.shortRound;
    return kDigestOk;
  }
  memo.Drop();
  // computed counts only digests actually computed, not those taken from the memo.
  ++memo.computed;

  bool anyShort = false;
  std::array<unsigned char, kDigestSize> t{};
  // rounds is 2^(cycles−1): cycles 1 gives one round, cycles 11 gives 1024.
  const std::uint64_t rounds = std::uint64_t{1} << (cycles - 1);
  for (std::uint64_t round = 0; round < rounds; ++round) {
    if (round == 0) {
      // Only the first round hashes the n packed bytes; every later round hashes the 64 bytes of
      // t.
      Sha512(packed.data(), static_cast<std::size_t>(n), d.bytes.data());
    } else {
      // The copy between rounds is a bounded string copy: it stops at the digest's first zero
      // byte and zero-fills the rest. Files depend on it, weak as it is.
      std::strncpy(reinterpret_cast<char*>(t.data()), reinterpret_cast<const char*>(d.bytes.data()), t.size());
      Sha512(t.data(), t.size(), d.bytes.data());
    }
    if (codetype == kCodetypeWritten) {
      // In the written codetype each round's digest is scrambled in place; a result length other
      // than 64 wipes t and stops with the message.
      if (PreScram(cs, d.bytes, d.bytes) != kDigestSize) {
        SecureWipe(t.data(), t.size());
        ReportMessage(kMsgPreScram);
        return kDigestPreScram;
      }
      if (d.bytes[0] == 0) anyShort = true;
    }
  }
  SecureWipe(t.data(), t.size());
  if (shortRound != nullptr) *shortRound = anyShort;
  // Only a digest whose packed text fits is remembered, together with every input the memo check
  // compares.
  if (fits) {
    std::memcpy(memo.packed.data(), packed.data(), static_cast<std::size_t>(n));
    memo.packedLength = n;
    memo.cycles = cycles;
    memo.codetype = codetype;
    memo.shortRound = anyShort;
    memo.digest = d.bytes;
    memo.valid = true;
  }
  return kDigestOk;
}

int SetupPasswordCipher(CipherState& cs, const Digest& d) {
  const unsigned char* b = d.bytes.data();
  WipedWords<2, std::uint32_t> addend, multiplier, second;
  WipedWords<kIdeaKeyWords, std::uint16_t> idea;
  addend.w = {LittleEndianWord(b + 0), LittleEndianWord(b + 4)};
  multiplier.w = {LittleEndianWord(b + 8), LittleEndianWord(b + 12)};
  second.w = {LittleEndianWord(b + 24), LittleEndianWord(b + 28)};
  // Word i takes b[i+1] as its high byte and b[i+9] as its low byte: with b[1] = 0x12 and b[9] =
  // 0x34, word 0 is 0x1234.
  for (int i = 0; i < kIdeaKeyWords; ++i) idea.w[i] = static_cast<std::uint16_t>(b[i + 1] * 256 + b[i + 9]);

  int rc = MultiplierSetup(cs, multiplier.w);
  // The second pair only passes through the set-up; the key set-up below replaces its A.
  int rc2 = MultiplierSetup(cs, second.w);
  (void)rc2;
  int rc3 = KeySetup(cs, multiplier.w, idea.w);
  int rc4 = ReportCipherSetup(AddendSetup(cs, addend.w), cs);
  // Both remaining set-ups have already run; a key set-up failure is returned ahead of an addend
  // set-up failure.
  if (rc3 != kCryptoOk) return rc3;
  if (rc4 != kCryptoOk) return rc4;
  (void)rc;
  return kCryptoOk;
}

}  // namespace quorvel
