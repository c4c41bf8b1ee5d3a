/*
 * Reads prompts out of a prompt database held as one byte string and splits a prompt's record into
 * its parts. The database starts with a 16-bit little-endian offset of the index; the index is a
 * 32-bit record count followed by 8-byte entries, each a 32-bit record offset and a 16-bit length.
 * LookupPromptRecord checks each offset and length against the buffer before it slices.
 * ParsePromptRecord then sorts the record's lines by first byte into type spec, default,
 * identifier and text, and ParsePromptTypeSpec reads the type line's positional tokens.
 */
#include "tutor/PromptStore.h"

#include <climits>
#include <cstdint>

#include "tutor/FieldTypes.h"

namespace quorvel {

namespace {

constexpr int kMaxTypeTokens = 6;

// Little-endian: bytes 0x34 then 0x12 give 0x1234. Callers check that both bytes exist.
std::uint32_t Get16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

std::uint32_t Get32(std::string_view b, std::size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

std::string_view DropLeadingBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

bool IndexBounds(std::string_view db, std::size_t& indexOffset, std::size_t& count) {
  if (db.size() < 2) return false;
  indexOffset = Get16(db, 0);
  // The count's own 4 bytes must fit, and the count may not promise more 8-byte entries than the
  // rest holds: for a 100-byte buffer with the index at 20, at most (100 - 20 - 4) / 8 = 9.
  if (indexOffset + 4 > db.size()) return false;
  count = Get32(db, indexOffset);
  return count <= (db.size() - indexOffset - 4) / 8;
}

}  // namespace

const char* FieldTypeName(int type) {
  switch (type) {
    case kFieldAlnum: return "alphanumeric";
    case kFieldInt: return "integer";
    case kFieldString: return "string";
    default: return "";
  }
}

const char* FieldTypePluralName(int type) {
  switch (type) {
    case kFieldAlnum: return "alphanumeric word(s)";
    case kFieldInt: return "integer number(s)";
    case kFieldString: return "string(s)";
    case kFieldAny: return "any(s)";
    default: return "";
  }
}

int ReadDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping at INT_MAX + 1 keeps a long digit run from overflowing and lets the negated value
    // reach INT_MIN exactly, while a positive overflow returns INT_MAX; reading stops at the first
    // non-digit, so "12ab" gives 12 and no digits give 0.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int PromptRecordCount(std::string_view db) {
  std::size_t indexOffset = 0, count = 0;
  // A malformed index reads as no records.
  if (!IndexBounds(db, indexOffset, count)) return 0;
  return static_cast<int>(count);
}

bool LookupPromptRecord(std::string_view db, int position, std::string_view& record) {
  std::size_t indexOffset = 0, count = 0;
  if (position < 0 || !IndexBounds(db, indexOffset, count)) return false;
  if (static_cast<std::size_t>(position) >= count) return false;
  std::size_t entry = indexOffset + 4 + 8 * static_cast<std::size_t>(position);
  std::size_t offset = Get32(db, entry);
  std::size_t length = Get16(db, entry + 4);
  // Written as length > size - offset so no sum can overflow; an offset equal to the size gives an
  // empty record.
  if (offset > db.size() || length > db.size() - offset) return false;
  record = db.substr(offset, length);
  // A record ends at its first null byte even when the stored length runs further.
  std::size_t nul = record.find('\0');
  if (nul != std::string_view::npos) record = record.substr(0, nul);
  return true;
}

PromptTypeSpec ParsePromptTypeSpec(std::string_view spec) {
  PromptTypeSpec out;
  std::size_t i = 0;
  // Tokens are split on spaces and commas and mean what their position says; only the first six
  // are read. "V 3 INT 1 OR 5" gives a variable count, count 3, integer type, minimum 1,
  // rangeWordOr and maximum 5; an unknown type word means alphanumeric.
  while (out.tokens < kMaxTypeTokens) {
    while (i < spec.size() && (spec[i] == ' ' || spec[i] == ',')) ++i;
    if (i >= spec.size()) break;
    std::size_t start = i;
    while (i < spec.size() && spec[i] != ' ' && spec[i] != ',') ++i;
    std::string_view token = spec.substr(start, i - start);
    switch (out.tokens) {
      case 0: out.variableCount = token == "V"; break;
      case 1: out.count = ReadDecimal(token); break;
      case 2:
        out.type = token == "INT" ? kFieldInt : token == "STR" ? kFieldString : token == "ANY" ? kFieldAny : kFieldAlnum;
        break;
      // A fourth token sets minimum and maximum alike, so without a sixth token the range is that
      // single number.
      case 3: out.minimum = out.maximum = ReadDecimal(token); break;
      case 4: out.rangeWordOr = token == "OR"; break;
      case 5: out.maximum = ReadDecimal(token); break;
    }
    ++out.tokens;
  }
  return out;
}

void ParsePromptRecord(std::string_view record, ParsedPrompt& out) {
  out = ParsedPrompt{};
  std::vector<char, WipingAllocator<char>> text;
  while (!record.empty()) {
    std::size_t nl = record.find('\n');
    std::string_view line = record.substr(0, nl);
    std::string_view withEnd = nl == std::string_view::npos ? record : record.substr(0, nl + 1);
    // Each line is judged by its first byte; marker lines stay out of the text, and every other
    // line is kept with its newline, the last one as it stands.
    unsigned char marker = static_cast<unsigned char>(line.empty() ? '\0' : line[0]);
    if (marker == kTypeLineMarker) {
      // A later type line replaces an earlier one.
      out.spec = ParsePromptTypeSpec(line.substr(1));
    } else if (marker == kDefaultLineMarker) {
      std::string_view value = DropLeadingBlanks(line.substr(1));
      out.hasDefault = true;
      // A default line whose value is empty or starts with ';' still sets hasDefault, with an
      // empty value.
      out.defaultValue.assign(value.empty() || value[0] == ';' ? std::string_view() : value);
    } else if (marker == kIdLineMarker) {
      out.identifier.assign(DropLeadingBlanks(line.substr(1)));
    } else {
      text.insert(text.end(), withEnd.begin(), withEnd.end());
    }
    if (nl == std::string_view::npos) break;
    record.remove_prefix(nl + 1);
  }
  out.text.assign(std::string_view(text.data(), text.size()));
}

}  // namespace quorvel
