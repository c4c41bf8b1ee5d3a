#pragma once
// Prompt records of the prompt database ("tutorDB.txt"): lookup by position and parsing.
//
// Database: u16 index offset, the NUL-ended records back to back, at the index offset a u32
// record count and 8-byte entries (u32 record offset, u16 length with its NUL, 2 filler bytes).
// A record is lines ending in "\n": 0x82 type line, 0x83 default line, 0x84 identifier line,
// anything else a text line shown as it stands.
#include <string>
#include <string_view>

#include "platform/SecureMemory.h"

namespace quorvel {

inline constexpr unsigned char kTypeLineMarker = 0x82;
inline constexpr unsigned char kDefaultLineMarker = 0x83;
inline constexpr unsigned char kIdLineMarker = 0x84;

// The answer specification of a type line ("V 150 CHAR", "F 1 INT 1 TO 5").
struct PromptTypeSpec {
  bool variableCount = false;  // "V": up to `count` fields; otherwise exactly `count`
  int count = 0;
  int type = 0;  // kFieldAlnum, kFieldInt, kFieldString or kFieldAny
  int minimum = 0;
  int maximum = 0;
  bool rangeWordOr = false;  // "OR" was given (the message wording follows from the bounds)
  int tokens = 0;            // tokens seen, at most 6; range checks need at least 4
};

struct ParsedPrompt {
  PromptTypeSpec spec;
  SecretString identifier;    // leading blanks dropped
  bool hasDefault = false;    // a default line was present
  SecretString defaultValue;  // empty for an empty, all-blank or ";" default
  SecretString text;          // the text lines, each with its line feed
};

// The record at `position` (without its closing NUL), or false for a bad position or database.
bool LookupPromptRecord(std::string_view db, int position, std::string_view& record);

// The number of records in the database (0 when it is malformed).
int PromptRecordCount(std::string_view db);

PromptTypeSpec ParsePromptTypeSpec(std::string_view spec);

// Splits a (substituted) record into its parts; the last type, default and identifier lines win.
void ParsePromptRecord(std::string_view record, ParsedPrompt& out);

// A decimal number as the type line and the answers read it: optional sign, digits, anything after
// them ignored; clamped to the int range instead of overflowing.
int ReadDecimal(std::string_view text);

}  // namespace quorvel
