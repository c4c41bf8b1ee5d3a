// The global options: backups to keep, minimum backup age, and the remote-backup settings.
#include <string>

#include "messages/Messages.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// Upper limits for the two numeric answers, substituted as MAXBACKUPS and MINBACKUPAGE and shown
// in the over-limit message.
constexpr int kMaxBackups = 10000;
constexpr int kMaxBackupAge = 10000;

enum GlobalAnswer { kBackupCount = 1, kBackupAge = 2, kRemote = 3, kReturn = 4 };

void ShowGlobalOptions(TextUiContext& ctx) {
  PrintRuleTX(ctx, '*', 58);
  PrintTX(ctx, "  Current Backup Options:");
  PrintFTX(ctx, "  Number of Backups to Keep = %i", ctx.settings.local.NumberOfFilesToKeep);
  PrintFTX(ctx, "  Minimum Backup Age Difference = %i", ctx.settings.local.MinAgeDifference);
  PrintFTX(ctx, "  Remote Backup type = %s", RemoteSettingsText(ctx.remote.type));
  PrintRuleTX(ctx, '*', 58);
}

}  // namespace

// Both exits return kResultChanged, whether or not anything was edited, so the options menu writes
// the settings every time this screen closes.
int ManageGlobalOptionFrmTX(TextUiContext& ctx) {
  for (;;) {
    ShowGlobalOptions(ctx);
    int answer = 0;
    // No answer left to read ends the screen as if Return had been chosen.
    if (!AskNumberTX(ctx, kPromptGlobalOptions, {}, answer)) return kResultChanged;
    int value = 0;
    switch (answer) {
      case kBackupCount:
        if (!AskCappedNumberTX(ctx, kPromptSetBackupCount, "MAXBACKUPS", kMaxBackups,
                               "Too many backup files specified...\nThe maximum allowed is %i.", value)) {
          break;
        }
        // A negative value leaves the setting as it was; accepted values are at most kMaxBackups.
        if (value >= 0) ctx.settings.local.NumberOfFilesToKeep = value;
        break;
      case kBackupAge:
        if (!AskCappedNumberTX(ctx, kPromptSetBackupAge, "MINBACKUPAGE", kMaxBackupAge,
                               "The maximum backup age specified is too large...\nThe maximum allowed is %i.", value)) {
          break;
        }
        // Same rule as the backup count: negatives are ignored, and the cap is kMaxBackupAge.
        if (value >= 0) ctx.settings.local.MinAgeDifference = value;
        break;
      case kRemote:
        // The remote screen saves its own changes through the save hook. Only a failed record
        // update, reported as kResultFailed, is noted here, and the loop continues.
        if (RemoteSettingsTX(ctx) == kResultFailed) {
          ReportMessage(
              "The Remote Settings function failed...\nThis is a programming error!\n(You mnight try using the GUI "
              "version)\nCalled from ManageGlobalOptionFrmTX at line no. %i\n",
              __LINE__);
        }
        break;
      case kReturn:
        return kResultChanged;
      default:
        break;
    }
  }
}

}  // namespace quorvel
