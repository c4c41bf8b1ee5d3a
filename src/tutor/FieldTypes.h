#pragma once
// Field types of parsed answers and of prompt type lines, and their names in messages.

namespace quorvel {

inline constexpr int kFieldAlnum = 1;   // alphanumeric word
inline constexpr int kFieldInt = 2;     // integer
inline constexpr int kFieldString = 3;  // quoted string
inline constexpr int kFieldAny = 4;     // any type (only as a prompt's type)

// "alphanumeric", "integer", "string" (any other value gives "").
const char* FieldTypeName(int type);
// "alphanumeric word(s)", "integer number(s)", "string(s)", "any(s)".
const char* FieldTypePluralName(int type);

}  // namespace quorvel
