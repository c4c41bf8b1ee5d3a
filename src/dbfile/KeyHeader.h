#pragma once
// The key part of the extended header (lines 5 to 11): five fresh session keys enciphered with
// the password cipher, the scrambled and enciphered digest that proves the password, and the
// checksum line. The writer leaves the session cipher set up for the record strings; so does a
// successful password check.
#include <array>
#include <cstdint>
#include <string_view>

#include "crypto/CipherState.h"
#include "dbfile/LineReader.h"
#include "dbfile/LineWriter.h"
#include "dbfile/PasswordDigest.h"

namespace quorvel {

// Session keys; wiped with their holder.
struct SessionKeys {
  std::array<std::uint32_t, 2> masterKey{};
  std::array<std::uint32_t, 2> masterSeed{};
  std::array<std::uint32_t, 2> permKey{};
  std::array<std::uint32_t, 2> permSeed{};
  std::array<std::uint16_t, kIdeaKeyWords> ideaKey{};
  SessionKeys() = default;
  SessionKeys(const SessionKeys&) = delete;
  SessionKeys& operator=(const SessionKeys&) = delete;
  ~SessionKeys();
};

// The key lines as read from a file (still enciphered).
struct KeyLines {
  SessionKeys keys;
  std::array<std::uint32_t, 16> hash{};
};

inline constexpr int kKeysOk = 1;
inline constexpr int kKeysFailed = 8;   // after its message
inline constexpr int kKeysNoText = 9;   // the password packs to nothing (no message)
inline constexpr int kPasswordWrong = 10;

// Writes lines 5 to 11 for `password`. kKeysOk, kKeysNoText, or kKeysFailed after its message.
int WriteKeyLines(CipherState& cs, LineWriter& out, std::string_view password, int cycles, int codetype);

// Reads lines 5 to 10 with their checks and messages: kKeysOk or kKeysFailed.
int ReadKeyLines(LineReader& in, KeyLines& lines);

// Checks a password against the key lines: kKeysOk (session cipher set up), kPasswordWrong,
// kKeysNoText, or kKeysFailed after a message.
int CheckPassword(CipherState& cs, const KeyLines& lines, std::string_view password, int cycles, int codetype);

// The 16-bit check sum of the checksum line.
std::uint16_t KeyCheckSum(const Digest& d, const SessionKeys& keys);

}  // namespace quorvel
