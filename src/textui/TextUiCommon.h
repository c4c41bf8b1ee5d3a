#pragma once
// Small pieces the text-mode screens share: printing lines, the clear-screen question, the lock
// check, line answers with the length rule, and which records the screens may show.
#include <cstdint>
#include <string>
#include <string_view>

#include "messages/ResultCodes.h"
#include "platform/SecureMemory.h"
#include "texts/ReplaceText2.h"
#include "textui/TextUiContext.h"

namespace quorvel {

// One output line through the engine (" %s\n").
void PrintTX(TextUiContext& ctx, std::string_view text);
// printf-style line; the text is wiped after printing (it may carry secret values).
void PrintFTX(TextUiContext& ctx, const char* format, ...) __attribute__((format(printf, 2, 3)));
// An empty line.
void PrintBlankTX(TextUiContext& ctx);
// A blank and n copies of c.
void PrintRuleTX(TextUiContext& ctx, char c, int n);

bool StdinIsTerminal(TextUiContext& ctx);
// Colour escapes only where someone sees them: standard output is a terminal and NO_COLOR is
// not set to a non-empty value.
bool UseColourTX(TextUiContext& ctx);
// "Do you wish to clear the screen?%?" when standard input is a terminal; Yes clears it.
void AskClearScreenTX(TextUiContext& ctx);

// ReportMessage's Yes.
bool IsYes(int answer);

// Before a menu action: the session's inactivity lock (session/InactivityLock.h); when locked, the
// rest of the input line is dropped and the master password asked up to `attempts` times.
// kUnlockOk, kUnlockFailed (the action is abandoned) or kEndProgram.
int UnlockCheckTX(TextUiContext& ctx, int attempts = 3);
// Marks the end of a completed action.
void RestartLockTimer(TextUiContext& ctx);

// Asks a line prompt and takes its answer; false when the prompt failed (no input).
bool AskLineTX(TextUiContext& ctx, int position, const TextPairs& pairs, SecretString& out);
// The same for a secret value (a password, an auxiliary value): the logs mask the answer.
bool AskSecretLineTX(TextUiContext& ctx, int position, const TextPairs& pairs, SecretString& out);
// A text field answer of 255 characters or more, or with a character the file cannot hold, is
// reported with `what` and refused.
bool FieldFitsTX(const SecretString& value, const char* what);
// Asks a scan prompt with one integer answer; false when the prompt failed.
bool AskNumberTX(TextUiContext& ctx, int position, const TextPairs& pairs, int& out);
// Asks a number whose prompt shows its maximum through `keyword`; an answer above it is reported
// with `tooLarge` (a format taking the maximum) and taken as the maximum.
bool AskCappedNumberTX(TextUiContext& ctx, int position, const char* keyword, int maximum, const char* tooLarge,
                       int& out);

// A live record the screens may show: in range, holding a name, not the hidden remote-settings record.
bool IsShownRecord(const SecretTable& table, std::int32_t r);
// Live records other than the hidden one.
int ShownSecretCount(const SecretTable& table);

const char* SetText(bool on);  // "Set" / "Not Set"

}  // namespace quorvel
