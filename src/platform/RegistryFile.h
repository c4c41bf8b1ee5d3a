#pragma once
// The stand-in for a registry key: the text file "<key>.conf" in the first folder of
// $XDG_CONFIG_DIRS (default /etc/xdg), one "Name=value" a line, "#" starting a comment.
// A file that cannot be opened is a key that does not open.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

struct RegistryValues {
  std::vector<std::pair<std::string, std::string>> values;  // names and values, blanks trimmed
};

// "Tessaly/Vaultrix" → "/etc/xdg/Tessaly/Vaultrix.conf".
std::string RegistryFilePath(std::string_view keyPath);

// Reads the key's file (at most 64 KiB of it); false when it cannot be opened.
bool OpenRegistryFile(const std::string& path, RegistryValues& out);

// The value of `name` (the last one when repeated); false when the key has no such value.
bool QueryRegistryValue(const RegistryValues& key, std::string_view name, std::string& value);

}  // namespace quorvel
