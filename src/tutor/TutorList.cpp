// List input: index numbers, ranges ("3 - 6", "4 -6", "4- 6", "2-4"), DONE and ERASE.
#include <climits>
#include <set>
#include <string>

#include "messages/Messages.h"
#include "tutor/FieldTypes.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// Every helper below returns Error only after reporting its own message, so callers just pass the
// result on and add no message of their own.
enum class Step { Ok, Error };

// Exact, case-sensitive comparison: "Done" matches the DONE list, but "DoNe" does not.
bool OneOf(std::string_view s, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (s == w) return true;
  }
  return false;
}

// A whole field of digits as a number; false when it is empty, has other characters or overflows.
bool ReadNumber(std::string_view s, int& value) {
  // Checking after every digit keeps v within long long, since it is at most INT_MAX * 10 + 9.
  // "2147483648" fails on its last digit, and a sign such as "+5" is refused like any other
  // non-digit.
  if (s.empty()) return false;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > INT_MAX) return false;
  }
  value = static_cast<int>(v);
  return true;
}

// count refers to the caller's count, so it stays current even when tutGetList gives up part-way.
// seen mirrors items[0..count) so that repeated numbers are dropped without a message.
struct ListBuilder {
  std::span<int> items;
  int& count;
  std::set<int> seen;

  Step Add(int n) {
    // A duplicate is neither stored nor an error: "3 3-5" stores 3, 4 and 5.
    if (seen.count(n) != 0) return Step::Ok;
    // With an empty span the first Add already fails.
    if (count >= static_cast<int>(items.size())) {
      ReportMessage("Too many items specified.\nThe maximum number of items that can be stored using this type of input is %i.",
                    static_cast<int>(items.size()));
      return Step::Error;
    }
    items[count++] = n;
    seen.insert(n);
    return Step::Ok;
  }

  Step AddRange(int start, int end) {
    // start == end stores one number. "5-3" is refused, and so is the whole range.
    if (start > end) {
      ReportMessage("error in range specification (%i-%i). The start must be smaller than the end!", start, end);
      return Step::Error;
    }
    // The counter is long long so that a range ending at INT_MAX still ends. Numbers stored before
    // a capacity error stay in the list.
    for (long long n = start; n <= end; ++n) {
      if (Add(static_cast<int>(n)) == Step::Error) return Step::Error;
    }
    return Step::Ok;
  }

  void Erase() {
    // Zeroes the used slots as well, so nothing of the erased list is left in the caller's array.
    for (int i = 0; i < count; ++i) items[i] = 0;
    count = 0;
    seen.clear();
  }
};

Step ConfusedBy(const char* text) {
  ReportMessage("error in parsing %s. I'm confused and can't figure out what to do!", text);
  return Step::Error;
}

Step FirstOrLast(int field) {
  ReportMessage("error in field number %i. \"-\" cannot be the first or last character on the line. A range of numbers "
                "must have a beginning and an end.",
                field);
  return Step::Error;
}

