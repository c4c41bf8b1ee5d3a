#pragma once
// What every front end works on during a run, and the actions they all share. The references
// point into the run's state (owned by app's program object); the actions are front-end neutral.
#include <string>

#include "dbfile/Database.h"
#include "platform/SecureMemory.h"
#include "settings/DataLocations.h"
#include "settings/SaveDatabase.h"
#include "settings/SessionData.h"
#include "settings/SettingsState.h"
#include "store/RemoteSettings.h"
#include "store/SecretTable.h"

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
  const char* productName;
  const char* productVersion;
  const char* copyright;
};

// The session over `data` with the product texts (which must outlive it).
RunSession RunSessionOver(SessionData& data, const char* productName, const char* productVersion,
                          const char* copyright);

// Saves the table where the run saves: the file the create flow is writing, else the working file.
int SaveSession(RunSession& run);
// Writes the local settings file (after an options change).
int WriteSessionSettings(RunSession& run);
// Merges a file the user chooses; writes the table to a file the user chooses.
int MergeIntoSession(RunSession& run);
int WriteSessionToFile(RunSession& run);

}  // namespace quorvel
