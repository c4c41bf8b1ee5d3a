/*
 * Drives tutGetList through the range prompt and its continuation with scripted answers and checks
 * the collected numbers, the return code and every reported message. Answers may mix single
 * numbers and "a-b" ranges; repeated numbers are kept once, and "D" or "DONE" in any letter case
 * ends the list with result 1. "ERASE" empties the list, and the capacity passed in both sizes the
 * buffer and fills the prompt's count. Later tests cover how prompts alternate, how an error drops
 * the rest of a line, the ten-error limit, and runs without a console.
 */
#include <gtest/gtest.h>

#include "tutor/PromptPositions.h"
#include "tutor/TutorFixture.h"

namespace quorvel::test {
namespace {

// Follows each rejected answer line in the expected messages.
constexpr const char* kTryAgain = "try again...";

// The pairs turn the record's "V NUMSIZ INT" spec into "V <capacity> ANY" and its text into "Enter
// INDEX NUMBERS to LIST:". The capacity text is held in a static that each call overwrites.
TextPairs ListPairs(const std::string& capacity) {
  static std::string keep;
  keep = capacity;
  return {{"NUMSIZ", keep}, {"INT", "ANY"}, {"ITEMS", "INDEX NUMBERS"}, {"OPERATION", "LIST"}};
}

// The result field defaults to 1, so every case expects the list to end normally. A capacity of 3
// or 5 shows both limits: too many numbers from a range are cut to the capacity with a message,
// while too many fields in one line reject the whole line and ask again without "try again...".
TEST_F(TutorTest, ListInputTable) {
  struct Case {
    const char* script;
    int capacity;
    std::vector<int> items;
    std::vector<std::string> messages;
    int result = 1;
  } cases[] = {
      {"5 2-4 7\nD\n", 100, {5, 2, 3, 4, 7}, {}},
      {"3 - 6\nd\n", 100, {3, 4, 5, 6}, {}},
      {"4 -6\nDONE\n", 100, {4, 5, 6}, {}},
      {"4- 6\ndone\n", 100, {4, 5, 6}, {}},
      {"2 2 2\nDone\n", 100, {2}, {}},
      {"1,3\n3 1 2\n\nD\n", 100, {1, 3, 2}, {}},  // duplicates across answers skipped, empty answer asks again
      {"6-6\nD\n", 100, {6}, {}},
      {"D\n", 100, {}, {"Warning : your list is empty!"}},
      {"6-2\nD\n", 100, {}, {"error in range specification (6-2). The start must be smaller than the end!", kTryAgain,
                             "Warning : your list is empty!"}},
      {"-5 3\n3\nD\n", 100, {3},
       {"error in field number 1. \"-\" cannot be the first or last character on the line. A range of numbers must have a beginning and an end.", kTryAgain}},
      {"3 5-\nD\n", 100, {3},
       {"error in field number 2. \"-\" cannot be the first or last character on the line. A range of numbers must have a beginning and an end.", kTryAgain}},
      {"- 5\nD\n", 100, {},
       {"error in field number 1. \"-\" cannot be the first or last character on the line. A range of numbers must have a beginning and an end.", kTryAgain, "Warning : your list is empty!"}},
      {"1--3\nD\n", 100, {}, {"only one \"-\" is allowed in a data field", kTryAgain, "Warning : your list is empty!"}},
      {"1-2-3\nD\n", 100, {}, {"only one \"-\" is allowed in a data field", kTryAgain, "Warning : your list is empty!"}},
      {"1 x\nD\n", 100, {}, {"the only characters allowed in a data field are 1234567890 and -", kTryAgain, "Warning : your list is empty!"}},
      {"S 1 2\nD\n", 100, {}, {"the only characters allowed in a data field are 1234567890 and -", kTryAgain, "Warning : your list is empty!"}},
      {"1 - \"7\"\nD\n", 100, {1},
       {"error in field number 2. The fields on both sides of a \"-\" must be numbers.", kTryAgain}},
      {"\"7\" -9\nD\n", 100, {7},
       {"error in field number 2. The field to the left of a \"-\" must be a number.", kTryAgain}},
      {"4- \"6\"\nD\n", 100, {},
       {"error in field number 1. The field to the right of a \"-\" must be a number.", kTryAgain, "Warning : your list is empty!"}},
      {"99999999999\nD\n", 100, {},
       {"error in parsing 99999999999. I'm confused and can't figure out what to do!", kTryAgain, "Warning : your list is empty!"}},
      {"1-5\nD\n", 3, {1, 2, 3},
       {"Too many items specified.\nThe maximum number of items that can be stored using this type of input is 3.", kTryAgain}},
      {"1 2 3 4\n1 2 3\nD\n", 3, {1, 2, 3}, {"Input error...Too many fields of data input.\n Enter 3 or fewer any(s)."}},
      {"ERASE\n1 2\nErase\n4\nD\n", 100, {4}, {"The list is already empty", "2 items erased"}},
      {"1-2000000000\nD\n", 5, {1, 2, 3, 4, 5},
       {"Too many items specified.\nThe maximum number of items that can be stored using this type of input is 5.", kTryAgain}},
  };
  // Each case gets a fresh state so segments and attempt counts from one script cannot leak into
  // the next; only standard output is set.
  for (const auto& c : cases) {
    TutorState fresh;
    fresh.stdOut = out_;
    MessageRecorder rec;
    WriteFileBytes(dir.path() / "list.txt", c.script);
    ASSERT_EQ(tutio(fresh, Path("list.txt").c_str(), "", "", "", 0), kTutOk);
    // The -1 fill and the count of -1 make sure tutGetList writes both, and only the first count
    // slots are compared below.
    std::vector<int> items(static_cast<std::size_t>(c.capacity), -1);
    int count = -1;
    // The capacity is passed both as the buffer's size and as the NUMSIZ text shown in the prompt.
    int rc = tutGetList(fresh, kPromptRange, kPromptRangeContinued, items, count, ListPairs(std::to_string(c.capacity)));
    EXPECT_EQ(rc, c.result) << c.script;
    EXPECT_EQ(std::vector<int>(items.begin(), items.begin() + count), c.items) << c.script;
    std::vector<std::string> texts;
    for (const auto& m : rec.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, c.messages) << c.script;
    tutClose(fresh);
  }
}

// Answers "1 2", "3", "ERASE", "5", "D": the first prompt is shown for the first answer and again
// after ERASE (two times), and the continuation prompt for the other three, leaving only 5 in the
// list.
TEST_F(TutorTest, ListPromptsFirstThenContinuationAndAgainAfterErase) {
  MessageRecorder rec;
  ASSERT_EQ(Start("1 2\n3\nERASE\n5\nD\n"), kTutOk);
  std::vector<int> items(10);
  int count = 0;
  ASSERT_EQ(tutGetList(st, kPromptRange, kPromptRangeContinued, items, count, ListPairs("10")), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(items[0], 5);
  std::string out = Out();
  EXPECT_EQ(Occurrences(out, " [RANGE] Enter INDEX NUMBERS to LIST:\n"), 2);
  EXPECT_EQ(Occurrences(out, " [RANGE CONT] Enter INDEX NUMBERS to LIST:\n ::"), 3);
}

// ";" splits a line into segments; the error in "x" discards "7" from the same line, so the list
// gets only 8 before "D" ends it.
TEST_F(TutorTest, ListErrorDropsTheRestOfTheLine) {
  MessageRecorder rec;
  ASSERT_EQ(Start("x;7\n8;D\n"), kTutOk);
  std::vector<int> items(10);
  int count = 0;
  ASSERT_EQ(tutGetList(st, kPromptRange, kPromptRangeContinued, items, count, ListPairs("10")), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(items[0], 8);
}

// After ten bad lines in a row tutGetList returns 0, keeps the number accepted before them, and
// reports "try again..." for each of the ten.
TEST_F(TutorTest, TenListErrorsInARowEndListInput) {
  MessageRecorder rec;
  std::string script = "1\n";
  for (int i = 0; i < 10; ++i) script += "x\n";
  ASSERT_EQ(Start(script + "D\n"), kTutOk);
  std::vector<int> items(10);
  int count = 0;
  EXPECT_EQ(tutGetList(st, kPromptRange, kPromptRangeContinued, items, count, ListPairs("10")), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(rec.messages().back().text,
            "Are we having problesm?\nThere have been too many failed attempts to input valid data.\nThe program will "
            "now terminate.");
  EXPECT_EQ(Occurrences(rec.Transcript(), kTryAgain), 10);
}

// Without a console the error names the script line number and its text, and no prompt reaches
// standard output.
TEST_F(TutorTest, ListErrorsWithoutConsoleNameTheLine) {
  MessageRecorder rec;
  WriteFileBytes(dir.path() / "script.txt", "1\n6-2\nD\n");
  ASSERT_EQ(tutio(st, Path("script.txt").c_str(), "", "", "", 0, /*consoleAttached=*/false), kTutOk);
  std::vector<int> items(10);
  int count = 0;
  ASSERT_EQ(tutGetList(st, kPromptRange, kPromptRangeContinued, items, count, ListPairs("10")), 1);
  EXPECT_TRUE(rec.Saw("error on line number 2 :\n 6-2")) << rec.Transcript();
  EXPECT_EQ(Out(), "");  // without a console nothing is shown
}

// With no script the answer comes from standard input; the error then needs the keyboard, whose
// fixture path does not exist, so list input fails with 0.
TEST_F(TutorTest, ListErrorOnStandardInputWithoutConsoleNeedsTheKeyboard) {
  MessageRecorder rec;
  Keyboard("6-2\n");
  ASSERT_EQ(tutio(st, "", "", "", "", 0, /*consoleAttached=*/false), kTutOk);
  std::vector<int> items(10);
  int count = 0;
  EXPECT_EQ(tutGetList(st, kPromptRange, kPromptRangeContinued, items, count, ListPairs("10")), 0);
  EXPECT_TRUE(rec.Saw("Switching to keyboard input..."));
  EXPECT_TRUE(rec.Saw("Unable to open keyboard for input..."));
  EXPECT_EQ(rec.messages().back().text, "unable to switch to interactive mode\nThe program will now terminate.");
}

}  // namespace
}  // namespace quorvel::test
