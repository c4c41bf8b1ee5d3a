// The options menu: about, global options, database options, merge, write, sync.
#include "messages/Messages.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// Answer numbers of the options menu prompt; only 1 to 7 reach the unlock check.
enum OptionsAnswer { kAbout = 1, kGlobal = 2, kDatabase = 3, kMerge = 4, kWrite = 5, kSync = 6, kReturn = 7 };

constexpr const char* kSyncAvailable = "Synchronize your present Secret Database file with your Remote Backup";
constexpr const char* kSyncUnavailable = "<option not available>";

}  // namespace

int OptionsMenuTX(TextUiContext& ctx) {
  for (;;) {
    // Checked again on each pass, because the global options (answer 2) can reach the remote
    // settings and change the type.
    const bool remoteSet = ctx.remote.type != kRemoteNone;
    int answer = 0;
    if (!AskNumberTX(ctx, kPromptOptionsMenu, {{"SYNCREM", remoteSet ? kSyncAvailable : kSyncUnavailable}}, answer)) {
      return kResultOk;
    }
    // Return and out-of-range answers are handled before the unlock check, so they never require
    // unlocking.
    if (answer == kReturn) return kResultOk;
    if (answer < kAbout || answer > kReturn) continue;
    // A failed unlock leaves the options menu entirely instead of asking again; kEndProgram is
    // passed up to end the run.
    const int unlock = UnlockCheckTX(ctx);
    if (unlock == kEndProgram) return kEndProgram;
    if (unlock == kUnlockFailed) return kResultOk;

    switch (answer) {
      case kAbout: {
        AboutTX(ctx);
        SecretString ignored;
        AskLineTX(ctx, kPromptPressReturn, {}, ignored);
        break;
      }
      case kGlobal:
        // The global options screen always returns kResultChanged, so the settings are written
        // after every visit when the hook is set.
        if (ManageGlobalOptionFrmTX(ctx) == kResultChanged && ctx.hooks.writeSettings) ctx.hooks.writeSettings();
        break;
      case kDatabase:
        if (DatabaseOptionsTX(ctx) == kResultChanged && ctx.hooks.save) ctx.hooks.save();
        break;
      case kMerge:
        // An unset hook makes merge or write do nothing; only kEndProgram from the hook leaves the
        // menu.
        if (ctx.hooks.merge && ctx.hooks.merge() == kEndProgram) return kEndProgram;
        break;
      case kWrite:
        if (ctx.hooks.writeFile && ctx.hooks.writeFile() == kEndProgram) return kEndProgram;
        break;
      case kSync:
        // Sync is still accepted as an answer when no remote is set, but it only reports that it
        // is unavailable.
        if (!remoteSet) {
          ReportMessage(" Option not available\n Try again...");
        } else {
          SyncTX(ctx);
        }
        break;
      default:
        break;
    }
    // The lock timer restarts after each handled answer, so it measures idle time at this menu.
    RestartLockTimer(ctx);
  }
}

}  // namespace quorvel
