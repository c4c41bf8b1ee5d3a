/*
 * Converts text to 6-bit alphabet codes and back. PackText maps each character through a 256-entry
 * table built at compile time from the alphabet. It escapes codes above 63 as a zero and a
 * remainder, adds fillers in stored mode, appends four zero end codes and packs four codes into
 * three bytes. UnpackText reads the codes back from their bit offsets and undoes the escapes until
 * a zero pair or the end of the data.
 */
#include "crypto/TextPacking.h"

#include <array>
#include <cstdint>

#include "platform/Random.h"

namespace quorvel {

namespace {

constexpr std::string_view kAlphabet =
    " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\t";
static_assert(kAlphabet.size() == 96);
// Ties the message text to the alphabet: codes 64 … 95 are exactly this punctuation.
static_assert(kAlphabet.substr(63, 32) == kPackablePunctuation);

constexpr int kFillerEvery = 10;
constexpr int kFillerChoices = 63;    // filler codes 1 … 63: never an escape, never the end
constexpr int kEscapeLimit = 63;      // codes above are sent as 0, c − 63
constexpr int kLastCode = 96;
constexpr int kEndCodes = 4;

constexpr std::array<std::uint8_t, 256> BuildCodeTable() {
  std::array<std::uint8_t, 256> t{};
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i + 1);
  return t;
}
constexpr std::array<std::uint8_t, 256> kCodeOf = BuildCodeTable();  // 0 = illegal

int FillerCode(std::size_t position) {
  // Fillers only blur the packed layout; any generator would do, the system's is at hand.
  std::uint32_t v = 0;
  // If the system generator fails, the code is the position mod 63 plus one, which is still in 1 …
  // 63.
  if (!RandomBelow(kFillerChoices, v)) v = static_cast<std::uint32_t>(position % kFillerChoices);
  return static_cast<int>(v) + 1;
}

}  // namespace

int PackText(SecureBytes& out, std::string_view text, int mode, PackRefusal* refusal) {
  out.clear();
  if (refusal != nullptr) *refusal = PackRefusal::kPackFine;
  SecureBytes codes;
  // Worst case: every character is escaped into two codes, plus the fillers and the end codes.
  codes.reserve(text.size() * 2 + text.size() / kFillerEvery + 1 + kEndCodes);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (mode == kPackStored && i % kFillerEvery == 0) codes.push_back(static_cast<unsigned char>(FillerCode(i)));
    int c = kCodeOf[static_cast<unsigned char>(text[i])];
    if (c == 0) {
      if (refusal != nullptr) *refusal = PackRefusal::kIllegalCharacter;
      return 0;
    }
    // Example: '!' has code 64 and goes out as 0, 1; TAB (96) goes out as 0, 33.
    if (c > kEscapeLimit) {
      codes.push_back(0);
      codes.push_back(static_cast<unsigned char>(c - kEscapeLimit));
    } else {
      codes.push_back(static_cast<unsigned char>(c));
    }
  }
  const std::size_t k = codes.size();
  if (k == 0) return 0;
  if (k + kEndCodes > static_cast<std::size_t>(kMaxPackedCodes)) {
    if (refusal != nullptr) *refusal = PackRefusal::kTooLong;
    return 0;
  }
  // The zero padding lets the last group read c[1] … c[3] past the k real codes, and gives a
  // reader the end marker after them.
  codes.insert(codes.end(), kEndCodes, 0);

  // Every group of four that holds a real code is packed, the last one included.
  const std::size_t groups = (k + 3) / 4;
  out.assign(groups * 3, 0);
  for (std::size_t g = 0; g < groups; ++g) {
    const unsigned char* c = codes.data() + 4 * g;
    out[3 * g + 0] = static_cast<unsigned char>((c[0] << 2) | ((c[1] >> 4) & 3));
    out[3 * g + 1] = static_cast<unsigned char>(((c[1] << 4) | ((c[2] >> 2) & 15)) & 255);
    out[3 * g + 2] = static_cast<unsigned char>(((c[2] << 6) | c[3]) & 255);
  }
  // Example: k = 5 codes are 30 bits, which gives 3 bytes in mode 0 and 4 in mode 1; out holds 6.
  const std::size_t bits = 6 * k;
  return static_cast<int>(mode == kPackMaster ? bits / 8 : (bits + 7) / 8);
}

bool IsPackableText(std::string_view text) {
  for (char c : text) {
    if (kCodeOf[static_cast<unsigned char>(c)] == 0) return false;
  }
  return true;
}

int UnpackText(SecretString& out, std::span<const unsigned char> bytes, int mode) {
  out.clear();
  const std::size_t codeCount = bytes.size() * 8 / 6;
  auto codeAt = [&](std::size_t j) -> int {
    std::size_t bit = 6 * j;
    std::size_t byte = bit / 8;
    // This is a two-byte window. A code starts at bit offset 0, 2, 4 or 6 of its byte, so shifting
    // by 10, 8, 6 or 4 leaves it in the low six bits (j = 1: bit 6, shift 4).
    unsigned v = static_cast<unsigned>(bytes[byte]) << 8;
    if (byte + 1 < bytes.size()) v |= bytes[byte + 1];
    return static_cast<int>((v >> (10 - bit % 8)) & 63);
  };

  SecureBytes text;
  text.reserve(codeCount);
  std::size_t j = 0;
  for (std::size_t i = 0;; ++i) {
    if (mode == kPackStored && i % kFillerEvery == 0) {
      // A zero where a filler belongs is the end codes, since fillers are never zero.
      if (j >= codeCount || codeAt(j) == 0) break;
      ++j;  // the filler
    }
    if (j >= codeCount) break;
    int c = codeAt(j++);
    if (c == 0) {
      if (j >= codeCount) break;
      int v = codeAt(j);
      if (v == 0) break;  // 0 followed by 0: the end
      ++j;
      c = v + kEscapeLimit;
      // A v above 33 names no character; out stays empty, as it was cleared above.
      if (c > kLastCode) return -1;
    }
    text.push_back(static_cast<unsigned char>(kAlphabet[static_cast<std::size_t>(c - 1)]));
  }
  out.assign(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  return static_cast<int>(out.size());
}

}  // namespace quorvel
