#pragma once
// Event log stand-in: records go to syslog with the event source as the ident; the event
// identifier, type and category are written into the record's text.
#include <cstdint>
#include <string>

namespace quorvel {

// The source of routed messages and the source of the run's start and stop records.
inline constexpr const char* kMessageEventSource = "VaultrixEventProvider";
inline constexpr const char* kRunEventSource = "quorvellog";

inline constexpr std::uint32_t kEventRunStart = 0x40020100;
inline constexpr std::uint32_t kEventRunStop = 0x40020101;
inline constexpr unsigned kRunEventCategory = 3;

enum class EventType { Information, Warning, Error, AuditSuccess, AuditFailure };

struct EventRecord {
  EventType type = EventType::Information;
  unsigned category = 0;
  std::uint32_t id = 0;
  int priority = 0;  // syslog priority
  std::string text;  // the line written to the log
};

// How a message with event-log style bits is recorded: the type from the low four bits
// (0-3 information, 4 warning, 5-8 error, 9 audit success, 10-15 audit failure), category 1 when
// the low 24 bits are 16 or more, identifier 1 when they are 4,096 or more.
EventRecord DescribeEvent(const char* text, std::uint32_t style);

// Writes one record for a message whose style has bits in its top byte. Always returns 0.
int LogEvent(const char* text, std::uint32_t style);

// Result of writing the start or stop record of a run.
inline constexpr int kRunEventOk = 0;
inline constexpr int kRunEventNoSource = 1;   // "RegisterEventSource failed with 0x%x."
inline constexpr int kRunEventNotWritten = 2; // "ReportEvent failed with 0x%x for event 0x%x.\n"

// Writes the run's start (kEventRunStart) or stop (kEventRunStop) record: information,
// category 3, no strings. On failure reports it and returns the process exit code to end with.
int ReportRunEvent(std::uint32_t eventId);

}  // namespace quorvel
