#pragma once
// The kept database copies of one data folder. The settings list names each copy by its full
// path, but only the name counts: a folder that was copied or moved still finds its own copies,
// and a listed path that leads elsewhere never makes the program read, write or delete there.
// When the list is lost (a missing, empty or default settings file) it is rebuilt from the copies
// in the folder, so existing data is never taken for a first run.
#include <string>

#include "settings/SettingsState.h"

namespace quorvel {

// True for a plain file name (no folder part) that may name a kept copy: not empty, not "." or
// "..", and not one of the folder's own files (settings, scratch file, instance lock).
bool IsKeptCopyName(const std::string& name);

// `listed` resolved by its name inside `dataFolder` (a path ending in "/"); empty when its name
// cannot be a kept copy.
std::string KeptCopyPathIn(const std::string& dataFolder, const std::string& listed);

// Resolves every entry of the list inside `dataFolder`; entries whose name cannot be a kept copy
// are dropped. Returns the number of entries dropped.
int ResolveKeptCopies(LocalKeptFiles& list, const std::string& dataFolder);

// Lists the database files "PASSWD_..." of `dataFolder` (regular files that start with the
// database start marker) oldest first by their own save dates (last write time, UTC tag text).
// Only the names and dates of `out` are replaced; its rotation settings stay.
void FindKeptCopies(const std::string& dataFolder, LocalKeptFiles& out);

}  // namespace quorvel
