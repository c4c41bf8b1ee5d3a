// Deleting a secret in text mode: an optional list, the index, a question.
#include <vector>

#include "messages/Messages.h"
#include "store/RecordEditing.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

// Shared with the change screen: "Would you like to list some system names first?" and the list.
void OfferNameListTX(TextUiContext& ctx) {
  if (!IsYes(ReportMessage("Would you like to list some system names first?%?"))) return;
  std::vector<int> indexes;
  if (GetIndexListTX(ctx, "INDEX NUMBERS", "LIST", indexes)) ListSecretsTX(ctx, indexes, true);
  AskClearScreenTX(ctx);
}

// Asks an index at `position` until it names a secret the user confirms with `question`;
// 0 when the user entered 0 or input ran out.
std::int32_t AskSecretIndexTX(TextUiContext& ctx, int position, const char* question) {
  for (;;) {
    int r = 0;
    if (!AskNumberTX(ctx, position, {}, r) || r <= 0) return 0;
    if (r > ctx.table.count) {
      ReportMessage("No such secret. You entered \"%i\". There are only %i secrets in your box.", r,
                    static_cast<int>(ctx.table.count));
      continue;
    }
    if (!IsShownRecord(ctx.table, r)) {
      ReportMessage("No such secret. You entered \"%i\".", r);
      continue;
    }
    if (IsYes(ReportMessage(question, ctx.table.SysName[r]->c_str()))) return r;
  }
}

int DeleteSecretTX(TextUiContext& ctx) {
  OfferNameListTX(ctx);
  const std::int32_t r =
      AskSecretIndexTX(ctx, kPromptDelete, "Are you sure that you want to delete \"%s\"?%?");
  if (r == 0) return kResultOk;
  DeleteSecret(ctx.table, r, ctx.hooks.save);
  return kResultOk;
}

}  // namespace quorvel
