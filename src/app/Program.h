#pragma once
// The program object: all state of one run, created by RunQuorvel and passed by reference to
// every step. Later subsystems add their own state here (paths, tables, settings).
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ProductInfo.h"
#include "app/StartSteps.h"
#include "dbfile/Database.h"
#include "platform/SecureMemory.h"
#include "settings/SettingsState.h"
#include "store/RemoteSettings.h"
#include "store/SecretTable.h"

namespace quorvel {

struct Program {
  CommandLineOptions args;  // values taken from the command line (-w password is wiped on release)
  RunMode mode = RunMode::Gui;

  char productName[kProductTextSize] = {};
  char productVersion[kProductTextSize] = {};
  char copyright[kProductTextSize] = {};

  std::string exeFolder;
  std::string helpPath;
  bool helpAvailable = false;

  bool guiStarted = false;
  bool scriptEngineStarted = false;

  // The user's data for this run.
  DataLocations paths;
  SettingsState settings;
  SecretTable table;
  RemoteSettings remote;
  DatabaseOptions dbOptions;
  SecretString masterPassword;  // the working master password
  bool loadFailed = false;      // the database did not load: nothing may be saved over it
  std::string fileTimeText;     // last-write time of the database file opened at start

  StartSteps steps;
};

}  // namespace quorvel
