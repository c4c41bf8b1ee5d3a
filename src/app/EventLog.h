#pragma once
// Event log stand-in: records go to syslog with the event source as the ident.
#include <cstdint>

namespace quorvel {

// Writes one record for a message whose style has bits in its top byte. Always returns 0.
int LogEvent(const char* text, std::uint32_t style);

}  // namespace quorvel
