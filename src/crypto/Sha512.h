#pragma once
// SHA-512 (FIPS 180-4), one-shot: the password digest hashes whole buffers at a time.
#include <cstddef>
#include <span>

namespace quorvel {

inline constexpr std::size_t kSha512DigestSize = 64;

void Sha512(const unsigned char* message, std::size_t length, unsigned char digest[kSha512DigestSize]);

inline void Sha512(std::span<const unsigned char> message, std::span<unsigned char, kSha512DigestSize> digest) {
  Sha512(message.data(), message.size(), digest.data());
}

}  // namespace quorvel