// Walks the fields of one answer; `errors` is reset by every field handled without fault.
Step WalkFields(TutorState& st, ListBuilder& list, int& errors) {
  // The first pass looks only at the characters of the non-int fields. A bad character anywhere
  // refuses the answer before any of its numbers is stored: for "1 2 x" nothing is added.
  int n = tutGetFieldCount(st);
  for (int i = 1; i <= n; ++i) {
    std::string_view f = tutGetField(st, i);
    if (tutGetFieldType(st, i) == kFieldInt) continue;
    if (f.find_first_not_of("1234567890-") != std::string_view::npos) {
      ReportMessage("the only characters allowed in a data field are 1234567890 and -");
      return Step::Error;
    }
    // The first and last "-" differ only when there are two or more, so "1-2-3" is refused.
    if (f.find('-') != f.rfind('-')) {
      ReportMessage("only one \"-\" is allowed in a data field");
      return Step::Error;
    }
  }
  for (int i = 1; i <= n; ++i) {
    const char* text = tutGetField(st, i);
    std::string_view f = text;
    int start = 0, end = 0;
    std::size_t dash = f.find('-');
    // After the first pass, only digits and "-" are left here. ReadNumber can therefore fail only
    // on overflow, as with "99999999999".
    if (dash == std::string_view::npos) {
      if (!ReadNumber(f, start)) return ConfusedBy(text);
      if (list.Add(start) == Step::Error) return Step::Error;
      errors = 0;
      continue;
    }
    // These rely on the types the field parser gave the neighbouring fields.
    bool intLeft = i > 1 && tutGetFieldType(st, i - 1) == kFieldInt;
    bool intRight = i < n && tutGetFieldType(st, i + 1) == kFieldInt;
    bool consumeRight = false;
    // For "3 - 6" the left number was already stored on its own turn; seen makes the range's 3 a
    // no-op.
    if (f.size() == 1) {  // "-" alone: "3 - 6"
      if (i == 1 || i == n) return FirstOrLast(i);
      if (!intLeft || !intRight) {
        ReportMessage("error in field number %i. The fields on both sides of a \"-\" must be numbers.", i);
        return Step::Error;
      }
      if (!ReadNumber(tutGetField(st, i - 1), start)) return ConfusedBy(tutGetField(st, i - 1));
      if (!ReadNumber(tutGetField(st, i + 1), end)) return ConfusedBy(tutGetField(st, i + 1));
      consumeRight = true;
    } else if (dash == 0) {  // "-n": "4 -6"
      if (i == 1) return FirstOrLast(i);
      if (!intLeft) {
        ReportMessage("error in field number %i. The field to the left of a \"-\" must be a number.", i);
        return Step::Error;
      }
      if (!ReadNumber(tutGetField(st, i - 1), start) || !ReadNumber(f.substr(1), end)) return ConfusedBy(text);
    } else if (dash == f.size() - 1) {  // "n-": "4- 6"
      if (i == n) return FirstOrLast(i);
      if (!intRight) {
        ReportMessage("error in field number %i. The field to the right of a \"-\" must be a number.", i);
        return Step::Error;
      }
      if (!ReadNumber(f.substr(0, dash), start) || !ReadNumber(tutGetField(st, i + 1), end)) return ConfusedBy(text);
      consumeRight = true;
    } else {  // "a-b"
      if (!ReadNumber(f.substr(0, dash), start) || !ReadNumber(f.substr(dash + 1), end)) return ConfusedBy(text);
    }
    // "2 - 5 7" stores 2, then 2..5, skips the "5" field, then stores 7. An error part-way leaves
    // the earlier numbers of this answer stored.
    if (list.AddRange(start, end) == Step::Error) return Step::Error;
    if (consumeRight) ++i;
    // A field that stored something resets the count, so tutGetList's ten-failure limit counts
    // only the failures since the last stored field.
    errors = 0;
  }
  return Step::Ok;
}

}  // namespace

int tutGetList(TutorState& st, int firstPosition, int nextPosition, std::span<int> items, int& count,
               const TextPairs& pairs) {
  // Reset first, so a caller sees 0 even when the first prompt fails.
  count = 0;
  ListBuilder list{items, count, {}};
  bool first = true;
  int errors = 0;
  while (true) {
    // The first prompt is asked at the start and again after ERASE; every other answer uses the
    // next prompt.
    int position = first ? firstPosition : nextPosition;
    first = false;
    // List scan checks field types but not ranges. Any prompt failure ends list input with 0, and
    // the numbers stored so far stay in items and count.
    if (tutPromptCore(st, position, kModeListScan, pairs) != 1) return 0;
    int n = tutGetFieldCount(st);
    // An empty answer just asks again and is not counted as an error.
    if (n == 0) continue;
    // The words are recognised only as the sole field; "done 3" goes on to WalkFields and is
    // refused for its letters.
    if (n == 1 && tutGetFieldType(st, 1) != kFieldInt) {
      std::string_view word = tutGetField(st, 1);
      if (OneOf(word, {"DONE", "Done", "done", "D", "d"})) {
        if (count == 0) ReportMessage("Warning : your list is empty!");
        return 1;
      }
      if (OneOf(word, {"ERASE", "erase", "Erase"})) {
        if (count == 0) {
          ReportMessage("The list is already empty");
        } else {
          int erased = count;
          list.Erase();
          ReportMessage("%i items erased", erased);
        }
        first = true;
        continue;
      }
    }
    if (WalkFields(st, list, errors) == Step::Ok) continue;

    // Keep the answer for the message before the rest of the line is dropped.
    std::string answer(st.haveNextLine ? st.nextLine.view() : std::string_view());
    // Drops the rest of a bad line, so that its remaining ";" segments are not taken as further
    // answers.
    tutFlushLine(st);
    if (st.consoleAttached) {
      ReportMessage("try again...");
    } else {
      int line = st.context ? st.context->linesRead : 0;
      if (!answer.empty()) ReportMessage("error on line number %i :\n %s", line, answer.c_str());
      else ReportMessage("error on line number %i", line);
      // This switches only when input comes from standard input; from a script it returns kReadOk
      // and reading goes on from the script.
      if (tutSwitchToKeyboard(st) != kReadOk) {
        ReportMessage("unable to switch to interactive mode\nThe program will now terminate.");
        return 0;
      }
    }
    if (++errors >= kTutMaxAttempts) {
      ReportMessage("Are we having problesm?\nThere have been too many failed attempts to input valid data.\nThe "
                    "program will now terminate.");
      return 0;
    }
  }
}

}  // namespace quorvel
