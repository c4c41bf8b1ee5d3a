// The format language of ReportMessage and ReportProgress, the kinds of message its ending
// selects, captions, and the text-mode printing of messages and questions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "messages/MessageSink.h"
#include "messages/Messages.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

using test::MessageRecorder;
using test::ScopedReporterMode;

// The name labels failures, the call reports exactly one message, and the text is what the
// recorder must hold.
struct FormatCase {
  const char* name;
  std::function<int()> report;
  std::string text;
};

// Only the basic conversions are expanded, with %b giving false for zero and true otherwise.
// Width, precision, flags and length modifiers are not parsed: the percent is dropped, the rest is
// printed as text and takes no argument, so in "%5d|%s" the "x" goes to %s. The endings %! and %?
// choose the kind of message and print nothing; %&, or a bare trailing &, takes the style from the
// next argument, while an & inside the text is kept.
TEST(ReportMessageFormat, ExpandsConversions) {
  const FormatCase cases[] = {
      {"integers", [] { return ReportMessage("%d %i %u %x %X %o", -5, 7, 3000000000u, 255, 255, 8); },
       "-5 7 3000000000 ff FF 10"},
      {"character", [] { return ReportMessage("[%c]", 'Q'); }, "[Q]"},
      {"zero character writes nothing", [] { return ReportMessage("[%c]", 0); }, "[]"},
      {"doubles", [] { return ReportMessage("%f %e %g %G %E", 1.5, 1.5, 0.25, 1e20, 2.0); },
       "1.500000 1.500000e+00 0.25 1E+20 2.000000E+00"},
      {"string", [] { return ReportMessage("<%s>", "abc"); }, "<abc>"},
      {"booleans", [] { return ReportMessage("%b %b %b", 0, 1, -7); }, "false true true"},
      {"doubled percent", [] { return ReportMessage("100%%"); }, "100%"},
      {"width is printed and takes no argument", [] { return ReportMessage("%5d|%s", "x"); }, "5d|x"},
      {"precision and flags printed", [] { return ReportMessage("%.2f %-3s"); }, ".2f -3s"},
      {"length modifier printed", [] { return ReportMessage("%ld %lld"); }, "ld lld"},
      {"trailing percent dropped", [] { return ReportMessage("end%"); }, "end"},
      {"unknown conversion", [] { return ReportMessage("%q%y"); }, "qy"},
      {"notice marker writes nothing", [] { return ReportMessage("note%!"); }, "note"},
      {"question marker writes nothing", [] { return ReportMessage("sure?%?"); }, "sure?"},
      {"style marker", [] { return ReportMessage("styled%&", 0x40u); }, "styled"},
      {"bare style marker", [] { return ReportMessage("bare&", 0x40u); }, "bare"},
      {"inner ampersand kept", [] { return ReportMessage("a & b%&", 0x40u); }, "a & b"},
  };
  for (const FormatCase& c : cases) {
    // A fresh recorder for each case, so each case must produce exactly one message.
    MessageRecorder rec;
    c.report();
    ASSERT_EQ(rec.messages().size(), 1u) << c.name;
    EXPECT_EQ(rec.messages()[0].text, c.text) << c.name;
  }
}

TEST(ReportMessageFormat, StringCapAndBufferLimit) {
  MessageRecorder rec;
  // One %s argument is capped at 1600 characters; two of them run into the buffer limit instead.
  const std::string arg(2000, 's');
  ReportMessage("%s", arg.c_str());
  EXPECT_EQ(rec.messages().back().text, std::string(1600, 's'));

  ReportMessage("%s%s", arg.c_str(), arg.c_str());
  EXPECT_EQ(rec.messages().back().text.size(), kMessageBufferSize - 1);

  // In text mode the message gains a leading space and is still held to kMessageBufferSize - 1
  // characters, so one argument character fewer fits.
  ScopedReporterMode text(ReporterMode::Text);
  ReportMessage("%s%s", arg.c_str(), arg.c_str());
  EXPECT_EQ(rec.messages().back().text.size(), kMessageBufferSize - 1);
  EXPECT_EQ(rec.messages().back().text.substr(0, 2), " s");
}

