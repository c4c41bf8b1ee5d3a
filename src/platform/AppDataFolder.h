#pragma once
// Where per-user application data lives: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share (HOME, else the password database entry). The folder is created (0700) when it
// is missing. Empty when no such folder can be had.
#include <string>

namespace quorvel {

std::string LocalAppDataFolder();

// The full path of the current folder; empty when it cannot be had.
std::string CurrentFolder();

// The temporary folder: $TMPDIR when set and not empty, else "/tmp".
std::string TempFolder();

}  // namespace quorvel
