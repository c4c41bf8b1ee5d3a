#pragma once
// The file system a share location lives on: this machine's (a folder or a mounted share) or a
// server reached with libsmbclient (a UNC or smb:// location). Paths are given in share form
// ("\" between components; "\\server\share\..." for a server) and translated here.
// Every call returns -1 with errno set on failure.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

class ShareFile {
 public:
  virtual ~ShareFile() = default;
  virtual ssize_t Read(void* buffer, std::size_t size) = 0;
  virtual ssize_t Write(const void* buffer, std::size_t size) = 0;
  // Flushes and closes; 0 or -1. Called once; the destructor closes a file not closed yet.
  virtual int Close() = 0;
};

class ShareFs {
 public:
  virtual ~ShareFs() = default;
  virtual int Stat(const std::string& path, struct stat& st) = 0;
  virtual int MakeFolder(const std::string& path) = 0;
  virtual int Remove(const std::string& path) = 0;
  // Replaces `to` when it exists.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Opens for reading, or creates (mode 0600) and truncates for writing. nullptr on failure.
  virtual std::unique_ptr<ShareFile> Open(const std::string& path, bool write) = 0;
};

// The folder path `path` names on this machine: "\" becomes "/".
std::string LocalSharePath(const std::string& path);

std::unique_ptr<ShareFs> MakeLocalShareFs();

// A file of this machine named exactly as given (no "\" translation): the local side of a copy.
std::unique_ptr<ShareFile> OpenLocalFile(const std::string& path, bool write);

// A libsmbclient context that logs in with `user` and `password` (kept for the context's life
// and wiped with it). nullptr with errno set when the library cannot be set up.
std::unique_ptr<ShareFs> MakeSmbShareFs(std::string_view user, std::string_view password);

// The smb:// URL of a share path "\\server\share\rest" (server may carry ":port").
std::string SmbUrl(const std::string& path);

}  // namespace quorvel