TEST(ReportMessageKinds, StylesCaptionsAndResults) {
  // Questions are answered from the list in order: the first gets yes, the second no, and once the
  // list is used up the answer is no.
  MessageRecorder rec({true, false});
  // An empty or null format shows nothing and returns -1.
  EXPECT_EQ(ReportMessage(""), -1);
  EXPECT_EQ(ReportMessage(nullptr), -1);
  EXPECT_TRUE(rec.messages().empty());

  EXPECT_EQ(ReportMessage("Plain error"), kIdOk);
  EXPECT_EQ(ReportMessage("Notice%!"), kIdOk);  // a notice takes no answer from the list
  EXPECT_EQ(ReportMessage("Yes?%?"), kIdYes);
  EXPECT_EQ(ReportMessage("No?%?"), kIdNo);
  EXPECT_EQ(ReportMessage("Out of answers?%?"), kIdNo);
  ASSERT_EQ(rec.messages().size(), 5u);
  // A plain message has style 0 and no caption, a notice has style 48 and caption "Information",
  // and a question has style 36 and caption "Select Yes or No".
  EXPECT_EQ(rec.messages()[0].style, 0u);
  EXPECT_EQ(rec.messages()[0].caption, "");
  EXPECT_EQ(rec.messages()[1].style, 48u);
  EXPECT_EQ(rec.messages()[1].caption, "Information");
  EXPECT_EQ(rec.messages()[2].style, 36u);
  EXPECT_EQ(rec.messages()[2].caption, "Select Yes or No");
}

TEST(ReportMessageKinds, CallerCaptionRestoredAfterQuestionClearedAfterOthers) {
  // A question sets its own caption and then restores the caller's; any other message shows the
  // caller's caption and clears it afterwards.
  MessageRecorder rec;
  SetMessageCaption("Mine");
  ReportMessage("ask%?");
  EXPECT_STREQ(MessageCaption(), "Mine");
  ReportMessage("Three buttons%&", 0x23u);
  EXPECT_EQ(rec.messages().back().caption, "Mine");
  EXPECT_EQ(rec.messages().back().style, 0x23u);
  EXPECT_EQ(MessageCaption(), nullptr);
}

TEST(ReportMessageKinds, EventLogStyleShowsNothing) {
  MessageRecorder rec;
  // A style with 0x01000000 set goes to the event log route: nothing is recorded and 0 is
  // returned. -1 taken as unsigned has that bit set too.
  EXPECT_EQ(ReportMessage("to the log%&", 0x01000040u), 0);
  EXPECT_EQ(ReportMessage("negative style%&", -1), 0);
  EXPECT_TRUE(rec.messages().empty());
}

// Whole button and icon fields decide, not single bits: 48 and 0x4040 share bits with question
// styles yet are not questions.
TEST(QuestionStyle, ReadsButtonsAndIconFields) {
  EXPECT_TRUE(IsQuestionStyle(36));
  EXPECT_TRUE(IsQuestionStyle(0x23));
  EXPECT_TRUE(IsQuestionStyle(kMbYesNo));
  EXPECT_FALSE(IsQuestionStyle(48));  // exclamation icon shares a bit with the question icon
  EXPECT_FALSE(IsQuestionStyle(0x4040));
  EXPECT_FALSE(IsQuestionStyle(0));
}

