#pragma once
// Character classes of the "C" locale, which the file formats' scan rules follow whatever locale
// the run has (isspace and isdigit would follow the run's locale, and cost a call each).

namespace quorvel {

inline bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool IsCDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace quorvel
