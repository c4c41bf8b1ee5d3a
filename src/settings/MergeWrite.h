#pragma once
// Merging another database file into the open table and writing the table to another file,
// from the options dialog or the text-mode options menu.
#include <string>

#include "settings/SaveDatabase.h"

namespace quorvel {

// Opens a chosen database file with its own master password, merges its records into the table
// (the newest value of every field wins, deletions travel by their dates) and saves to the working
// file. The user's master password, database options and load state are kept whatever happens;
// a wrong password or a bad file leaves the table as it was.
// Result kResultOk (also when the user cancelled or the dialog failed, after its message), the
// opener's kResultFailed / kEndProgram, or SaveDatabase's failure.
int MergeFile(SaveContext& ctx);

// The merge itself, of a file already chosen (the dialog's file, or a downloaded remote copy):
// the same results and messages as MergeFile after its dialog.
int MergeFromFile(SaveContext& ctx, const std::string& fileName);

// Writes the table to a chosen file; the working file and the backups are left alone.
// Result kSaveOk (also when cancelled or the dialog failed, after its message) or SaveDatabase's
// failure.
int WriteFile(SaveContext& ctx);

}  // namespace quorvel