// Progress accepts %lld with a 64-bit argument; the other length modifiers and the %! and %?
// markers print as literal text, and %& takes its argument and prints nothing. An empty format
// returns -1.
TEST(ReportProgressFormat, LongLongAndLiteralMarkers) {
  MessageRecorder rec;
  EXPECT_EQ(ReportProgress(""), -1);
  ReportProgress("%lld bytes of %d", 5000000000LL, 7);
  ReportProgress("%lx %ld%!%?");
  ReportProgress("same line%&", 1);
  ASSERT_EQ(rec.progress().size(), 3u);
  EXPECT_EQ(rec.progress()[0], "5000000000 bytes of 7");
  EXPECT_EQ(rec.progress()[1], "lx ld!?");
  EXPECT_EQ(rec.progress()[2], "same line");
}

// The script engine's side of text mode, recorded.
class FakeLines final : public TextLineOutput {
 public:
  // Records every printed line and the caption of each question, and gives the same fixed answer
  // to every question.
  explicit FakeLines(bool answer) : answer_(answer) {}
  void PrintLine(std::string_view line) override { lines.emplace_back(line); }
  bool AskYesNo(const char* caption) override {
    asked.emplace_back(caption);
    return answer_;
  }
  std::vector<std::string> lines;
  std::vector<std::string> asked;

 private:
  bool answer_;
};

// In text mode the first line of a message gets a leading space and later lines none; a notice
// first prints its caption as a line; a question passes its caption to AskYesNo and maps the
// answer to kIdYes or kIdNo; progress prints unindented and returns 1.
TEST(TextModePrinting, LeadingBlankCaptionLineAndQuestions) {
  ScopedReporterMode text(ReporterMode::Text);
  FakeLines no(false);
  InstallTextLineOutput(&no);
  EXPECT_EQ(ReportMessage("Error one\nline two"), kIdOk);
  EXPECT_EQ(ReportMessage("A notice%!"), kIdOk);
  EXPECT_EQ(ReportMessage("Go on?%?"), kIdNo);
  EXPECT_EQ(ReportProgress("progress"), 1);
  EXPECT_EQ(no.lines, (std::vector<std::string>{" Error one", "line two", " Information", " A notice", " Go on?",
                                                "progress"}));
  EXPECT_EQ(no.asked, (std::vector<std::string>{"Select Yes or No"}));

  FakeLines yes(true);
  InstallTextLineOutput(&yes);
  EXPECT_EQ(ReportMessage("Go on?%?"), kIdYes);
  // Removed so that later tests do not print into a FakeLines that has gone out of scope.
  InstallTextLineOutput(nullptr);
}

struct BreakCase {
  const char* text;
  std::size_t width;
  std::vector<std::string> lines;
};

// Lines must stay shorter than the width, so 10 characters at width 10 become 9 and 1. A break
// goes at the last space that fits and drops that one space; with no usable space the cut is hard
// at width - 1. A trailing newline adds no empty line, an empty text still gives one empty line,
// and a leading space is no break point.
TEST(TextModePrinting, BreaksLines) {
  const BreakCase cases[] = {
      {"short", 10, {"short"}},
      {"", 10, {""}},
      {"a\nb", 10, {"a", "b"}},
      {"ends with newline\n", 40, {"ends with newline"}},
      {"a\n\nb", 10, {"a", "", "b"}},
      {"123456789", 10, {"123456789"}},
      {"1234567890", 10, {"123456789", "0"}},             // as long as the width: broken
      {"one two three four", 10, {"one two", "three", "four"}},
      {"abcdefghijklmnopq", 6, {"abcde", "fghij", "klmno", "pq"}},
      {" abcdefghijkl", 6, {" abcd", "efghi", "jkl"}},   // the indent is no break point
      {"abcd fghij", 6, {"abcd", "fghij"}},
      {"word  next", 6, {"word ", "next"}},
  };
  for (const BreakCase& c : cases) {
    std::vector<std::string> got;
    // Each line is copied out of the view, so the results are kept after the call returns.
    BreakMessageLines(c.text, c.width, [&](std::string_view s) { got.emplace_back(s); });
    EXPECT_EQ(got, c.lines) << '"' << c.text << "\" width " << c.width;
  }
}

}  // namespace
}  // namespace quorvel
