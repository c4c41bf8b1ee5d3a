#pragma once
// Merging another database file into the open table and writing the table to another file,
// from the options dialog or the text-mode options menu.
#include "settings/SaveDatabase.h"

namespace quorvel {

// Opens a chosen database file with its own master password, merges its records into the table
// (the newest value of every field wins, deletions travel by their dates) and saves to the working
// file. The user's master password, database options and load state are kept whatever happens;
// a wrong password or a bad file leaves the table as it was.
// Result kDbOk (also when the user cancelled or the dialog failed, after its message), the
// opener's kDbFailed / kDbQuit, or SaveDatabase's failure.
int MergeFile(SaveContext& ctx);

// The merge of database file `path` without the dialog (sync merges its downloaded copy this way):
// the same checks, password prompt, merge and save, with the same guarantees and results.
int MergeFromFile(SaveContext& ctx, const std::string& path);

// Writes the table to a chosen file; the working file and the backups are left alone.
// Result kSaveOk (also when cancelled or the dialog failed, after its message) or SaveDatabase's
// failure.
int WriteFile(SaveContext& ctx);

}  // namespace quorvel
