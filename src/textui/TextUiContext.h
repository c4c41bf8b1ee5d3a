#pragma once
// What the text-mode menus work on: references into the run's program object, the product texts,
// the hooks through which they reach the other subsystems, and the inactivity lock.
// Start-up builds one and calls TextMainMenu (TextMenus.h).
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "crypto/CipherState.h"
#include "dbfile/Database.h"
#include "generator/RandomWord.h"
#include "messages/ResultCodes.h"
#include "platform/BuildInfo.h"
#include "platform/SecureMemory.h"
#include "settings/SettingsState.h"
#include "store/RemoteSettings.h"
#include "store/SecretTable.h"
#include "sync/SyncState.h"
#include "tutor/TutorState.h"

namespace quorvel {

// Results of the text-mode screens.
inline constexpr int kTxBack = 2;        // the user left without a change

// Seconds without a completed action after which the master password is asked again.
inline constexpr std::time_t kLockSeconds = 120;

struct TextUiHooks {
  // SaveDatabase after a change; the saver reports its own failures. Also writes the database
  // with a new master password.
  std::function<int()> save;
  // Writes the settings file after the global options changed.
  std::function<int()> writeSettings;
  // The merge and write-file screens with their operations (they report their own messages).
  std::function<int()> merge;
  std::function<int()> writeFile;
  // Synchronises with the remote copy (only called when a remote type is set): 0 done, 1 failed.
  std::function<int()> sync;
  // Asks the open database's master password: kResultOk with `out` set, or kEndProgram.
  // Unset: EnterMasterPasswordTX on the context's engine ("QUIT" and Yes quit).
  std::function<int(SecretString& out)> enterMasterPassword;
  // The hash-cycle count suggested for this machine. Unset: the current setting is shown.
  std::function<int()> suggestedHashCycles;
  // Whether a new master password can protect a file (reports why not). Unset: not empty.
  std::function<bool(std::string_view)> passwordUsable;
  // The time the inactivity lock measures. Unset: time(nullptr).
  std::function<std::time_t()> clock;
  // Whether a descriptor (0 or 1) is a terminal. Unset: IsTerminal.
  std::function<bool(int fd)> isTerminal;
};

// The inactivity lock: the flag is set once kLockSeconds have passed since the last completed
// action; it is noticed before the next action.
struct LockState {
  std::time_t lastAction = 0;
  bool locked = false;
};

struct TextUiContext {
  TutorState& tutor;
  SecretTable& table;
  RemoteSettings& remote;
  DatabaseOptions& dbOptions;
  SettingsState& settings;
  SecretString& masterPassword;
  std::string& fileTimeText;  // when the data was last saved (UTC tag text)
  std::string productName;
  std::string productVersion;
  std::string copyright;
  std::string dataFolder;
  const CipherState* cipher = nullptr;  // the run's cipher state, for the word generator
  GeneratorState* generator = nullptr;  // the run's random state; nullptr uses the context's own
  bool customBuild = QUORVEL_CUSTOM_BUILD != 0;  // adds " Custom Build" to the main menu banner
  TextUiHooks hooks{};

  LockState lock{};
  GeneratorState ownGenerator{};
  std::string helpPage{};  // the help's entry page, shown on the about screen; empty when none was found
  SyncState* syncState = nullptr;  // the run's sync flags: Ctrl-C during a sync stops it

  GeneratorState& Generator() { return generator != nullptr ? *generator : ownGenerator; }
};

}  // namespace quorvel
