#pragma once
// Unique temporary files for remote sync: created empty (mode 0600) in $TMPDIR, else /tmp, with
// names starting "PASS".
#include <cstddef>
#include <string>

namespace quorvel {

inline constexpr int kTempNameOk = 0;
inline constexpr int kTempNoFolder = 2;
inline constexpr int kTempNoName = 3;
inline constexpr int kTempNameTooLong = 4;  // also: the file could not be created
inline constexpr int kTempNotClosed = 5;

inline constexpr std::size_t kTempNameSize = 264;  // the name is shorter

// Creates the file and sets `out` to its path; the result code after its message otherwise.
int GetValidTempFileName(std::string& out);

}  // namespace quorvel
