// The text-mode main menu: list, display, edit, change master password, quit.
#include <string>
#include <vector>

#include "messages/Messages.h"
#include "textui/TextMenus.h"
#include "textui/TextUiCommon.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

constexpr const char* kColor1 = "\033[1;31m";
constexpr const char* kColor2 = "\033[0m";
constexpr const char* kColor3 = "\033[1;32m";
constexpr const char* kBanner = "My Vaultrix";
constexpr const char* kCustomTag = " Custom Build";

enum MainAnswer { kList = 1, kDisplay = 2, kEdit = 3, kNewMaster = 4, kQuit = 5 };

// Answers 1 and 2: list input, then the list or display screen.
void ShowSecrets(TextUiContext& ctx, bool display) {
  if (ShownSecretCount(ctx.table) == 0) {
    ReportMessage("Your list is empty. There is nothing to display.");
    return;
  }
  std::vector<int> indexes;
  if (!GetIndexListTX(ctx, display ? "SECRETS" : "INDEX NUMBERS", display ? "DISPLAY" : "LIST", indexes)) return;
  if (display) {
    DisplaySecretsTX(ctx, indexes);
  } else {
    ListSecretsTX(ctx, indexes, false);
  }
}

}  // namespace

bool MainMenuCaption(std::string_view banner, bool customBuild, std::string& out) {
  out.assign(banner);
  if (!customBuild) return true;
  if (out.size() + std::string_view(kCustomTag).size() > kMaxCaption) {
    ReportMessage("Main Menu Caption too big to add \"custom build\" tag");
    return false;
  }
  out += kCustomTag;
  return true;
}

int TextMainMenu(TextUiContext& ctx) {
  std::string caption;
  if (!MainMenuCaption(kBanner, ctx.customBuild, caption)) return kEndProgram;
  RestartLockTimer(ctx);
  for (;;) {
    int answer = 0;
    const bool colour = UseColourTX(ctx);
    if (!AskNumberTX(ctx, kPromptMainMenu,
                     {{"COLOR1", colour ? kColor1 : ""},
                      {"COLOR2", colour ? kColor2 : ""},
                      {"COLOR3", colour ? kColor3 : ""},
                      {"BANNER", caption}},
                     answer)) {
      // No input left (the engine has said so): leave as if the user had quit.
      return kResultOk;
    }
    if (answer == kQuit) return kResultOk;
    if (answer < kList || answer > kQuit) continue;

    const int unlock = UnlockCheckTX(ctx, answer == kDisplay ? 1 : 3);
    if (unlock == kEndProgram) return kEndProgram;
    if (unlock == kUnlockFailed) {
      // The display action's own check only returns to the menu; any other ends text mode.
      if (answer == kDisplay) continue;
      return kResultOk;
    }
    switch (answer) {
      case kList:
      case kDisplay:
        ShowSecrets(ctx, answer == kDisplay);
        break;
      case kEdit:
        if (EditMenuTX(ctx) == kEndProgram) return kEndProgram;
        break;
      case kNewMaster:
        if (ChangeMasterPasswordTX(ctx, false) == kEndProgram) return kEndProgram;
        break;
      default:
        break;
    }
    if (answer != kNewMaster) AskClearScreenTX(ctx);
    RestartLockTimer(ctx);
  }
}

}  // namespace quorvel
