#pragma once
// Asks for a password on the controlling terminal (/dev/tty) with echo off, whatever standard
// input and output are. Used where no prompt engine runs (brief mode).
#include "platform/SecureMemory.h"

namespace quorvel {

// True with the typed line (without its line end) in `out`; false when there is no terminal or
// it reached end of input.
bool ReadPasswordFromTerminal(const char* prompt, SecretString& out);

}  // namespace quorvel
