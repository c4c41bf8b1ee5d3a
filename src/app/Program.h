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

namespace quorvel {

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
  bool endedOnRetryLimit = false;  // too many wrong master passwords: exit code kExitPasswordRetries

  // Built over the state above for the whole run (RunContexts.h).
  std::unique_ptr<DatabaseSession> session;
  std::unique_ptr<SaveContext> saveCtx;
  std::unique_ptr<RunSession> run;  // what the front end works on

  StartSteps steps;
};

}  // namespace quorvel
