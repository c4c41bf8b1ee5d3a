#pragma once
// The open and save file dialogs of merge, write and the reset instructions: the choice through
// SaveContext::fileDialog, then the messages and the check that the chosen file can be opened.
// Results: kDialogChosen, kDialogCancelled, kDialogFailed, kDialogCannotOpen, kDialogCannotClose.
#include <string>

#include "settings/FileDialogHook.h"
#include "settings/SaveDatabase.h"

namespace quorvel {

FileDialogSpec OpenDatabaseSpec();
FileDialogSpec SaveDatabaseSpec();
FileDialogSpec ResetInstructionsSpec();

// Chooses an existing database file and proves it can be read. A cancel clears the name.
int OpenDatabaseFileDialog(SaveContext& ctx, std::string& fileName);
// Chooses a file to write the database to and proves it can be created. An existing file is not
// emptied here: the write replaces it only once the new contents are complete.
int SaveDatabaseFileDialog(SaveContext& ctx, std::string& fileName);
// Chooses the reset instructions file and creates it empty.
int SaveResetInstructionsDialog(SaveContext& ctx, std::string& fileName);

}  // namespace quorvel
