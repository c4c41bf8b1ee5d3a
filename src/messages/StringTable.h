#pragma once
// The program's fixed texts addressed by number, and the messages built on them.
#include <cstdint>
#include <string>

namespace quorvel {

// The program's string table (fixed texts addressed by number). Empty when there is no entry id.
std::string LoadStringFromResource(int id);

// Shows string-table entry id, with one integer value for its conversion, captioned
// "quorvel Error". severity: 0 notice, 1 fatal, other plain. Returns the message result, 0 when
// the entry does not exist (after saying so).
int ReportResourceString(std::uint32_t style, int severity, int id, int value);

// Explains a failed file dialog from its extended error code (0, the user cancelled, and codes
// the table does not know show nothing). Returns the message result or 0.
int ReportCommonDialogError(std::uint32_t code);

}  // namespace quorvel
