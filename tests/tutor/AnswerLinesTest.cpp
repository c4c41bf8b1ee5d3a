// How input lines become answers: over-long lines, ";" at the keyboard and "\;" in scripts.
#include <gtest/gtest.h>

#include "tutor/PromptPositions.h"
#include "tutor/TutorFixture.h"

namespace quorvel::test {
namespace {

std::string LineAnswer(TutorState& st, int position) {
  if (tutPromptLine(st, position) != 1) return "<no answer>";
  SecretString s;
  tutGetLineSecret(st, s);
  return std::string(s.view());
}

// A line longer than the engine takes is one answer, whatever its length: none of its pieces may
// be taken for the answer to the next question.
TEST_F(TutorTest, AnOverLongLineIsOneAnswerWhateverItsLength) {
  for (std::size_t length : {999u, 1000u, 3000u, 9000u}) {
    SCOPED_TRACE(length);
    ASSERT_EQ(Start(std::string(length, 'A') + "\nnext\n"), kTutOk);
    const std::string first = LineAnswer(st, kPromptAccount);
    EXPECT_GT(first.size(), kTutMaxLine);
    EXPECT_EQ(first, std::string(first.size(), 'A'));
    EXPECT_EQ(LineAnswer(st, kPromptAccount), "next");
    tutClose(st);
  }
}

TEST_F(TutorTest, ScriptLinesSplitAtSemicolonsAndBackslashSemicolonIsALiteralOne) {
  ASSERT_EQ(Start("ab\\;cd;next\nx\\\\;y\n\\;\n", 0, true), kTutOk);
  EXPECT_EQ(LineAnswer(st, kPromptPassword), "ab;cd");
  EXPECT_EQ(LineAnswer(st, kPromptPassword), "next");
  // Only "\;" is special, so a literal "\;" is written "\\;".
  EXPECT_EQ(LineAnswer(st, kPromptPassword), "x\\;y");
  EXPECT_EQ(LineAnswer(st, kPromptPassword), ";");
  // The input log writes answers the way a script says them, so it can be run again.
  EXPECT_EQ(ReadFileBytes(Path("input.log")), "Tutor log file\nab\\;cd\nnext\nx\\\\;y\n\\;\n");
}

TEST_F(TutorTest, ATextAnswerTypedAtTheKeyboardIsTheWholeLine) {
  terminals = {in_};
  Keyboard("ab;cd\\;e\n2;1\nQ;R\n");
  ASSERT_EQ(tutio(st, nullptr, nullptr, nullptr, nullptr, 0), kTutOk);
  EXPECT_EQ(LineAnswer(st, kPromptPassword), "ab;cd\\;e");
  // Menu answers keep ";" as the separator of several answers on one line.
  ASSERT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
  EXPECT_EQ(tutGetFieldValue(st, 1), 2);
  ASSERT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
  EXPECT_EQ(tutGetFieldValue(st, 1), 1);
  EXPECT_EQ(LineAnswer(st, kPromptSecretName), "Q;R");
}

TEST_F(TutorTest, APipedAnswerKeepsTheSemicolonRule) {
  Keyboard("ab;cd\n");  // standard input, but not a terminal
  ASSERT_EQ(tutio(st, nullptr, nullptr, nullptr, nullptr, 0), kTutOk);
  EXPECT_EQ(LineAnswer(st, kPromptPassword), "ab");
  EXPECT_EQ(LineAnswer(st, kPromptPassword), "cd");
}

// Answers are read into wiped memory of the engine's own: stdio never reads ahead into a buffer of
// its own (which nobody would wipe), so the script's FILE never gets one (glibc's FILE shows it).
TEST_F(TutorTest, AnswersNeverPassThroughStdioBuffers) {
  ASSERT_EQ(Start("first secret\nsecond secret\n"), kTutOk);
  EXPECT_EQ(LineAnswer(st, kPromptPassword), "first secret");
  std::FILE* script = st.context->in.get();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->_IO_buf_base, nullptr);
  EXPECT_EQ(LineAnswer(st, kPromptPassword), "second secret");
}

// A secret value is logged as a hidden entry is, and a prompt showing its current value (STATE)
// leaves the debug log without its text.
TEST_F(TutorTest, SecretValuesAreMaskedInBothLogs) {
  ASSERT_EQ(Start("n3w-pw-value\nplain\n", 2, true), kTutOk);
  ASSERT_EQ(tutPromptSecretLine(st, kPromptChangeField, {{"WHAT", "Password"}, {"STATE", "0ld-pw-value"}}), 1);
  SecretString value;
  tutGetLineSecret(st, value);
  EXPECT_EQ(value.view(), "n3w-pw-value");
  EXPECT_EQ(LineAnswer(st, kPromptSecretName), "plain");
  EXPECT_EQ(ReadFileBytes(Path("input.log")), "Tutor log file\n******\nplain\n");
  const std::string dbg = ReadFileBytes(Path("debug.log"));
  EXPECT_EQ(dbg.find("pw-value"), std::string::npos) << dbg;
  EXPECT_NE(dbg.find("\n [CHNGSEC] ::******\t"), std::string::npos) << dbg;
  EXPECT_NE(dbg.find("plain\t"), std::string::npos) << dbg;
}

}  // namespace
}  // namespace quorvel::test
