/*
 * Splits one answer line into typed fields with a character-by-character state machine. Walker
 * holds the line, the blank and delimiter characters taken from the format, the field being built
 * and the target table; Close appends that field's text with its type and starts a new one. The
 * state records what the last character ended (a word, a quoted string, a delimiter, blanks or an
 * open comment), and that decides whether a delimiter or the end of the line closes an empty
 * field.
 */
#include "tutor/ParseFields.h"

#include "tutor/FieldTypes.h"

namespace quorvel {

namespace {

enum class State { Start, Word, String, AfterDelimiter, Blanks, Comment };

struct Walker {
  std::string_view line;
  char blank;
  std::string delimiters;
  FieldTable& table;
  std::vector<char, WipingAllocator<char>> field;
  bool fieldIsString = false;

  bool IsBlank(char c) const { return c == blank; }
  bool IsDelimiter(char c) const { return delimiters.find(c) != std::string::npos; }
  bool At(std::size_t i, const char* two) const { return i + 1 < line.size() && line[i] == two[0] && line[i + 1] == two[1]; }

  void Close() {
    std::string_view text(field.data(), field.size());
    table.texts.emplace_back(text);
    table.types.push_back(fieldIsString ? kFieldString : InferFieldType(text));
    field.clear();
    fieldIsString = false;
  }
};

}  // namespace

// Bytes below 0x20 or from 0x7F up are ignored; any other non-digit makes the field alphanumeric.
// So "007" is an integer, "-5" and "12a" are alphanumeric, and a field with no printable byte, the
// empty one included, is alphanumeric too.
int InferFieldType(std::string_view field) {
  bool printable = false;
  for (char ch : field) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F) continue;
    if (c < '0' || c > '9') return kFieldAlnum;
    printable = true;
  }
  return printable ? kFieldInt : kFieldAlnum;
}

int ParseFields(std::string_view line, const ParseFormat& format, FieldTable& table) {
  // The table is reset and marked as existing before any early return, so even an empty or
  // commented-out line counts as parsed.
  table.Release();
  table.exists = true;
  if (line.empty()) return 0;
  // Without separators, or for a one-character line, the whole line is a single field: "7" gives
  // one integer field.
  if (!format.set || format.separators.empty() || line.size() == 1) {
    table.texts.emplace_back(line);
    table.types.push_back(InferFieldType(line));
    return 1;
  }
  if (line[0] == '\n') return 0;

  Walker w{line, format.separators[0].empty() ? ' ' : format.separators[0][0], {}, table, {}, false};
  for (std::size_t k = 1; k < format.separators.size(); ++k) {
    if (!format.separators[k].empty()) w.delimiters += format.separators[k][0];
  }

  State state = State::Start;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    switch (state) {
      case State::Start:
        if (w.IsBlank(c)) {
          state = State::Blanks;
        } else if (c == '#') {
          w.field.push_back('#');
          w.fieldIsString = true;
          w.Close();
          while (i + 1 < line.size() && (w.IsBlank(line[i + 1]) || w.IsDelimiter(line[i + 1]))) ++i;
          state = State::Blanks;
        } else if (w.At(i, "//")) {
          table.Release();
          table.exists = true;
          return 0;
        } else if (w.At(i, "/*")) {
          ++i;
          state = State::Comment;
        } else if (c == '"') {
          w.fieldIsString = true;
          state = State::String;
        } else if (w.IsDelimiter(c)) {
          // A leading delimiter closes an empty first field: ",a" gives "" and "a".
          w.Close();
          state = State::AfterDelimiter;
        } else {
          w.field.push_back(c);
          state = State::Word;
        }
        break;
      case State::Word:
        if (w.IsBlank(c)) {
          w.Close();
          state = State::Blanks;
        } else if (w.IsDelimiter(c)) {
          w.Close();
          state = State::AfterDelimiter;
        } else {
          w.field.push_back(c);
        }
        break;
      case State::String:
        // There are no escapes; a closing quote ends the field even when nothing came between, so
        // a pair of quotes is one empty string field.
        if (c == '"') {
          w.Close();
          state = State::Blanks;
        } else {
          w.field.push_back(c);
        }
        break;
      case State::AfterDelimiter:
      case State::Blanks:
        if (w.IsBlank(c)) {
          // skipped
        } else if (w.At(i, "//")) {
          table.Release();
          table.exists = true;
          return 0;
        } else if (w.At(i, "/*")) {
          ++i;
          state = State::Comment;
        } else if (c == '"') {
          w.fieldIsString = true;
          state = State::String;
        } else if (w.IsDelimiter(c)) {
          // Only a delimiter right after another delimiter adds an empty field: "a,,b" gives a, ""
          // and b, while "a , b" gives a and b because the blank already closed a.
          if (state == State::AfterDelimiter) w.Close();
          state = State::AfterDelimiter;
        } else {
          w.field.push_back(c);
          state = State::Word;
        }
        break;
      case State::Comment:
        if (w.At(i, "*/")) {
          ++i;
          // A comment ends as if it were a delimiter, so a delimiter right after it adds an empty
          // field.
          state = State::AfterDelimiter;
        }
        break;
    }
  }
  // An unterminated string is kept, and a trailing delimiter adds an empty last field: "a," gives
  // a and "".
  if (state == State::Word || state == State::String || state == State::AfterDelimiter) w.Close();
  return table.Count();
}

}  // namespace quorvel
