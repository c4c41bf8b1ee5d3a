#pragma once
// The text-mode screens. Each asks its prompts through the script engine on ctx.tutor and returns
// kResultOk to its caller, kEndProgram to end the program, kResultChanged when settings changed.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SecureMemory.h"
#include "textui/TextUiContext.h"

namespace quorvel {

inline constexpr int kMaxIndexList = 10000;
inline constexpr int kMaxSecretsInBox = 10000;
inline constexpr std::size_t kMaxCaption = 100;

// The main menu: kResultOk (quit) or kEndProgram.
int TextMainMenu(TextUiContext& ctx);

// The banner of the main menu, with " Custom Build" for a custom build. False (after
// "Main Menu Caption too big to add "custom build" tag") when the caption would pass 100 characters.
bool MainMenuCaption(std::string_view banner, bool customBuild, std::string& out);

// List input of index numbers with ITEMS and OPERATION; false when list input gave up.
bool GetIndexListTX(TextUiContext& ctx, const char* items, const char* operation, std::vector<int>& out);
// The list screen: header, one line per listed live secret (archived ones only when asked), blank line.
void ListSecretsTX(TextUiContext& ctx, std::span<const int> indexes, bool includeArchived);
// The display screen of the listed live, not archived secrets.
void DisplaySecretsTX(TextUiContext& ctx, std::span<const int> indexes);

int EditMenuTX(TextUiContext& ctx);
// "Would you like to list some system names first?" and, on Yes, a list with archived secrets.
void OfferNameListTX(TextUiContext& ctx);
// Asks an index (the [DELETE] or [CHANGE] prompt) until it names a secret that the user confirms
// with `question` ("...%s...%?"); 0 when the user entered 0 or input ran out.
std::int32_t AskSecretIndexTX(TextUiContext& ctx, int position, const char* question);
int AddSecretTX(TextUiContext& ctx);
int ChangeSysFrmTX(TextUiContext& ctx);
int DeleteSecretTX(TextUiContext& ctx);

// New master password. creating: the [ENTAMPW]/[RENTAMPW] prompts of the create flow.
// kResultOk after the password was set and the database written through hooks.save;
// "QUIT" confirmed: kEndProgram when creating, else kTxBack.
int ChangeMasterPasswordTX(TextUiContext& ctx, bool creating);

int OptionsMenuTX(TextUiContext& ctx);
// Runs the sync hook; Ctrl-C during it sets the run's JobKilled flag. The sync's result.
int SyncTX(TextUiContext& ctx);
void AboutTX(TextUiContext& ctx);
int ManageGlobalOptionFrmTX(TextUiContext& ctx);
int RemoteSettingsTX(TextUiContext& ctx);
int DatabaseOptionsTX(TextUiContext& ctx);

// The name of a remote type as the screens show it ("Remote Backup undefined" for an unknown one).
const char* RemoteSettingsText(std::int32_t type);

// The text-mode auxiliary count: rounded up to even, above 10 reported and 10.
int RoundAuxCountTX(int wanted);

// The generator screen for entry `entryIndex` (0 account, 1 password, 2.. auxiliary) of record r:
// creates the list or entry when missing, lets the user change the options, stores them in the
// entry and generates into `result` (empty when the length check failed). Returns 0.
int GenerateWordTX(TextUiContext& ctx, std::int32_t r, int entryIndex, SecretString& result);

}  // namespace quorvel
