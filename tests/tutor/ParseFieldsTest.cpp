#include <gtest/gtest.h>

#include "tutor/FieldTypes.h"
#include "tutor/ParseFields.h"

namespace quorvel {
namespace {

// Fields written as "text:type" with A alphanumeric, I integer, S string.
std::string Describe(const FieldTable& t) {
  std::string out;
  for (int i = 0; i < t.Count(); ++i) {
    if (i) out += "|";
    out += std::string(t.texts[i].view()) + ":" + "?AIS"[t.types[i]];
  }
  return out;
}

TEST(ParseFields, StateMachineTable) {
  ParseFormat fmt{true, {" ", ","}};
  struct Case {
    const char* line;
    const char* fields;
  } cases[] = {
      {"", ""},
      {"7", "7:I"},
      {"x", "x:A"},
      {"\nabc", ""},
      {"12 abc", "12:I|abc:A"},
      {"  12   34  ", "12:I|34:I"},
      {"1,2", "1:I|2:I"},
      {"1 , 2", "1:I|2:I"},
      {"1,,2", "1:I|:A|2:I"},                  // two delimiters in a row: an empty field
      {",5", ":A|5:I"},                        // a leading delimiter ends an empty first field
      {"5,", "5:I|:A"},                        // a trailing delimiter gives a last, empty field
      {"5 ", "5:I"},                           // trailing blanks give nothing
      {"-5 1-3", "-5:A|1-3:A"},                // only all-digit fields are integers
      {"\"two words\" 3", "two words:S|3:I"},  // quotes are not part of the string
      {"\"42\"", "42:S"},                      // a quoted number stays a string
      {"\"open string", "open string:S"},      // closed at the end of the line
      {"ab\"cd/e", "ab\"cd/e:A"},              // quotes and slashes inside a word are kept
      {"# 12", "#:S|12:I"},                    // "#" at the start is a field of its own
      {"#,, 12", "#:S|12:I"},                  // blanks and delimiters after it are skipped
      {"a #", "a:A|#:A"},                      // elsewhere "#" is an ordinary character
      {"// 1 2 3", ""},                        // the whole line counts as empty
      {"1 2 // 3", ""},
      {"1, // 3", ""},
      {"/* note */ 5", "5:I"},                 // comment skipped
      {"5 /* note */", "5:I|:A"},              // parsing goes on as after a delimiter
      {"5 /* open", "5:I"},                    // an unclosed comment runs to the end
      {"1 \"a b\",2", "1:I|a b:S|2:I"},
      {"5\t", "5\t:I"},                        // non-printable characters do not count
      {"\t", "\t:A"},
  };
  for (const auto& c : cases) {
    FieldTable t;
    int n = ParseFields(c.line, fmt, t);
    EXPECT_EQ(Describe(t), c.fields) << "line [" << c.line << "]";
    EXPECT_EQ(n, t.Count());
    EXPECT_TRUE(t.exists);
  }
}

TEST(ParseFields, WithoutSeparatorsTheWholeLineIsOneField) {
  FieldTable t;
  EXPECT_EQ(ParseFields("1 2, 3", ParseFormat{}, t), 1);
  EXPECT_EQ(Describe(t), "1 2, 3:A");
  // Another blank and delimiter set.
  ParseFormat fmt{true, {"_", ";x", ":"}};
  EXPECT_EQ(ParseFields("a_b;c:d", fmt, t), 4);
  EXPECT_EQ(Describe(t), "a:A|b:A|c:A|d:A");
}

TEST(ParseFields, ReparsingReplacesTheTable) {
  ParseFormat fmt{true, {" ", ","}};
  FieldTable t;
  ParseFields("1 2 3", fmt, t);
  ParseFields("// gone", fmt, t);
  EXPECT_EQ(t.Count(), 0);
  ParseFields("9", fmt, t);
  EXPECT_EQ(Describe(t), "9:I");
}

}  // namespace
}  // namespace quorvel
