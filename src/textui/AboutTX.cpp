// The about screen: product, today's date, the number of secrets, when the data was saved, the
// data folder, the remote location, the file format and, for text-mode users who want to open it
// in a browser, where the help pages are.
#include <ctime>
#include <string>

#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"

namespace quorvel {

void AboutTX(TextUiContext& ctx) {
  char today[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) std::strftime(today, sizeof today, "%m/%d/%Y", &local);
  char count[16];
  std::snprintf(count, sizeof count, "%-5i", ShownSecretCount(ctx.table));

  PrintRuleTX(ctx, '-', 75);
  PrintTX(ctx, "  About the My Vaultrix program:");
  PrintFTX(ctx, "  %s Version %s", ctx.productName.c_str(), ctx.productVersion.c_str());
  PrintFTX(ctx, "  %s", ctx.copyright.c_str());
  PrintRuleTX(ctx, '-', 75);
  PrintTX(ctx, "  Today's Date      Total Systems      Time Data Saved (UTC)");
  PrintFTX(ctx, "  %s        %s              %s", today, count, ctx.fileTimeText.c_str());
  PrintRuleTX(ctx, '-', 75);
  PrintTX(ctx, "  My Vaultrix Data Folder Location:");
  PrintFTX(ctx, "  %s", ctx.dataFolder.c_str());
  PrintRuleTX(ctx, '-', 75);
  PrintTX(ctx, "  Remote Sync Location:");
  const bool remote = ctx.remote.type != kRemoteNone && !ctx.remote.location.empty();
  PrintFTX(ctx, "  %s", remote ? ctx.remote.location.c_str() : "none");
  PrintRuleTX(ctx, '-', 75);
  PrintTX(ctx, "  File Format Version:");
  PrintFTX(ctx, "  %i", static_cast<int>(ctx.dbOptions.lastFormatNumber));
  PrintRuleTX(ctx, '-', 75);
  PrintTX(ctx, "  Help Pages:");
  PrintFTX(ctx, "  %s", ctx.helpPage.empty() ? "none" : ctx.helpPage.c_str());
  PrintRuleTX(ctx, '-', 75);
}

}  // namespace quorvel
