/*
 * Writes and checks the key header of extended files. WriteKeyLines draws fresh session keys and
 * digests the password. It enciphers the keys under the password cipher and writes them as five
 * hex lines. It then permutes the digest, enciphers it under the session cipher, and writes it
 * followed by a checksum line. ReadKeyLines parses the key lines and the digest line back into
 * KeyLines. CheckPassword repeats the digest, deciphers the keys, rebuilds the permutation and
 * session cipher, and compares the deciphered digest. Both paths rekey the one shared CipherState
 * in sequence, so the order of setup calls decides which cipher each step uses.
 */
#include "dbfile/CryptoReport.h"
#include "dbfile/KeyHeader.h"

#include <string>

#include "crypto/AffineSetup.h"
#include "crypto/HexText.h"
#include "crypto/Permutation.h"
#include "crypto/SessionRandom.h"
#include "crypto/WordCipher.h"
#include "dbfile/DatabaseFormat.h"
#include "messages/Messages.h"

namespace quorvel {

namespace {

// Hex digits per line: two 32-bit words make 16, the 16-bit key words make 32, and a 64-byte
// digest makes 128.
constexpr int kPairHexChars = 16;
constexpr int kIdeaHexChars = 32;
constexpr int kHashHexChars = 128;

// The three messages for one key line: read failure, wrong digit count, and hex that does not
// parse exactly.
struct KeyLineNames {
  const char* reading;
  const char* characters;
  const char* format;
};

constexpr KeyLineNames kMasterKeyNames = {"problem reading master key.",
                                          "problem reading master key;\nnumber of characters out of range.",
                                          "problem with the master key format;\nsize out of range."};
constexpr KeyLineNames kMasterSeedNames = {"problem reading master seed.",
                                           "problem reading master seed;\nnumber of characters out of range.",
                                           "problem with the master seed format;\nsize out of range."};
constexpr KeyLineNames kPermKeyNames = {"problem reading permutation key.",
                                        "problem reading permutation key;\nnumber of characters out of range.",
                                        "problem with the permutation key format;\nsize out of range."};
constexpr KeyLineNames kPermSeedNames = {"problem reading permutation seed.",
                                         "problem reading permutation seed;\nnumber of characters out of range.",
                                         "problem with the permutation seed format;\nsize out of range."};
constexpr KeyLineNames kIdeaKeyNames = {"problem reading IDEA key.",
                                        "problem reading IDEA key;\nnumber of characters out of range.",
                                        "problem with IDKey format;\nsize out of range."};
constexpr KeyLineNames kHashNames = {"problem reading hash.", "problem reading hash;\nnumber of characters out of range.",
                                     "problem with hash format;\nsize out of range."};

// Reads one hex line of `chars` digits into words (32- or 16-bit).
template <class Word>
int ReadHexLine(LineReader& in, int readSize, int chars, std::span<Word> out, const KeyLineNames& names) {
  // A count of zero or less means nothing usable was read. Any count other than chars is refused,
  // even when the digits would parse.
  std::string text;
  const int n = in.ReadText(text, readSize);
  if (n <= 0) {
    ReportMessage(names.reading);
    return kKeysFailed;
  }
  if (n != chars) {
    ReportMessage(names.characters);
    return kKeysFailed;
  }
  int rc;
  // The word width picks the parser at compile time, so one template serves both the 32-bit lines
  // and the 16-bit key line.
  if constexpr (sizeof(Word) == 4) {
    rc = ParseHexWords32(out, text);
  } else {
    rc = ParseHexWords16(out, text);
  }
  if (rc != kHexExact) {
    ReportMessage(names.format);
    return kKeysFailed;
  }
  return kKeysOk;
}

// Writes a hex rendering as one line; `expected` counts the line feed.
int WriteHexLine(LineWriter& out, const std::string& hex, int expected, const char* failed, const char* characters) {
  // Here the returned count includes the line feed, so a 16-digit pair line must return 17.
  const int n = out.WriteString(hex, static_cast<int>(hex.size()));
  if (n == kLineFailed) {
    ReportMessage(failed);
    return kKeysFailed;
  }
  if (n != expected) {
    ReportMessage(characters);
    return kKeysFailed;
  }
  return kKeysOk;
}

// Each 8-byte block of h read as two big-endian words, ciphered, and stored back big-endian.
bool CipherDigestBlocks(const CipherState& cs, std::array<unsigned char, kDigestSize>& h, bool encrypt) {
  // The 64 digest bytes form 8 blocks. Bytes 01 02 03 04 read as the word 0x01020304, and the word
  // is written back in the same byte order, so enciphering and then deciphering restores the
  // bytes.
  for (int block = 0; block < kDigestSize / 8; ++block) {
    unsigned char* p = h.data() + 8 * block;
    std::uint32_t w[2];
    for (int k = 0; k < 2; ++k) {
      w[k] = static_cast<std::uint32_t>(p[4 * k]) << 24 | static_cast<std::uint32_t>(p[4 * k + 1]) << 16 |
             static_cast<std::uint32_t>(p[4 * k + 2]) << 8 | p[4 * k + 3];
    }
    const int n = encrypt ? WordEncrypt(cs, w, w) : WordDecrypt(cs, w, w);
    // A result other than two words stops at that block, and the temporaries are wiped first.
    if (n != 2) {
      SecureWipe(w, sizeof w);
      return false;
    }
    for (int k = 0; k < 2; ++k) {
      p[4 * k] = static_cast<unsigned char>(w[k] >> 24);
      p[4 * k + 1] = static_cast<unsigned char>(w[k] >> 16);
      p[4 * k + 2] = static_cast<unsigned char>(w[k] >> 8);
      p[4 * k + 3] = static_cast<unsigned char>(w[k]);
    }
    SecureWipe(w, sizeof w);
  }
  return true;
}

std::uint16_t HalvesSum(const std::array<std::uint32_t, 2>& w) {
  // Adds the four 16-bit halves of the pair, keeping the low 16 bits. For example, {0x00010002,
  // 0x00030004} gives 1 + 2 + 3 + 4 = 10.
  return static_cast<std::uint16_t>((w[0] >> 16) + (w[0] & 0xFFFF) + (w[1] >> 16) + (w[1] & 0xFFFF));
}

// Fresh session keys. The multiplier draws set up the cipher state, so they come before the
// password cipher is set up.
int DrawSessionKeys(CipherState& cs, SessionKeys& keys) {
  // Any failed draw ends the setup with kSetupFailed. The keys drawn so far are wiped by the
  // SessionKeys destructor.
  if (DrawMultiplier(cs, keys.masterKey) != kCryptoOk) return kSetupFailed;
  if (DrawMultiplier(cs, keys.permKey) != kCryptoOk) return kSetupFailed;
  if (RandomWords(keys.masterSeed) != kCryptoOk) return kSetupFailed;
  if (RandomWords(keys.permSeed) != kCryptoOk) return kSetupFailed;
  if (RandomWords16(keys.ideaKey) != kCryptoOk) return kSetupFailed;
  return kCryptoOk;
}

int SetupSessionCipher(CipherState& cs, const SessionKeys& keys) {
  // Both setups run even when the first fails. The first failure code is returned, and the addend
  // setup's result is reported either way.
  const int rc = KeySetup(cs, keys.masterKey, keys.ideaKey);
  const int rc2 = ReportCipherSetup(AddendSetup(cs, keys.masterSeed), cs);
  return rc != kCryptoOk ? rc : rc2;
}

}  // namespace

// Wipes every key array, so both the plain and the sealed copies in WriteKeyLines and
// CheckPassword are cleared when they go out of scope.
SessionKeys::~SessionKeys() {
  SecureWipe(masterKey.data(), sizeof masterKey);
  SecureWipe(masterSeed.data(), sizeof masterSeed);
  SecureWipe(permKey.data(), sizeof permKey);
  SecureWipe(permSeed.data(), sizeof permSeed);
  SecureWipe(ideaKey.data(), sizeof ideaKey);
}

std::uint16_t KeyCheckSum(const Digest& d, const SessionKeys& keys) {
  unsigned even = 0;
  unsigned odd = 0;
  for (int i = 0; i < kDigestSize; i += 2) {
    even += d.bytes[i];
    odd += d.bytes[i + 1];
  }
  // The even-byte sum mod 256 becomes the high byte and the odd-byte sum mod 256 the low byte. The
  // key halves and key words are then added, and the total is cut to 16 bits on return.
  unsigned sum = (even % 256) * 256 + (odd % 256);
  sum += HalvesSum(keys.masterKey) + HalvesSum(keys.masterSeed) + HalvesSum(keys.permKey) + HalvesSum(keys.permSeed);
  for (std::uint16_t w : keys.ideaKey) sum += w;
  return static_cast<std::uint16_t>(sum);
}

int WriteKeyLines(CipherState& cs, LineWriter& out, std::string_view password, int cycles, int codetype) {
  SessionKeys keys;
  if (DrawSessionKeys(cs, keys) != kCryptoOk) {
    ReportMessage(kMsgExtendedWriteError);
    return kKeysFailed;
  }

  Digest d;
  // kDigestNoText is passed back on its own so that the caller can report it. Other digest
  // failures become kKeysFailed.
  const int drc = ComputePasswordDigest(cs, password, cycles, codetype, d);
  if (drc == kDigestNoText) return kKeysNoText;
  if (drc != kDigestOk) return kKeysFailed;
  // From here the state holds the password cipher, which seals the five keys below.
  if (SetupPasswordCipher(cs, d) != kCryptoOk) {
    // A digest whose multiplier has no inverse could not be read back.
    ReportMessage(kMsgExtendedWriteError);
    return kKeysFailed;
  }

  SessionKeys sealed;
  // CheckPassword deciphers the keys in this same order: master key, perm key, master seed, perm
  // seed, then the key words.
  if (WordEncrypt(cs, sealed.masterKey, keys.masterKey) != 2) {
    ReportMessage("Bad KEYSIZE; call 1 out of range.");
    return kKeysFailed;
  }
  if (WordEncrypt(cs, sealed.permKey, keys.permKey) != 2) {
    ReportMessage("Bad KEYSIZE; call 2 out of range.");
    return kKeysFailed;
  }
  if (WordEncrypt(cs, sealed.masterSeed, keys.masterSeed) != 2) {
    ReportMessage("Bad KEYSIZE; call 3 out of range.");
    return kKeysFailed;
  }
  if (WordEncrypt(cs, sealed.permSeed, keys.permSeed) != 2) {
    ReportMessage("Bad KEYSIZE; call 4 out of range.");
    return kKeysFailed;
  }
  if (IdeaKeyEncrypt(cs, sealed.ideaKey, keys.ideaKey) != kIdeaKeyWords) {
    ReportMessage("Bad IDEAKEYSIZE; call out of range.");
    return kKeysFailed;
  }

  struct Line {
    std::string hex;
    int expected;
    const char* failed;
    const char* characters;
  };
  // The file order differs from the enciphering order and matches the order ReadKeyLines reads.
  const Line lines[] = {
      {HexFromWords32(sealed.masterKey), kPairHexChars + 1, "problem outputing master key.",
       "problem outputing master key;\nnumber of characters out of range."},
      {HexFromWords32(sealed.masterSeed), kPairHexChars + 1, "problem outputing master seed.",
       "problem outputing master seed;\nnumber of characters out of range."},
      {HexFromWords32(sealed.permKey), kPairHexChars + 1, "problem outputing pKey.",
       "problem outputing pKey;\nnumber of characters out of range."},
      {HexFromWords32(sealed.permSeed), kPairHexChars + 1, "problem outputing pSeed.",
       "problem outputing pSeed;\nnumber of characters out of range."},
      {HexFromWords16(sealed.ideaKey), kIdeaHexChars + 1, "problem outputing IDKey.",
       "problem outputing IDKey;\nnumber of characters out of range."},
  };
  for (const Line& line : lines) {
    if (WriteHexLine(out, line.hex, line.expected, line.failed, line.characters) != kKeysOk) return kKeysFailed;
  }

  Permutation perm;
  ReportCipherSetup(BuildPermutation(cs, keys.permKey, keys.permSeed, keys.ideaKey, perm), cs);
  std::array<unsigned char, kDigestSize> h{};
  // The digest is permuted with keys from the plain session keys. CheckPassword undoes this
  // through perm.inverse.
  for (int i = 0; i < kDigestSize; ++i) h[i] = d.bytes[perm.forward[i]];
  // The checksum takes the digest as it was before it is cleared.
  const std::uint16_t check = KeyCheckSum(d, keys);
  d.Clear();

  // Switches the state to the session cipher before the digest blocks are enciphered. The return
  // code is not checked here.
  SetupSessionCipher(cs, keys);
  if (!CipherDigestBlocks(cs, h, true)) {
    SecureWipe(h.data(), h.size());
    ReportMessage("problem encrypting digest;\nsize of output out of range.");
    return kKeysFailed;
  }
  const std::string hashHex = HexFromBytes(h);
  SecureWipe(h.data(), h.size());
  if (WriteHexLine(out, hashHex, kHashHexChars + 1, kMsgExtendedWriteError, kMsgExtendedWriteError) != kKeysOk) {
    return kKeysFailed;
  }

  std::array<std::uint32_t, 2> sum{};
  if (RandomWords(sum) != kCryptoOk) {
    ReportMessage(kMsgExtendedWriteError);
    return kKeysFailed;
  }
  // The high half of the first word carries the checksum. The other 48 bits stay random, and the
  // pair is enciphered under the session cipher.
  sum[0] = (static_cast<std::uint32_t>(check) << 16) | (sum[0] & 0xFFFF);
  if (WordEncrypt(cs, sum, sum) != 2) {
    ReportMessage("Bad KEYSIZE; call 5 out of range.");
    return kKeysFailed;
  }
  return WriteHexLine(out, HexFromWords32(sum), kPairHexChars + 1, "problem outputing checksum.",
                      "problem outputing checksum;\nnumber of characters out of range.");
}

// Reads the lines in the order WriteKeyLines writes them and stops after the digest line. The keys
// stay sealed, and the digest is held as 16 words of 32 bits.
int ReadKeyLines(LineReader& in, KeyLines& lines) {
  SessionKeys& k = lines.keys;
  if (ReadHexLine<std::uint32_t>(in, kKeyLineRead, kPairHexChars, k.masterKey, kMasterKeyNames) != kKeysOk) return kKeysFailed;
  if (ReadHexLine<std::uint32_t>(in, kKeyLineRead, kPairHexChars, k.masterSeed, kMasterSeedNames) != kKeysOk) return kKeysFailed;
  if (ReadHexLine<std::uint32_t>(in, kKeyLineRead, kPairHexChars, k.permKey, kPermKeyNames) != kKeysOk) return kKeysFailed;
  if (ReadHexLine<std::uint32_t>(in, kKeyLineRead, kPairHexChars, k.permSeed, kPermSeedNames) != kKeysOk) return kKeysFailed;
  if (ReadHexLine<std::uint16_t>(in, kIdeaLineRead, kIdeaHexChars, k.ideaKey, kIdeaKeyNames) != kKeysOk) return kKeysFailed;
  return ReadHexLine<std::uint32_t>(in, kHashLineRead, kHashHexChars, lines.hash, kHashNames);
}

int CheckPassword(CipherState& cs, const KeyLines& lines, std::string_view password, int cycles, int codetype) {
  Digest d;
  const int drc = ComputePasswordDigest(cs, password, cycles, codetype, d);
  if (drc == kDigestNoText) return kKeysNoText;
  if (drc != kDigestOk) return kKeysFailed;
  // A digest whose multiplier cannot be inverted cannot belong to the file, so it counts as a
  // wrong password.
  if (SetupPasswordCipher(cs, d) != kCryptoOk) return kPasswordWrong;

  SessionKeys keys;
  const SessionKeys& sealed = lines.keys;
  if (WordDecrypt(cs, keys.masterKey, sealed.masterKey) != 2) {
    ReportMessage("Bad KEYSIZE; call 1 out of range.");
    return kKeysFailed;
  }
  if (WordDecrypt(cs, keys.permKey, sealed.permKey) != 2) {
    ReportMessage("Bad KEYSIZE; call 2 out of range.");
    return kKeysFailed;
  }
  if (WordDecrypt(cs, keys.masterSeed, sealed.masterSeed) != 2) {
    ReportMessage("Bad KEYSIZE; call 3 out of range.");
    return kKeysFailed;
  }
  if (WordDecrypt(cs, keys.permSeed, sealed.permSeed) != 2) {
    ReportMessage("Bad KEYSIZE; call 4 out of range.");
    return kKeysFailed;
  }
  if (IdeaKeyDecrypt(cs, keys.ideaKey, sealed.ideaKey) != kIdeaKeyWords) {
    ReportMessage("Bad IDEAKEYSIZE; call out of range.");
    return kKeysFailed;
  }

  Permutation perm;
  ReportCipherSetup(BuildPermutation(cs, keys.permKey, keys.permSeed, keys.ideaKey, perm), cs);
  // A wrong password gives keys of any value; a multiplier without an inverse is just wrong.
  if (SetupSessionCipher(cs, keys) != kCryptoOk) return kPasswordWrong;

  std::array<unsigned char, kDigestSize> h{};
  // Each digest word is unpacked most significant byte first, the byte order CipherDigestBlocks
  // reads.
  for (int w = 0; w < 16; ++w) {
    h[4 * w] = static_cast<unsigned char>(lines.hash[w] >> 24);
    h[4 * w + 1] = static_cast<unsigned char>(lines.hash[w] >> 16);
    h[4 * w + 2] = static_cast<unsigned char>(lines.hash[w] >> 8);
    h[4 * w + 3] = static_cast<unsigned char>(lines.hash[w]);
  }
  if (!CipherDigestBlocks(cs, h, false)) {
    ReportMessage("problem encrypting digest;\nsize of output out of range.");
    return kKeysFailed;
  }
  unsigned diff = 0;
  // All 64 bytes are compared with the differences ORed together, so no byte ends the comparison
  // early. Equality with the fresh digest confirms the password.
  for (int i = 0; i < kDigestSize; ++i) diff |= static_cast<unsigned>(h[perm.inverse[i]] ^ d.bytes[i]);
  SecureWipe(h.data(), h.size());
  return diff == 0 ? kKeysOk : kPasswordWrong;
}

}  // namespace quorvel
