#pragma once
// Makes a rename or an unlink in a folder durable: fsync on the folder holding `path`.
// False when the folder could not be opened or synced (errno tells why).
#include <string>

namespace quorvel {

bool SyncFolderOf(const std::string& path);

}  // namespace quorvel
