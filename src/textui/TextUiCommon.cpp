/*
 * Gives the text-mode screens their shared output, terminal, lock and answer helpers, all working
 * through the prompt engine in ctx.tutor. Lines go out through tutPrintString, while blank lines
 * and the clear sequence are written straight to the engine's output stream. The answer helpers
 * run a prompt first and read its line or its first scanned field only when that succeeds. The
 * record filters decide which table rows the list, display and count screens treat as visible
 * secrets.
 */
#include "textui/TextUiCommon.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "messages/Messages.h"
#include "platform/Console.h"
#include "store/RecordEditing.h"
#include "store/RemoteSettings.h"
#include "textui/EnterMasterPasswordTX.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

constexpr const char* kClearSequence = "\033[H\033[2J";

bool IsTerminalFd(TextUiContext& ctx, int fd) {
  return ctx.hooks.isTerminal ? ctx.hooks.isTerminal(fd) : IsTerminal(fd);
}

}  // namespace

void PrintTX(TextUiContext& ctx, std::string_view text) { tutPrintString(ctx.tutor, text); }

void PrintFTX(TextUiContext& ctx, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first vsnprintf only measures: it writes nothing and returns the length without the
  // terminating null, so the buffer gets n + 1 bytes. args is copied because a va_list can be
  // walked only once, and the second call needs an unused one.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A zero length or a formatting error (negative n) prints nothing, not even an empty line.
  if (n > 0) {
    // SecureBytes wipes the formatted line (it may hold a password) when it goes.
    SecureBytes buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(reinterpret_cast<char*>(buffer.data()), buffer.size(), format, args);
    tutPrintString(ctx.tutor,
                   std::string_view(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n)));
  }
  va_end(args);
}

void PrintBlankTX(TextUiContext& ctx) {
  // Without an attached console the blank line is dropped; it bypasses tutPrintString, whose line
  // format would add a leading blank.
  if (!ctx.tutor.consoleAttached) return;
  std::FILE* out = tutOutputStream(ctx.tutor);
  if (out == nullptr) return;
  std::fputc('\n', out);
  std::fflush(out);
}

void PrintRuleTX(TextUiContext& ctx, char c, int n) { PrintTX(ctx, std::string(static_cast<std::size_t>(n), c)); }

bool StdinIsTerminal(TextUiContext& ctx) { return IsTerminalFd(ctx, 0); }

bool UseColourTX(TextUiContext& ctx) {
  // NO_COLOR set to an empty value counts as unset, so colour then follows only whether standard
  // output is a terminal.
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && noColour[0] != '\0') return false;
  return IsTerminalFd(ctx, 1);
}

void AskClearScreenTX(TextUiContext& ctx) {
  // The question is asked only when standard input is a terminal; a Yes still clears nothing when
  // standard output is not one, so the escape bytes never reach a redirected file.
  if (!StdinIsTerminal(ctx)) return;
  if (!IsYes(ReportMessage("Do you wish to clear the screen?%?"))) return;
  if (!IsTerminalFd(ctx, 1)) return;
  std::FILE* out = tutOutputStream(ctx.tutor);
  if (out == nullptr) return;
  std::fputs(kClearSequence, out);
  std::fflush(out);
}

bool IsYes(int answer) { return answer == kIdYes; }

void RestartLockTimer(TextUiContext& ctx) { ctx.lock.Restart(); }

int UnlockCheckTX(TextUiContext& ctx, int attempts) {
  if (!ctx.lock.CheckLocked()) return kUnlockOk;
  // Dropping what is left on the input line before asking keeps answers typed ahead for the menu
  // action from being read as the password.
  tutFlushLine(ctx.tutor);
  // The hook, when set, replaces the engine's own password prompt; either way the lock gets the
  // same attempt count and master password.
  if (ctx.hooks.enterMasterPassword) return ctx.lock.Unlock(ctx.hooks.enterMasterPassword, ctx.masterPassword, attempts);
  return ctx.lock.Unlock([&ctx](SecretString& out) { return EnterMasterPasswordTX(ctx.tutor, out); },
                         ctx.masterPassword, attempts);
}

bool AskLineTX(TextUiContext& ctx, int position, const TextPairs& pairs, SecretString& out) {
  // out is emptied first, so a failed prompt leaves an empty answer rather than an earlier one.
  out.clear();
  if (tutPromptLine(ctx.tutor, position, pairs) != 1) return false;
  tutGetLineSecret(ctx.tutor, out);
  return true;
}

bool AskSecretLineTX(TextUiContext& ctx, int position, const TextPairs& pairs, SecretString& out) {
  out.clear();
  if (tutPromptSecretLine(ctx.tutor, position, pairs) != 1) return false;
  tutGetLineSecret(ctx.tutor, out);
  return true;
}

bool FieldFitsTX(const SecretString& value, const char* what) {
  // Length is checked first: an answer over kFieldMaxLength is refused before its characters are
  // looked at.
  if (value.size() > kFieldMaxLength) {
    ReportMessage("The %s that you entered is too long.\nIt must be less than 254 characters.", what);
    return false;
  }
  return CheckFieldCharacters(value.view(), what);
}

bool AskNumberTX(TextUiContext& ctx, int position, const TextPairs& pairs, int& out) {
  if (tutPromptScan(ctx.tutor, position, pairs) != 1) return false;
  // A prompt that succeeded but parsed no fields is a failure too; only field 1 is read, and out
  // is left untouched on every false return.
  if (tutGetFieldCount(ctx.tutor) < 1) return false;
  out = tutGetFieldValue(ctx.tutor, 1);
  return true;
}

bool AskCappedNumberTX(TextUiContext& ctx, int position, const char* keyword, int maximum, const char* tooLarge,
                       int& out) {
  if (!AskNumberTX(ctx, position, {{keyword, std::to_string(maximum)}}, out)) return false;
  // Only the upper bound is applied here: with maximum 10 an answer of 25 is reported and becomes
  // 10 with a true result, while 0 or a negative answer passes through.
  if (out > maximum) {
    ReportMessage(tooLarge, maximum);
    out = maximum;
  }
  return true;
}

bool IsShownRecord(const SecretTable& table, std::int32_t r) {
  // Records are numbered from 1 to table.count; a live row without a name is never shown.
  if (r < 1 || r > table.count || !table.IsLive(r) || table.SysName[r] == nullptr) return false;
  // A row is hidden only when it is archived and its name starts with the remote-settings marker;
  // an unarchived row with such a name is still shown.
  if ((table.SystemFlags[r] & kArchiveFlag) != 0 &&
      table.SysName[r]->view().substr(0, kRemoteSettingsMarkerLength) == kRemoteSettingsMarker) {
    return false;
  }
  return true;
}

int ShownSecretCount(const SecretTable& table) {
  int n = 0;
  for (std::int32_t r = 1; r <= table.count; ++r) n += IsShownRecord(table, r) ? 1 : 0;
  return n;
}

const char* SetText(bool on) { return on ? "Set" : "Not Set"; }

}  // namespace quorvel
