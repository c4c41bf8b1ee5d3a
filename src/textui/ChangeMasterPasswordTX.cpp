// A new master password in text mode: entered twice with echo off, then the database is written
// with it. Also the password screen of the create flow.
#include "messages/Messages.h"
#include "store/RecordEditing.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

constexpr std::size_t kMasterPasswordMax = 254;
constexpr std::size_t kMasterPasswordTaken = 255;

enum class Entry { Ok, Quit, Again, NoInput };

// One hidden entry; "QUIT" confirmed with Yes quits, a No keeps "QUIT" as the entry.
Entry AskPassword(TextUiContext& ctx, int position, SecretString& out) {
  tutEchoOff(ctx.tutor);
  const bool answered = AskLineTX(ctx, position, {}, out);
  tutEchoOn(ctx.tutor);
  if (!answered) return Entry::NoInput;
  out.truncate(kMasterPasswordTaken);
  if (out == "QUIT" && IsYes(ReportMessage("Do you wish to quit?%?"))) return Entry::Quit;
  if (out.size() > kMasterPasswordMax) {
    ReportMessage("The entered password is too long!\nPlease enter %i characters or less.",
                  static_cast<int>(kMasterPasswordMax));
    return Entry::Again;
  }
  if (!CheckFieldCharacters(out.view(), "master password")) return Entry::Again;
  return Entry::Ok;
}

bool Usable(TextUiContext& ctx, const SecretString& password) {
  if (ctx.hooks.passwordUsable) return ctx.hooks.passwordUsable(password.view());
  if (!password.empty()) return true;
  ReportMessage("The master password cannot be empty.\n You must enter a password.");
  return false;
}

}  // namespace

int ChangeMasterPasswordTX(TextUiContext& ctx, bool creating) {
  const int quit = creating ? kEndProgram : kTxBack;
  const int first = creating ? kPromptEnterAMasterPassword : kPromptEnterNewMasterPassword;
  const int second = creating ? kPromptReenterAMasterPassword : kPromptReenterNewMasterPassword;
  for (;;) {
    SecretString entry;
    SecretString repeat;
    Entry e = AskPassword(ctx, first, entry);
    // Without input there is nobody to ask; creating cannot go on without a password.
    if (e == Entry::Quit || e == Entry::NoInput) return quit;
    if (e == Entry::Again) continue;
    e = AskPassword(ctx, second, repeat);
    if (e == Entry::Quit || e == Entry::NoInput) return quit;
    if (e == Entry::Again) continue;
    if (entry != repeat) {
      ReportMessage("The passwords are not the same.\n You must enter two identical passwords.");
      continue;
    }
    // A password the digest cannot use would leave a file nobody can open.
    if (!Usable(ctx, entry)) continue;
    ctx.masterPassword = entry;
    if (ctx.hooks.save) ctx.hooks.save();
    return kResultOk;
  }
}

}  // namespace quorvel
