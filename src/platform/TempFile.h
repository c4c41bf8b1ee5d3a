#pragma once
// Unique temporary files: created empty (mode 0600) in $TMPDIR, else /tmp, with names starting
// "PASS". Silent: the caller explains a failure.
#include <cstddef>
#include <string>

namespace quorvel {

inline constexpr int kTempNameOk = 0;
inline constexpr int kTempNoFolder = 2;      // the temporary folder's name is too long
inline constexpr int kTempNoName = 3;        // the file could not be created
inline constexpr int kTempNameTooLong = 4;   // the generated name would be too long
inline constexpr int kTempNotClosed = 5;     // created but not closed (it is removed again)

inline constexpr std::size_t kTempNameSize = 264;  // the name is shorter

// Creates the file and sets `out` to its path; one of the codes above otherwise (nothing is left
// behind on failure).
int CreateTempFile(std::string& out);

}  // namespace quorvel
