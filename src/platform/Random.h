#pragma once
// Random bytes from the operating system's generator (getrandom, /dev/urandom as fallback).
// Every session key and salt-like value is drawn here; never from rand().
#include <cstddef>
#include <cstdint>

namespace quorvel {

// Fills n bytes; false only when the system cannot supply randomness (the bytes are then zero).
bool RandomBytes(void* out, std::size_t n) noexcept;

// A uniform value in 0 … bound − 1 (bound ≥ 1), without modulo bias; false as for RandomBytes.
bool RandomBelow(std::uint32_t bound, std::uint32_t& out) noexcept;

}  // namespace quorvel
