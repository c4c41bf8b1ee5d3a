#pragma once
// What the windows work on: references into the run's state, the product and location texts, the
// hooks through which they reach the other subsystems, the clock of their timers and the
// inactivity lock. The front end builds one per run; tests build their own over a fresh state.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "crypto/CipherState.h"
#include "dbfile/Database.h"
#include "generator/RandomWord.h"
#include "messages/ResultCodes.h"
#include "gui/GuiClock.h"
#include "platform/SecureMemory.h"
#include "settings/SettingsState.h"
#include "store/RemoteSettings.h"
#include "store/SecretTable.h"

namespace quorvel {

class SecretClipboard;

// The windows pass up the program's results (kResultOk, kEndProgram, kResultChanged) and, for a
// dialog closed without a change, this one.
inline constexpr int kGuiCancel = 2;

// Milliseconds without a completed action after which the master password is asked again, and
// after which the display dialog closes itself.
inline constexpr int kInactivityMs = 120000;

struct GuiHooks {
  // SaveDatabase into the working file after a change (reports its own failures); also writes the
  // database under a new master password.
  std::function<int()> save;
  // Writes the settings file after the global options changed.
  std::function<int()> writeSettings;
  // Merge and write file with their file dialogs and messages.
  std::function<int()> merge;
  std::function<int()> writeFile;
  // Synchronises with the remote copy: 0 done, 1 failed. Only called when a remote type is set,
  // from inside the sync progress window, which shows its progress lines.
  std::function<int()> sync;
  // The hash-cycle count suggested for this machine. Unset: the current setting.
  std::function<int()> suggestedHashCycles;
  // Whether a new master password can protect a file (reports why not). Unset: not empty.
  std::function<bool(std::string_view)> passwordUsable;
  // Opens a local page in the desktop's browser. Unset: QDesktopServices.
  std::function<bool(const std::string& path)> openPage;
};

struct GuiContext {
  SecretTable& table;
  RemoteSettings& remote;
  DatabaseOptions& dbOptions;
  SettingsState& settings;       // settings.firstRun: a new database is being created
  SecretString& masterPassword;  // the working master password
  std::string& fileTimeText;     // when the data was last saved (UTC tag text)
  GuiClock& clock;
  std::string productName{};
  std::string productVersion{};
  std::string copyright{};
  std::string dataFolder{};
  std::string helpPath{};  // the help index page; its folder holds the topics
  bool helpAvailable = false;
  bool customBuild = false;  // adds " Custom Build" to the main window's caption
  const CipherState* cipher = nullptr;  // the run's cipher state, for the word generator
  GeneratorState* generator = nullptr;  // the run's random state; nullptr uses the context's own
  // The sync's stop flag (SyncState::JobKilled): set when the user closes the progress window.
  std::atomic<bool>* jobKilled = nullptr;
  GuiHooks hooks{};

  // The inactivity lock: set when the timer ran out; the next action asks the master password.
  bool locked = false;
  GeneratorState ownGenerator{};
  // Clears what we copied (gui/SecretClipboard.h); made on first use.
  std::shared_ptr<SecretClipboard> clipboard{};

  GeneratorState& Generator() { return generator != nullptr ? *generator : ownGenerator; }
};

}  // namespace quorvel
