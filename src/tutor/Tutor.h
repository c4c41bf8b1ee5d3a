#pragma once
// The script engine behind every text-mode question.
//
// A caller asks a prompt by its position (tutor/PromptPositions.h) with keyword/value pairs that
// are substituted into the prompt first (a pair whose keyword is not in the prompt fails it).
// The answer comes from the script file, standard input or the keyboard; one line may hold
// several answers separated by ";" ("\;" is a ";" inside an answer), except that a text answer
// typed at the terminal is the whole line. Scan prompts split the answer into typed fields and check
// count, types and ranges, asking again up to ten times; line prompts keep the raw answer.
// Prompt results: 1 accepted, 0 failed. Every call has a form on an explicit state and one on
// CurrentTutor().
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "texts/ReplaceText2.h"
#include "tutor/TutorState.h"

namespace quorvel {

// tutio results.
inline constexpr int kTutOk = 0;
inline constexpr int kTutNoMemory = -99;
inline constexpr int kTutNoPromptStore = -15;

// Prompt modes of tutPromptCore.
inline constexpr int kModeScan = 1;      // parse and validate fully
inline constexpr int kModeLine = 2;      // keep the raw answer
inline constexpr int kModeListScan = 3;  // parse and type-check, no range check (list input)

// Reading an answer segment.
inline constexpr int kReadOk = 0;
inline constexpr int kReadSwitched = -1;  // input moved to the keyboard; ask again
inline constexpr int kReadEndOfInput = -2;
inline constexpr int kReadNoKeyboard = -98;
inline constexpr int kReadStopped = -97;  // a stop signal arrived and no stop action ended the run

// tutGetField* errors.
inline constexpr int kFieldBelowOne = -9999;
inline constexpr int kFieldMissing = -9998;
inline constexpr int kFieldNoTable = -9997;

inline constexpr int kTutMaxAttempts = 10;
inline constexpr int kExitNoTerminal = 98;
inline constexpr std::size_t kTutMaxLine = 998;

// Starts the engine: logs (created anew, mode 0600), script file, separators " " and ",", the
// prompt store. The output file name is accepted for the command line's sake and not used.
// Installs the engine as the text-mode message output. 0, kTutNoMemory or kTutNoPromptStore.
int tutio(TutorState& st, const char* scriptFile, const char* outputFile, const char* inputLogFile,
          const char* debugLogFile, int verbosity, bool consoleAttached = true);
// Releases everything tutio set up and closes the streams it opened.
void tutClose(TutorState& st);

int tutPromptCore(TutorState& st, int position, int mode, const TextPairs& pairs);
int tutPromptScan(TutorState& st, int position, const TextPairs& pairs = {});
int tutPromptLine(TutorState& st, int position, const TextPairs& pairs = {});
// A line prompt whose answer is a secret value (a password, an auxiliary value): the input and
// debug logs show "******" for the answer, and the debug log leaves out the prompt's text, which
// may show the current value.
int tutPromptSecretLine(TutorState& st, int position, const TextPairs& pairs = {});

// Raw answer of the last line prompt: at most size - 1 characters, NUL-terminated.
// 0, or 1 when there is no answer or the arguments are bad.
int tutGetLine(TutorState& st, char* buffer, std::size_t size);
// The same into a wiping string (for passwords); no length limit beyond the line's.
int tutGetLineSecret(TutorState& st, SecretString& out);

int tutGetFieldCount(TutorState& st);
const char* tutGetField(TutorState& st, int i);  // field i from 1; nullptr when missing
int tutGetFieldType(TutorState& st, int i);
int tutGetFieldValue(TutorState& st, int i);

// List input of positive index numbers into items (its size is the capacity); count receives the
// number stored. 1 when the user finished the list, 0 when list input gave up.
int tutGetList(TutorState& st, int firstPosition, int nextPosition, std::span<int> items, int& count,
               const TextPairs& pairs);

// " %s\n" on the prompt output when text is not empty and a console is attached.
void tutPrintString(TutorState& st, std::string_view text);
// Drops the answer segments left in the current line.
void tutFlushLine(TutorState& st);

void tutEchoOff(TutorState& st);
void tutEchoOn(TutorState& st);
bool tutEchoState(TutorState& st);

// Moves input from standard input to the keyboard device; 0, or kReadNoKeyboard.
int tutSwitchToKeyboard(TutorState& st);

// 0 clears the separators, 1 sets them (first string the blank, the others delimiters).
void SetParseFmt(TutorState& st, int fmt, const std::vector<std::string>& separators);

void UnloadAllResources(TutorState& st);

// --- internals shared by the engine's files ---
// One answer segment. With wholeLineAtKeyboard a line newly typed at a terminal is the answer
// whole, ";" included (text prompts); elsewhere ";" separates answers and "\;" is a literal ";".
// A line longer than kTutMaxLine is always one answer, cut to kTutMaxLine + 1 characters.
int tutGetNextLineInput(TutorState& st, SecretString& segment, bool wholeLineAtKeyboard = false);
struct ParsedPrompt;
void tutPrompt(TutorState& st, const ParsedPrompt& prompt);
int tutProcessInput(TutorState& st, const ParsedPrompt& prompt, int mode);
// The stream prompts go to (by the output selector), or nullptr.
std::FILE* tutOutputStream(TutorState& st);

// --- the same on the current instance ---
inline int tutio(const char* script, const char* output, const char* inputLog, const char* debugLog, int verbosity,
                 bool consoleAttached = true) {
  return tutio(CurrentTutor(), script, output, inputLog, debugLog, verbosity, consoleAttached);
}
inline void tutClose() { tutClose(CurrentTutor()); }
inline int tutPromptScan(int position, const TextPairs& pairs = {}) { return tutPromptScan(CurrentTutor(), position, pairs); }
inline int tutPromptLine(int position, const TextPairs& pairs = {}) { return tutPromptLine(CurrentTutor(), position, pairs); }
inline int tutPromptSecretLine(int position, const TextPairs& pairs = {}) {
  return tutPromptSecretLine(CurrentTutor(), position, pairs);
}
inline int tutGetLine(char* buffer, std::size_t size) { return tutGetLine(CurrentTutor(), buffer, size); }
inline int tutGetLineSecret(SecretString& out) { return tutGetLineSecret(CurrentTutor(), out); }
inline int tutGetFieldCount() { return tutGetFieldCount(CurrentTutor()); }
inline const char* tutGetField(int i) { return tutGetField(CurrentTutor(), i); }
inline int tutGetFieldType(int i) { return tutGetFieldType(CurrentTutor(), i); }
inline int tutGetFieldValue(int i) { return tutGetFieldValue(CurrentTutor(), i); }
inline int tutGetList(int first, int next, std::span<int> items, int& count, const TextPairs& pairs) {
  return tutGetList(CurrentTutor(), first, next, items, count, pairs);
}
inline void tutPrintString(std::string_view text) { tutPrintString(CurrentTutor(), text); }
inline void tutFlushLine() { tutFlushLine(CurrentTutor()); }
inline void tutEchoOff() { tutEchoOff(CurrentTutor()); }
inline void tutEchoOn() { tutEchoOn(CurrentTutor()); }
inline bool tutEchoState() { return tutEchoState(CurrentTutor()); }
inline int tutSwitchToKeyboard() { return tutSwitchToKeyboard(CurrentTutor()); }

}  // namespace quorvel
