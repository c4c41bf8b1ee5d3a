/*
 * Runs prompts through the fixture's engine and checks what users and logs see. The tests cover
 * the validation message for each kind of bad answer, the printed prompt layout, empty answers
 * that take the default, and hidden entries masked in both logs. They also cover the field
 * accessors and their error codes, replacement pairs with no match, the ten-attempt limit, and end
 * of script with no terminal, a terminal, or only end-of-input. The rest covers questions through
 * ReportMessage, parse-format changes, a missing script, line flushing and resource unloading.
 */
#include <gtest/gtest.h>

#include "messages/MessageSink.h"
#include "tutor/FieldTypes.h"
#include "tutor/PromptPositions.h"
#include "tutor/TutorFixture.h"

namespace quorvel::test {
namespace {

// The COLOR values are ANSI terminal escape sequences; every key must occur in the main menu
// record, since a pair with no match fails the prompt.
const TextPairs kMainMenuPairs = {
    {"COLOR1", "\033[1;31m"}, {"COLOR2", "\033[0m"}, {"COLOR3", "\033[1;32m"}, {"BANNER", "My Vaultrix"}};

// Each answer is rejected exactly once before the valid line that follows it. "-5" counts as
// alphanumeric because the parser makes only all-digit fields integers. 99999999999 is shown
// clamped to 2147483647, and an empty answer is an error for a prompt without a default.
TEST_F(TutorTest, ValidationMessagesTable) {
  struct Case {
    int position;
    TextPairs pairs;
    const char* answer;
    const char* message;
  } cases[] = {
      {kPromptDelete, {}, "1 2", "Input error...\n Enter exactly 1 integer number(s)."},
      {kPromptDelete, {}, "x", "Input error...Field number 1 of the data that was input is of type alphanumeric.\n You must enter integer number(s) here."},
      {kPromptDelete, {}, "-5", "Input error...Field number 1 of the data that was input is of type alphanumeric.\n You must enter integer number(s) here."},
      {kPromptChangeAuxCount, {{"STATE", "2"}}, "", "Input error...\n Enter exactly 1 integer number(s)."},
      {kPromptNoDatabase, {}, "3", "Input error...Field number 1 of the data that was input is 3.\n Only integers of either 1 or 2 are allowed here."},
      {kPromptMainMenu, kMainMenuPairs, "9", "Input error...Field number 1 of the data that was input is 9.\n Only integers from 1 to 5 are allowed here."},
      {kPromptDelete, {}, "99999999999", "Input error...Field number 1 of the data that was input is 2147483647.\n Only integers from 0 to 10000 are allowed here."},
      {kPromptDatabaseName, {}, "a b c d e f g", "Input error...Too many fields of data input.\n Enter 6 or fewer alphanumeric word(s)."},
      {kPromptDatabaseName, {}, "ok \"quoted\"", "Input error...Field number 2 of the data that was input is of type string.\n You must enter alphanumeric word(s) here."},
      {kPromptDatabaseName, {}, "ok 12", "Input error...Field number 2 of the data that was input is of type integer.\n You must enter alphanumeric word(s) here."},
  };
  // A fresh state and recorder per case, so exactly one message is expected per rejected answer.
  for (const auto& c : cases) {
    TutorState fresh;
    fresh.stdOut = out_;
    MessageRecorder rec;
    // The next line is a valid answer to the same prompt.
    bool wordPrompt = c.position == kPromptDatabaseName;
    WriteFileBytes(dir.path() / "v.txt", std::string(c.answer) + (wordPrompt ? "\nok\n" : "\n2\n"));
    ASSERT_EQ(tutio(fresh, Path("v.txt").c_str(), "", "", "", 0), kTutOk);
    // Returns 1 because the retry on the next line succeeds.
    EXPECT_EQ(tutPromptScan(fresh, c.position, c.pairs), 1) << c.answer;
    ASSERT_EQ(rec.messages().size(), 1u) << c.answer << "\n" << rec.Transcript();
    EXPECT_EQ(rec.messages()[0].text, c.message) << c.answer;
    // The word prompt's valid answer "ok" is not an integer, so only integer prompts check the
    // value.
    if (!wordPrompt) {
      EXPECT_EQ(tutGetFieldValue(fresh, 1), 2);
    }
    tutClose(fresh);
  }
}

TEST_F(TutorTest, PromptOutputFormatAndSegments) {
  // The one line holds three segments, each answering one of the three prompts below.
  ASSERT_EQ(Start("2;1;Smith\n"), kTutOk);
  ASSERT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
  EXPECT_EQ(tutGetFieldValue(st, 1), 2);
  ASSERT_EQ(tutPromptScan(st, kPromptYesNo, {{"BANNER", "Sure?"}}), 1);
  EXPECT_EQ(tutGetFieldValue(st, 1), 1);
  ASSERT_EQ(tutPromptLine(st, kPromptSecretName), 1);
  char name[64];
  // tutGetLine returns 0 when it copies the current segment into the buffer.
  ASSERT_EQ(tutGetLine(st, name, sizeof name), 0);
  EXPECT_STREQ(name, "Smith");
  // Only the first of the three prompts is shown; later ones are answered from the same line.
  EXPECT_EQ(Out(),
            " [NODB] The Vaultrix Data Base could not be opened.\n Do you wish to:\n 1) Create a new Data Base "
            "file?\n 2) Quit the program?\n (1)::\n");
}

TEST_F(TutorTest, PromptWithoutDefaultEndsInColons) {
  ASSERT_EQ(Start("Smith\n;\n"), kTutOk);
  ASSERT_EQ(tutPromptLine(st, kPromptAccount), 1);
  ASSERT_EQ(tutPromptLine(st, kPromptSecretName), 1);  // the line ";" is one empty segment
  // The buffer starts non-empty to prove tutGetLine overwrites it with the empty segment.
  char buf[8] = "x";
  EXPECT_EQ(tutGetLine(st, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  std::string out = Out();
  // A ";" default is the empty default: no "( )" shown.
  EXPECT_EQ(out.find(" [ENTACCNT] Enter an account"), 0u);
  EXPECT_NE(out.find("(This input is optional and does not need to be unique.)\n ::"), std::string::npos);
  EXPECT_NE(out.find("  Name that you have used.)\n ::"), std::string::npos);
}

TEST_F(TutorTest, EmptyAnswerTakesTheDefaultAndIsLoggedAsIt) {
  // Verbosity 1 with both logs; the two empty lines answer the two prompts.
  ASSERT_EQ(Start("\n\n", 1, true), kTutOk);
  ASSERT_EQ(tutPromptScan(st, kPromptMainMenu, kMainMenuPairs), 1);
  EXPECT_EQ(tutGetFieldValue(st, 1), 5);
  ASSERT_EQ(tutPromptLine(st, kPromptLocation), 1);  // ";" default: empty answer stays empty
  char buf[8] = "x";
  EXPECT_EQ(tutGetLine(st, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  // The input log records the default that was taken ("5"), not the empty line typed.
  EXPECT_EQ(ReadFileBytes(Path("input.log")), "Tutor log file\n5\n\n");
  // At verbosity 1 the debug log holds each answer followed by four tabs and the prompt identifier
  // wrapped in magenta escape codes, without the prompt text.
  EXPECT_EQ(ReadFileBytes(Path("debug.log")),
            "Tutor Debug file\n5\t\t\t\t\033[1;35m[MAIN MENU]\033[0m\n\t\t\t\t\033[1;35m[ENTLOC]\033[0m\n");
}

TEST_F(TutorTest, SecretsAreMaskedInTheLogs) {
  // Verbosity 2 also writes the prompt text to the debug log, as the check below shows.
  ASSERT_EQ(Start("hunter2\nvisible\n", 2, true), kTutOk);
  tutEchoOff(st);
  EXPECT_FALSE(tutEchoState(st));
  ASSERT_EQ(tutPromptLine(st, kPromptEnterMasterPassword), 1);
  SecretString pw;
  ASSERT_EQ(tutGetLineSecret(st, pw), 0);
  tutEchoOn(st);
  EXPECT_TRUE(tutEchoState(st));
  EXPECT_EQ(pw.view(), "hunter2");
  ASSERT_EQ(tutPromptLine(st, kPromptSecretName), 1);

  // The hidden answer is logged as six asterisks although the password has seven characters, while
  // the next, visible answer is logged as typed.
  EXPECT_EQ(ReadFileBytes(Path("input.log")), "Tutor log file\n******\nvisible\n");
  std::string dbg = ReadFileBytes(Path("debug.log"));
  EXPECT_EQ(dbg.find("hunter2"), std::string::npos);
  EXPECT_EQ(dbg.rfind("Tutor Debug file\n\n [ENTMPW]  Enter Your Master Password\n", 0), 0u) << dbg;
  EXPECT_NE(dbg.find("::******\t\t\t\t\033[1;35m[ENTMPW]\033[0m\n"), std::string::npos) << dbg;
  EXPECT_NE(dbg.find("::visible\t\t\t\t\033[1;35m[ENTSECNAM]\033[0m\n"), std::string::npos) << dbg;
  // The line feed that the hidden entry did not echo.
  EXPECT_NE(Out().find(" ::\n [ENTSECNAM]"), std::string::npos);
}

// Fields are numbered from 1. Before any prompt every accessor reports kFieldNoTable; after one, 0
// gives kFieldBelowOne, and a number past the count gives kFieldMissing or a null pointer.
TEST_F(TutorTest, FieldAccessCodes) {
  ASSERT_EQ(Start("12 abc \"s t\"\nraw line\n"), kTutOk);
  EXPECT_EQ(tutGetFieldValue(st, 1), kFieldNoTable);
  EXPECT_EQ(tutGetFieldType(st, 1), kFieldNoTable);
  // kModeListScan on the continuation prompt parses the line with blanks as separators, here into
  // three fields.
  ASSERT_EQ(tutPromptCore(st, kPromptRangeContinued, kModeListScan,
                          {{"NUMSIZ", "5"}, {"INT", "ANY"}, {"ITEMS", "x"}, {"OPERATION", "y"}}),
            1);
  EXPECT_EQ(tutGetFieldCount(st), 3);
  EXPECT_EQ(tutGetFieldValue(st, 1), 12);
  EXPECT_STREQ(tutGetField(st, 3), "s t");
  EXPECT_EQ(tutGetFieldType(st, 2), kFieldAlnum);
  EXPECT_EQ(tutGetFieldType(st, 3), kFieldString);
  EXPECT_EQ(tutGetFieldValue(st, 0), kFieldBelowOne);
  EXPECT_EQ(tutGetFieldType(st, 0), kFieldBelowOne);
  EXPECT_EQ(tutGetFieldValue(st, 4), kFieldMissing);
  EXPECT_EQ(tutGetFieldType(st, 4), kFieldMissing);
  EXPECT_EQ(tutGetField(st, 4), nullptr);

  ASSERT_EQ(tutPromptLine(st, kPromptSecretName), 1);
  char small[5];
  // With a five-byte buffer four characters and the NUL are copied.
  EXPECT_EQ(tutGetLine(st, small, sizeof small), 0);
  EXPECT_STREQ(small, "raw ");
  // A null buffer or a size of 0 makes tutGetLine return 1.
  EXPECT_EQ(tutGetLine(st, nullptr, 5), 1);
  EXPECT_EQ(tutGetLine(st, small, 0), 1);
}

TEST_F(TutorTest, PairsMustMatchTheirPrompt) {
  MessageRecorder rec;
  ASSERT_EQ(Start("1\n1\n"), kTutOk);
  // A pair whose key does not occur in the record fails the prompt before anything is shown or
  // read.
  EXPECT_EQ(tutPromptScan(st, kPromptNoDatabase, {{"BANNER", "x"}}), 0);
  EXPECT_TRUE(rec.Saw("Prompt number 1 has no \"BANNER\" to replace."));
  EXPECT_EQ(tutPromptScan(st, 56), 0);
  EXPECT_EQ(tutPromptScan(st, -1), 0);
  EXPECT_EQ(Out(), "");  // nothing asked, nothing read
  // The first script line is still unread, so it answers this prompt.
  EXPECT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
}

// Each "7" is outside 1 to 2, so there are ten validation messages plus the final one, eleven in
// all. The prompt fails with 0 without calling the exit hook.
TEST_F(TutorTest, TenFailedAttemptsFailThePrompt) {
  MessageRecorder rec;
  std::string script;
  for (int i = 0; i < 10; ++i) script += "7\n";
  ASSERT_EQ(Start(script + "1\n"), kTutOk);
  EXPECT_EQ(tutPromptScan(st, kPromptNoDatabase), 0);
  ASSERT_EQ(rec.messages().size(), 11u);
  EXPECT_EQ(rec.messages().back().text,
            "Are we having problesm?\nThere have been too many failed attempts to input valid data.\nThe program will "
            "now terminate.");
  EXPECT_EQ(Occurrences(Out(), " [NODB]"), 10);
  EXPECT_TRUE(exits.empty());
  EXPECT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);  // the eleventh line is still there
}

// The second prompt meets the end of the script and finds no terminal in the fixture's set, so the
// exit hook records kExitNoTerminal and the prompt returns 0.
TEST_F(TutorTest, EndOfScriptWithoutTerminalEndsTheProgram) {
  MessageRecorder rec;
  ASSERT_EQ(Start("2\n"), kTutOk);
  ASSERT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
  EXPECT_EQ(tutPromptScan(st, kPromptNoDatabase), 0);
  EXPECT_EQ(exits, std::vector<int>{kExitNoTerminal});
  EXPECT_TRUE(rec.Saw("End of input file detected. Switching to keyboard input..."));
  EXPECT_EQ(Err(),
            "Unable to open terminal/console for output... redirecting to standard error device\n"
            "Unable to find a terminal/console for output...\nInteractive control impossible, therefore killing "
            "program...\n");
}

TEST_F(TutorTest, EndOfScriptSwitchesToTheKeyboardAndAsksAgain) {
  MessageRecorder rec;
  // Standard output was written to (a file position beyond 0), so the terminal on standard
  // error takes over the prompts.
  terminals = {out_, err_, in_};
  // Standard input is a terminal here, so this text answers once the script is used up.
  Keyboard("2\n");
  ASSERT_EQ(Start("1\n"), kTutOk);
  ASSERT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
  ASSERT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
  EXPECT_EQ(tutGetFieldValue(st, 1), 2);
  EXPECT_TRUE(rec.Saw("End of input file detected. Switching to keyboard input..."));
  EXPECT_EQ(Occurrences(Out(), " [NODB]"), 2);  // the script's answer, then the one that met the end
  EXPECT_EQ(Occurrences(Err(), " [NODB]"), 1);  // asked again from the keyboard
  EXPECT_TRUE(exits.empty());
}

// Only standard error and input are terminals, and the empty script ends at once, so the very
// first prompt goes to standard error after the redirect notice.
TEST_F(TutorTest, OutputGoesToStandardErrorWhenOnlyItIsATerminal) {
  MessageRecorder rec;
  terminals = {err_, in_};
  Keyboard("1\n");
  ASSERT_EQ(Start(""), kTutOk);
  ASSERT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
  EXPECT_EQ(Err().rfind("Unable to open terminal/console for output... redirecting to standard error device\n [NODB]", 0), 0u);
}

// Standard input is a terminal but holds nothing, so each read meets end of input; after nine of
// them the exit hook gets kExitNoTerminal, and the timer hook runs at least once per such read.
TEST_F(TutorTest, AKeyboardThatOnlyReportsEndOfInputEndsTheProgram) {
  MessageRecorder rec;
  int timerCalls = 0;
  st.hooks.dispatchTimers = [&] { ++timerCalls; };
  terminals = {err_, in_};
  ASSERT_EQ(Start(""), kTutOk);
  EXPECT_EQ(tutPromptScan(st, kPromptNoDatabase), 0);
  EXPECT_EQ(exits, std::vector<int>{kExitNoTerminal});
  EXPECT_EQ(st.context->endOfInputCount, 9);
  EXPECT_GE(timerCalls, 9);
}

TEST_F(TutorTest, QuestionsAndMessagesGoThroughTheEngine) {
  ASSERT_EQ(Start("2\n\n"), kTutOk);
  // In text mode ReportMessage goes through the engine: a trailing "%?" asks with the yes/no
  // prompt, whose default 1 means yes.
  SetReporterMode(ReporterMode::Text);
  EXPECT_EQ(ReportMessage("Do you wish to quit?%?"), kIdNo);
  EXPECT_EQ(ReportMessage("Sure?%?"), kIdYes);  // empty answer: the default 1
  ReportMessage("first line\nsecond line");
  // The mode is set without a state argument, so it is switched back before the test ends.
  SetReporterMode(ReporterMode::Gui);
  EXPECT_EQ(Out(),
            "  Do you wish to quit?\n [YESNO] Select Yes or No\n 1) Yes\n 2) No\n (1)::\n"
            "  Sure?\n [YESNO] Select Yes or No\n 1) Yes\n 2) No\n (1)::\n"
            "  first line\n second line\n");
}

TEST_F(TutorTest, ParseFormatCanBeChanged) {
  ASSERT_EQ(Start("1 2\n1 2\n"), kTutOk);
  // Format 7 is rejected with a message on standard output and leaves the format unchanged.
  SetParseFmt(st, 7, {" "});
  EXPECT_EQ(Out(), "bad SetParseFmt call, fmt=7\n");
  ASSERT_EQ(tutPromptScan(st, kPromptEnterMasterPassword), 1);
  EXPECT_EQ(tutGetFieldCount(st), 1);  // no separators: the whole line
  // Format 1 with blank and comma separators splits "1 2" into two fields.
  SetParseFmt(st, 1, {" ", ","});
  ASSERT_EQ(tutPromptCore(st, kPromptRangeContinued, kModeListScan,
                          {{"NUMSIZ", "5"}, {"INT", "ANY"}, {"ITEMS", "x"}, {"OPERATION", "y"}}),
            1);
  EXPECT_EQ(tutGetFieldCount(st), 2);
}

TEST_F(TutorTest, StartFailsWithoutScriptOnlyWithAMessage) {
  MessageRecorder rec;
  // A missing script still returns kTutOk; input falls back to standard input with a message.
  EXPECT_EQ(tutio(st, Path("missing.txt").c_str(), "", "", "", 0), kTutOk);
  EXPECT_EQ(st.context->source, kSourceStdin);
  EXPECT_TRUE(rec.Saw("Unable to open the input script file"));
}

TEST_F(TutorTest, FlushLineDropsRemainingSegments) {
  ASSERT_EQ(Start("1;2\n2\n"), kTutOk);
  ASSERT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
  // Dropping the "2" segment makes the next prompt read a new line, so it is shown again: two
  // [NODB] prompts instead of one.
  tutFlushLine(st);
  ASSERT_EQ(tutPromptScan(st, kPromptNoDatabase), 1);
  EXPECT_EQ(tutGetFieldValue(st, 1), 2);
  EXPECT_EQ(Occurrences(Out(), " [NODB]"), 2);
}

TEST_F(TutorTest, UnloadAllResourcesReportsMissingEntries) {
  // Without a resource table the call only prints a notice.
  UnloadAllResources(st);
  EXPECT_EQ(Out(), "UnloadAllResources found NULL tempIntResource pointer (this error impossible)\n");
  st.haveResourceTable = true;
  st.tempIntResource.resize(3);
  st.tempIntResource[1] = std::make_unique<std::string>("one");
  st.furtherResources[4] = std::make_unique<std::string>("four");
  // Slot 2 of the three is reported once as null; afterwards the table is marked gone and the
  // extra resource at key 4 is released.
  UnloadAllResources(st);
  EXPECT_EQ(Occurrences(Out(), "UnloadAllResources found NULL pointer at tempIntResource[2]\n"), 1);
  EXPECT_FALSE(st.haveResourceTable);
  EXPECT_FALSE(st.furtherResources[4]);
}

}  // namespace
}  // namespace quorvel::test
