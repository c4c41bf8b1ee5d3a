// The edit menu: add, change, delete, the options menu, and back to the main menu.
#include "messages/Messages.h"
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
    if (!AskNumberTX(ctx, kPromptEditMenu, {}, answer)) return kResultOk;
    if (answer == kReturn) {
      if (ctx.hooks.save) ctx.hooks.save();
      return kResultOk;
    }
    if (answer < kAdd || answer > kReturn) continue;

    const int unlock = UnlockCheckTX(ctx);
    if (unlock == kEndProgram) return kEndProgram;
    if (unlock == kUnlockFailed) {
      // A refused unlock before the options menu leaves the edit menu; before an edit action
      // it only abandons that action.
      if (answer == kOptions) return kResultOk;
      continue;
    }
    int rc = kResultOk;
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
    if (rc == kEndProgram) return kEndProgram;
    RestartLockTimer(ctx);
  }
}

}  // namespace quorvel
