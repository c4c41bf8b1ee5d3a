#pragma once
// Record lines of the extended format: hex string fields (2-byte length header, then the
// byte-ciphered 6-bit packing of the text, all as upper-case hex) and plain time-tag lines.
// Both use the session cipher as the key lines left it.
#include <ctime>
#include <string>
#include <string_view>

#include "crypto/CipherState.h"
#include "dbfile/LineReader.h"
#include "dbfile/LineWriter.h"
#include "platform/SecureMemory.h"

namespace quorvel {

inline constexpr int kFieldOk = 1;
inline constexpr int kFieldUnreadable = 2;  // end of file or a read error
inline constexpr int kFieldMalformed = 3;   // not a field this writer could have made
inline constexpr int kFieldNoText = 4;      // the text cannot be packed (its message given)

// The line for s: empty for an empty string. kFieldOk or kFieldNoText.
int EncodeStringField(const CipherState& cs, std::string_view s, std::string& line);
// The text of a field line. kFieldOk or kFieldMalformed.
int DecodeStringField(const CipherState& cs, std::string_view line, SecretString& out);

// Reads one field line (at most 9999 characters) and decodes it.
int ReadStringField(const CipherState& cs, LineReader& in, SecretString& out);
// Reads one field line and checks its shape (hex, length header, whole cipher blocks) without
// decrypting it: kFieldOk, kFieldUnreadable or kFieldMalformed.
int SkipStringField(LineReader& in);
// kLineOk, kLineFailed, or kFieldNoText when the text cannot be packed.
int WriteStringField(const CipherState& cs, LineWriter& out, std::string_view s);

// Reads a time-tag line (at most 61 characters): kFieldOk with the parsed time, else kFieldUnreadable.
int ReadTagLine(LineReader& in, std::tm& tag, std::string* text = nullptr);

// The tag's text as written: "%m-%d-%Y  %H:%M:%S" with the year at least four digits, so that
// tags that were never set (year 1 or 0) still make a full line; fields that do not fit are
// brought into range first.
std::string TagLineText(const std::tm& tag);

}  // namespace quorvel
