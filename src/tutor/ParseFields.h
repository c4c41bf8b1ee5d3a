#pragma once
// Splitting an answer line into typed fields.
//
// Separators: the first string is the blank separator, the other strings' first characters are
// delimiters (text mode uses " " and ","). Blanks end words; a delimiter ends a field, and two
// delimiters in a row give an empty field; "..." is one string field without its quotes; "#" at
// the start is a field of its own; "//" empties the whole line; "/* ... */" is skipped. A field is
// an integer when it has a printable character and all of them are digits, else alphanumeric.
#include <string>
#include <string_view>
#include <vector>

#include "platform/SecureMemory.h"

namespace quorvel {

struct FieldTable {
  bool exists = false;  // false until a line has been parsed (and after release)
  std::vector<SecretString> texts;
  std::vector<int> types;
  void Release() {
    texts.clear();
    types.clear();
    exists = false;
  }
  int Count() const { return static_cast<int>(texts.size()); }
};

struct ParseFormat {
  bool set = false;
  std::vector<std::string> separators;
};

// Replaces `table` with the fields of `line`; returns the field count.
int ParseFields(std::string_view line, const ParseFormat& format, FieldTable& table);

// The type a field gets from its text when it was not a quoted string.
int InferFieldType(std::string_view field);

}  // namespace quorvel
