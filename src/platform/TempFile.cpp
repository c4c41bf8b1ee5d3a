/*
 * Builds the path folder/PASSXXXXXX and lets mkostemp create a file under a unique name. The file
 * is then closed at once and only its name is handed back.
 */
#include "platform/TempFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "platform/AppDataFolder.h"

namespace quorvel {

namespace {

constexpr std::size_t kTempFolderLimit = 1024;
constexpr std::size_t kTempFolderNameLimit = 1023;
constexpr const char* kTemplateName = "PASSXXXXXX";

}  // namespace

int CreateTempFile(std::string& out) {
  std::string folder = TempFolder();
  if (folder.size() > kTempFolderLimit) return kTempNoFolder;
  std::string name = folder;
  // Adds a separator unless the folder already ends in one.
  if (name.back() != '/') name += '/';
  name += kTemplateName;
  // Checked before anything is created, so a refused name leaves no file behind.
  if (folder.size() >= kTempFolderNameLimit || name.size() >= kTempNameSize) return kTempNameTooLong;
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return kTempNoName;
  // A close interrupted by EINTR counts as closed. Any other failure removes the file, so nothing
  // is left behind.
  if (::close(fd) != 0 && errno != EINTR) {
    ::unlink(name.c_str());
    return kTempNotClosed;
  }
  out = name;
  return kTempNameOk;
}

}  // namespace quorvel
