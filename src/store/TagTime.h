#pragma once
// Change-date tags: the UTC texts "%m-%d-%Y  %H:%M:%S" kept with every record and field, their
// broken-down form, comparison, display in local time, and file times in the same text form.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace quorvel {

// Longest tag text a record keeps (the writer's 24-byte buffer less its terminator).
inline constexpr std::size_t kTagTextMax = 23;

// Results of GetFileTime2.
inline constexpr int kFileTimeOk = 0;
inline constexpr int kFileTimeFailed = 1;

// The current UTC time, broken down.
std::tm CurrentUtcTag();

// Writes tm as "%m-%d-%Y  %H:%M:%S". False when the rendering does not fit kTagTextMax.
bool FormatTag(const std::tm& t, std::string& out);

// The current UTC time as tag text (always fits).
std::string CurrentTagText();

// Reads a tag text: fewer than 12 characters as "%d-%d-%d" (month, day, year), else with the
// time "%d-%d-%d  %d:%d:%d". Missing numbers are 0; the daylight flag is -1. nullptr (an absent
// tag) reads as 01-01-0001.
std::tm ParseTag(const char* text);

// Seconds since 1970 of a broken-down UTC time, out-of-range fields carried over as the C
// library's normalisation does. Tags are UTC, so no time zone takes part.
std::int64_t TagSeconds(const std::tm& t);

// a is strictly newer than b.
bool TagIsNewer(const std::tm& a, const std::tm& b);

// "Sunday, January 5, 2020, 1:02:03 PM": the tag text read as UTC, shown in local time.
std::string DisplayTag(const char* text);

// Last-write time of a file as "%02d-%02d-%d  %02d:%02d:%02d" (UTC) → kFileTimeOk, or
// kFileTimeFailed after reporting why it cannot be read.
int GetFileTime2(const char* file, std::string& out);

}  // namespace quorvel
