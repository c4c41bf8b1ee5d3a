#pragma once
// Unique temporary files for remote sync (see platform/TempFile.h), with the messages that
// explain a failure.
#include <string>

#include "platform/TempFile.h"

namespace quorvel {

// Creates the file and sets `out` to its path; the result code after its message otherwise.
int GetValidTempFileName(std::string& out);

}  // namespace quorvel
