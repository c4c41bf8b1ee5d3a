#pragma once
// What every front end works on during a run, and the actions they all share. The references
// point into the run's state (owned by app's program object); the actions are front-end neutral.
#include <string>

#include "dbfile/Database.h"
#include "platform/SecureMemory.h"
#include "settings/DataLocations.h"
#include "settings/SaveDatabase.h"
#include "settings/SettingsState.h"
#include "store/RemoteSettings.h"
#include "store/SecretTable.h"
#include "sync/SyncState.h"

namespace quorvel {

struct RunSession {
  SecretTable& table;
  RemoteSettings& remote;
  DatabaseOptions& dbOptions;
  SettingsState& settings;
  SecretString& masterPassword;
  DatabaseSession& database;
  SaveContext& save;
  const DataLocations& paths;
  SyncState& sync;
  const char* productName;
  const char* productVersion;
  const char* copyright;
  // The help's entry page; the topic pages sit beside it. Empty when the program found none.
  std::string helpPage{};
};

// Saves the table where the run saves: the file the create flow is writing, else the working file.
int SaveSession(RunSession& run);
// Writes the local settings file (after an options change).
int WriteSessionSettings(RunSession& run);
// Merges a file the user chooses; writes the table to a file the user chooses.
int MergeIntoSession(RunSession& run);
int WriteSessionToFile(RunSession& run);
// Synchronises the database with its remote copy: the sync's result (0 done, 1 failed).
int SyncSessionWithRemote(RunSession& run);

}  // namespace quorvel
