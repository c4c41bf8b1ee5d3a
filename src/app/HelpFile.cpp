/*
 * Finds the running program's folder and the help entry page. ExecutableFolder asks the system for
 * the executable's path and falls back to argv0. FindHelpFile tries the page beside that folder,
 * then the installed share location, and takes the first that ReadableFile confirms.
 */
#include "app/HelpFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "messages/Messages.h"

namespace quorvel {

std::string FolderOfArgument(const char* argv0) {
  if (argv0 == nullptr) return {};
  std::string path(argv0);
  // Examples: "/usr/bin/q" gives "/usr/bin", "C:q" gives "C" and a bare "q" gives empty. "/q" cuts
  // at position 0, so it also gives empty.
  std::size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) cut = path.rfind(':');
  if (cut == std::string::npos) return {};
  return path.substr(0, cut);
}

std::string ExecutableFolder(const char* argv0) {
  // A program started through PATH has no folder in argv[0]; the system knows where it lives.
  char self[PATH_MAX];
  // readlink does not terminate its result, so one byte is kept back for the '\0' written below.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = '\0';
    std::string folder = FolderOfArgument(self);
    if (!folder.empty()) return folder;
    // An executable directly under "/" cuts to an empty folder, so the root is returned instead.
    if (self[0] == '/') return "/";
  }
  return FolderOfArgument(argv0);
}

namespace {

bool ReadableFile(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A failed close is reported, but the file still counts as readable.
  if (close(fd) != 0) ReportMessage("CloseHandle Failed!\nUnable to close quorvel.chm file handle.");
  return true;
}

}  // namespace

bool FindHelpFile(const std::string& exeFolder, std::string& helpPath) {
  helpPath.clear();
  std::string folder = exeFolder;
  if (folder.empty()) {
    char cwd[PATH_MAX];
    struct stat st {};
    if (getcwd(cwd, sizeof cwd) == nullptr || std::strlen(cwd) > kMaxCurrentFolderPath) return false;
    if (stat(cwd, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    folder = cwd;
  }
  const std::filesystem::path base(folder);
  const std::string beside = (base / kHelpFolderName / kHelpIndexName).string();
  // The installed copy is named without "bin/..", so a browser shows a plain address.
  const std::string installed = (base / kInstalledHelpFolder / kHelpIndexName).lexically_normal().string();
  for (const std::string& candidate : {beside, installed}) {
    if (ReadableFile(candidate)) {
      helpPath = candidate;
      return true;
    }
  }
  helpPath = beside;
  return false;
}

}  // namespace quorvel
