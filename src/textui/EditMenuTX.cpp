// The edit menu: add, change, delete, the options menu, and back to the main menu.
#include "app/Messages.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

enum EditAnswer { kAdd = 1, kChange = 2, kDelete = 3, kOptions = 4, kReturn = 5 };

}  // namespace

int EditMenuTX(TextUiContext& ctx) {
  for (;;) {
    int answer = 0;
    if (!AskNumberTX(ctx, kPromptEditMenu, {}, answer)) return kTxDone;
    if (answer == kReturn) {
      if (ctx.hooks.save) ctx.hooks.save();
      return kTxDone;
    }
    if (answer < kAdd || answer > kReturn) continue;

    const int unlock = UnlockCheckTX(ctx);
    if (unlock == kUnlockQuit) return kTxEnd;
    if (unlock == kUnlockFailed) {
      // A refused unlock before the options menu leaves the edit menu; before an edit action
      // it only abandons that action.
      if (answer == kOptions) return kTxDone;
      continue;
    }
    int rc = kTxDone;
    switch (answer) {
      case kAdd:
        if (ctx.table.count >= kMaxSecretsInBox) {
          ReportMessage("Your box is full.");
          break;
        }
        rc = AddSecretTX(ctx);
        break;
      case kChange:
        if (ShownSecretCount(ctx.table) == 0) {
          ReportMessage("Your box is empty. There is nothing to change.");
          break;
        }
        rc = ChangeSysFrmTX(ctx);
        break;
      case kDelete:
        if (ShownSecretCount(ctx.table) == 0) {
          ReportMessage("Your box is empty. There is nothing to delete.");
          break;
        }
        rc = DeleteSecretTX(ctx);
        break;
      case kOptions:
        rc = OptionsMenuTX(ctx);
        break;
      default:
        break;
    }
    if (rc == kTxEnd) return kTxEnd;
    RestartLockTimer(ctx);
  }
}

}  // namespace quorvel
