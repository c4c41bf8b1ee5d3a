/*
 * Finds the folder holding a path ("." for a bare name, "/" for a root-level file), fsyncs it, and
 * keeps the fsync's errno intact past the close.
 */
#include "settings/FolderSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quorvel {

bool SyncFolderOf(const std::string& path) {
  std::size_t cut = path.rfind('/');
  std::string folder = cut == std::string::npos ? std::string(".") : (cut == 0 ? std::string("/") : path.substr(0, cut));
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

}  // namespace quorvel
