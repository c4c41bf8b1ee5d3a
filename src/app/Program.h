#pragma once
// The program object: all state of one run, created by RunQuorvel and passed by reference to
// every step. Later subsystems add their own state here (paths, tables, settings).
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ProductInfo.h"
#include "app/StartSteps.h"
#include "dbfile/Database.h"
#include "platform/SecureMemory.h"
#include "session/FrontEnd.h"
#include "session/RunSession.h"
#include "settings/SaveDatabase.h"
#include "settings/SettingsState.h"
#include "store/RemoteSettings.h"
#include "store/SecretTable.h"
#include "sync/SyncState.h"

namespace quorvel {

// Exit codes of a brief run, for the scripts that call it: 0 only when a password was printed.
inline constexpr int kBriefExitFound = 0;
inline constexpr int kBriefExitUnknownName = 1;
inline constexpr int kBriefExitNoMasterPassword = 2;  // wrong, or none could be had
inline constexpr int kBriefExitAlreadyOpen = 3;       // another run holds the data folder
inline constexpr int kBriefExitNoDatabase = 4;        // no database could be found or read

struct Program {
  Program();
  ~Program();
  // Moving is for building one before the run: the contexts point into the state.
  Program(Program&&);

  CommandLineOptions args;  // values taken from the command line (-w password is wiped on release)
  RunMode mode = RunMode::Gui;

  char productName[kProductTextSize] = {};
  char productVersion[kProductTextSize] = {};
  char copyright[kProductTextSize] = {};

  std::string exeFolder;
  std::string helpPath;
  bool helpAvailable = false;

  // The front end of the run (text or GUI, chosen by main and settled by the run mode); nullptr
  // in brief mode.
  FrontEnd* frontEnd = nullptr;
  bool frontEndStarted = false;

  // The user's data for this run.
  DataLocations paths;
  SettingsState settings;
  SecretTable table;
  RemoteSettings remote;
  DatabaseOptions dbOptions;
  SecretString masterPassword;  // the working master password
  bool loadFailed = false;      // the database did not load: nothing may be saved over it
  // The sync flags (held by pointer: the stop flag is atomic and the program object moves).
  std::unique_ptr<SyncState> sync = std::make_unique<SyncState>();
  int briefExit = kBriefExitNoDatabase;  // how a brief run ends (set as far as it gets)

  // Built over the state above for the whole run (RunContexts.h).
  std::unique_ptr<DatabaseSession> session;
  std::unique_ptr<SaveContext> saveCtx;
  std::unique_ptr<RunSession> run;  // what the front end works on

  StartSteps steps;
};

}  // namespace quorvel
