#pragma once
// Asks for a password on the controlling terminal (/dev/tty) with echo off, whatever standard
// input and output are. Used where no prompt engine runs (brief mode).
#include <cstddef>

#include "platform/SecureMemory.h"

namespace quorvel {

// True with the typed line (without its line end) in `out`; false when there is no terminal, it
// reached end of input, or a stop signal ended the entry.
bool ReadPasswordFromTerminal(const char* prompt, SecretString& out);

// Reads one line from descriptor `fd` (a pipe, a file or a terminal) byte by byte, so that nothing
// after the line is taken from the descriptor and no copy is left in a buffer that is not wiped.
// On a terminal `prompt` goes to standard error first and the line is typed without echo. At most
// `keep` characters are kept; "\r\n" counts as a line end. End of input gives what was read
// (possibly nothing). False when a stop signal ended the wait.
bool ReadSecretLine(int fd, std::size_t keep, SecretString& out, const char* prompt = "Master password: ");

}  // namespace quorvel
