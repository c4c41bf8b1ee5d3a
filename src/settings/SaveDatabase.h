#pragma once
// Saving the secret table: into the working file (normally the scratch file "PASSWD") after every
// change, or into a file the user chose. The file is written beside its target and renamed over
// it only once complete, so a crash or a full disk never leaves a half-written database. A file
// the user chose is written through its name: a device or FIFO directly, a link's file replaced
// with the link kept (LineWriter's Export mode).
// SaveContext gathers what saving, the backup rotation, the severe-error dialog, merge and write
// need; start-up makes one for the run and hands it to the menus and dialogs.
#include <functional>
#include <string>

#include "dbfile/Database.h"
#include "dbfile/LineWriter.h"
#include "settings/DataLocations.h"
#include "settings/FileDialogHook.h"
#include "settings/SettingsState.h"

namespace quorvel {

// SaveDatabase results.
inline constexpr int kSaveOk = 1;           // written, or the user declined to save an empty table
inline constexpr int kSaveCannotOpen = 2;   // the file could not be created (message shown)
inline constexpr int kSaveFailed = 8;       // writing failed or was refused (message shown); the
                                            // previous file is whole

// Writes the whole database into an open writer (default: WriteDatabase). Tests put a failing
// or slow writer here.
using DatabaseWriterHook = std::function<int(DatabaseSession& session, LineWriter& out)>;

struct SaveContext {
  // A scratch file the user chose to recover at start counts as changed from the outset.
  SaveContext(DatabaseSession& s, DataLocations& p, SettingsState& st)
      : session(s), paths(p), settings(st), changesPending(p.recoveredScratch) {}

  DatabaseSession& session;
  DataLocations& paths;
  SettingsState& settings;  // settings.saveFailed is the run's save-failure flag
  // Set by every save into the working file during this run; cleared when the rotation has moved
  // the working file to its backup name. A scratch file recovered at start counts as changed.
  bool changesPending;
  // The folder of the program's files, named in the reset instructions (EXECUTABLELOCATION).
  std::string executableFolder;
  // Chooses files for merge, write and the reset instructions; empty: every dialog fails.
  FileDialogHook fileDialog;
  DatabaseWriterHook writeDatabase;  // empty: WriteDatabase
  // What differs between front ends, set by the one that runs: the text mode names the file it
  // opens or writes; brief mode has no one to answer the severe-error question.
  bool namesChosenFiles = false;
  bool canAskUser = true;
};

// Start-up calls this after the user chose to recover the scratch file left by an earlier run:
// its contents have not reached a numbered copy yet, so the end of this run must rotate them.
void MarkRecoveredScratch(SaveContext& ctx);

// Saves the table. An empty path saves to the working path and marks changes pending; a path
// writes that file and leaves the working file and the backups alone. Asks before saving an
// empty table unless this is a first run; refuses to save while the last load failed, so a file
// that could not be read is never overwritten. Failures set settings.saveFailed.
int SaveDatabase(SaveContext& ctx, const std::string& path = {});

}  // namespace quorvel
