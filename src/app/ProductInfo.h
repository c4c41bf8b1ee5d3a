#pragma once
// The product name, version and copyright line compiled into the program.
#include <cstddef>

namespace quorvel {

inline constexpr std::size_t kProductTextSize = 250;

// Copies the three texts into the buffers, each cut to fit its size (always terminated).
// Returns false, with a line on standard error, when a buffer is missing.
bool GetProductAndVersion(char* name, std::size_t nameSize, char* version, std::size_t versionSize,
                          char* copyright, std::size_t copyrightSize);

}  // namespace quorvel
