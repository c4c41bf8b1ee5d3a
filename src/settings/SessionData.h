#pragma once
// The state of one session over a database: the secret table, the remote settings, the database
// options, the settings lists, the data locations and the working master password, with the
// database session (open, write) and the save context (save, rotation, merge, write) over them.
// The program owns one for its run; a sync makes a second one for the copy it downloads; tests
// and fuzz targets build theirs the same way. The hooks (password prompts, file dialog, writer)
// are left to whoever runs the session.
#include "dbfile/Database.h"
#include "platform/SecureMemory.h"
#include "settings/DataLocations.h"
#include "settings/SaveDatabase.h"
#include "settings/SettingsState.h"
#include "store/RemoteSettings.h"
#include "store/SecretTable.h"

namespace quorvel {

class SessionData {
 public:
  SessionData();
  // Wipes and frees the table, the settings lists and the master password.
  ~SessionData();
  // The database session and the save context point into the object: it stays where it is made.
  SessionData(const SessionData&) = delete;
  SessionData& operator=(const SessionData&) = delete;

  // Empties the state for a new run: no records, default settings, no password, not failed.
  void Reset();
  // Wipes and frees the table, the lists and the master password (the locations stay).
  void Release();

  SecretTable table;
  RemoteSettings remote;
  DatabaseOptions dbOptions;
  SettingsState settings;
  DataLocations paths;
  SecretString masterPassword;
  bool loadFailed = false;  // the database did not load: nothing may be saved over it

  DatabaseSession database{.table = table,
                           .remote = remote,
                           .options = dbOptions,
                           .masterPassword = masterPassword,
                           .firstRun = settings.firstRun,
                           .loadFailed = loadFailed};
  SaveContext save{database, paths, settings};
};

}  // namespace quorvel
