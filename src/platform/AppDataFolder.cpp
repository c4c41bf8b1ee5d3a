/*
 * Finds the per-user data folder from the environment, falling back to the password database for
 * the home folder, and creates it through CreatePrivateFolders; the other two functions read the
 * current and temporary folders.
 */
#include "platform/AppDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/FileOps.h"

namespace quorvel {

std::string LocalAppDataFolder() {
  std::string folder;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored.
  if (xdg != nullptr && xdg[0] == '/') {
    folder = xdg;
  } else {
    const char* home = std::getenv("HOME");
    std::string homeDir = home != nullptr ? home : "";
    if (homeDir.empty() || homeDir[0] != '/') {
      struct passwd pw {};
      struct passwd* found = nullptr;
      std::vector<char> buf(16384);
      // Reached only when HOME is unset, empty or relative; a failed lookup clears homeDir, so the
      // check below returns empty.
      if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr && pw.pw_dir != nullptr)
        homeDir = pw.pw_dir;
      else
        homeDir.clear();
    }
    if (homeDir.empty() || homeDir[0] != '/') return {};
    folder = homeDir + "/.local/share";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!CreatePrivateFolders(folder)) return {};
  return folder;
}

std::string CurrentFolder() {
  std::vector<char> buf(4096);
  // A path longer than the buffer makes getcwd fail, which yields empty.
  if (::getcwd(buf.data(), buf.size()) == nullptr) return {};
  return buf.data();
}

std::string TempFolder() {
  const char* dir = std::getenv("TMPDIR");
  if (dir != nullptr && dir[0] != '\0') return dir;
  return "/tmp";
}

}  // namespace quorvel
