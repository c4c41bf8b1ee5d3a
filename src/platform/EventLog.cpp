/*
 * Turns message styles and run events into syslog records: DescribeEvent maps style bits to a
 * type, category, identifier and priority, RecordText writes those into one line, and WriteRecord
 * hands it to syslog under the given source.
 */
#include "platform/EventLog.h"

#include <syslog.h>

#include <cstdio>

namespace quorvel {

namespace {

constexpr std::uint32_t kStyleBits = 0x00FFFFFF;
constexpr std::uint32_t kCategoryThreshold = 16;
constexpr std::uint32_t kIdThreshold = 4096;

const char* TypeName(EventType type) {
  switch (type) {
    case EventType::Information: return "information";
    case EventType::Warning: return "warning";
    case EventType::Error: return "error";
    case EventType::AuditSuccess: return "audit success";
    case EventType::AuditFailure: return "audit failure";
  }
  // Reached only for a value outside the enumerators.
  return "information";
}

int Priority(EventType type) {
  switch (type) {
    case EventType::Information: return LOG_INFO;
    case EventType::Warning: return LOG_WARNING;
    case EventType::Error: return LOG_ERR;
    case EventType::AuditSuccess: return LOG_NOTICE;
    case EventType::AuditFailure: return LOG_WARNING;
  }
  return LOG_INFO;
}

// Example: id 1, type error, category 1 and text "x" give "event 0x1 type error category 1: x"; a
// null or empty text leaves off the colon.
std::string RecordText(std::uint32_t id, EventType type, unsigned category, const char* text) {
  char head[96];
  std::snprintf(head, sizeof head, "event 0x%x type %s category %u", static_cast<unsigned>(id), TypeName(type),
                category);
  std::string line = head;
  if (text != nullptr && text[0] != '\0') {
    line += ": ";
    line += text;
  }
  return line;
}

void WriteRecord(const char* source, int priority, const std::string& line) {
  // The log is opened and closed around each record, so records from the two sources each carry
  // their own ident.
  openlog(source, LOG_PID, LOG_USER);
  syslog(priority, "%s", line.c_str());
  closelog();
}

}  // namespace

EventRecord DescribeEvent(const char* text, std::uint32_t style) {
  EventRecord r;
  std::uint32_t low = style & 0xF;
  if (low <= 3) {
    r.type = EventType::Information;
  } else if (low == 4) {
    r.type = EventType::Warning;
  } else if (low <= 8) {
    r.type = EventType::Error;
  } else if (low == 9) {
    r.type = EventType::AuditSuccess;
  } else {
    r.type = EventType::AuditFailure;
  }
  // Example: style 0x1005 has low bits 5, an error at LOG_ERR; its low 24 bits are 4101, at least
  // 16 and 4096, so category and identifier are both 1.
  std::uint32_t bits = style & kStyleBits;
  r.category = bits >= kCategoryThreshold ? 1 : 0;
  r.id = bits >= kIdThreshold ? 1 : 0;
  r.priority = Priority(r.type);
  r.text = RecordText(r.id, r.type, r.category, text);
  return r;
}

int LogEvent(const char* text, std::uint32_t style) {
  EventRecord r = DescribeEvent(text, style);
  WriteRecord(kMessageEventSource, r.priority, r.text);
  return 0;
}

int ReportRunEvent(std::uint32_t eventId) {
  // syslog has no source registration and no write result: the record is handed to the system
  // logger, which keeps it or not on its own terms. The failure results stay part of the contract
  // for a log that can refuse.
  WriteRecord(kRunEventSource, LOG_INFO, RecordText(eventId, EventType::Information, kRunEventCategory, nullptr));
  return kRunEventOk;
}

}  // namespace quorvel
