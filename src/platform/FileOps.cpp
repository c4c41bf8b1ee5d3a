/*
 * Wraps stat, open, mkdir, link and fsync for folder and file checks, giving every created file or
 * folder a mode private to the user; CopyFileNoOverwrite builds on WriteAll and CloseFd and ends
 * with FlushFolderOf, so the copy and its name reach the disk before it reports success.
 */
#include "platform/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorvel {

namespace {

bool StatOf(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

// An interrupted close counts as closed, so it is not reported as a failure.
bool CloseFd(int fd) { return ::close(fd) == 0 || errno == EINTR; }

// write may take fewer bytes than asked; the loop resumes where it stopped and retries on EINTR.
bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

bool PathExists(const std::string& path) {
  struct stat st {};
  return StatOf(path, st);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return StatOf(path, st) && S_ISDIR(st.st_mode);
}

FolderAccess CheckFolderAccess(const std::string& path, unsigned& owner) {
  struct stat st {};
  // owner is set whenever the folder can be read, even for a non-private result; the owner test
  // comes first, so a foreign folder reports OtherOwner whatever its mode.
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return FolderAccess::Unreadable;
  owner = st.st_uid;
  if (st.st_uid != geteuid()) return FolderAccess::OtherOwner;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return FolderAccess::WritableByOthers;
  return FolderAccess::Private;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return StatOf(path, st) && S_ISREG(st.st_mode);
}

bool CreatePrivateFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }

bool CreatePrivateFolders(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  // Makes each prefix in turn; the search starts at index 1 so the leading slash gives no empty
  // part. Example: "/a/b/c" tries "/a", "/a/b", then the whole path once find returns npos.
  for (std::size_t cut = path.find('/', 1); ; cut = path.find('/', cut + 1)) {
    std::string part = path.substr(0, cut);
    // EEXIST is accepted because the folder may appear meanwhile; a file in the way also gives
    // EEXIST, which the final IsDirectory check catches.
    if (!part.empty() && !IsDirectory(part) && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (cut == std::string::npos) break;
  }
  return IsDirectory(path);
}

CreateResult CreateEmptyFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return CreateResult::CreateFailed;
  return CloseFd(fd) ? CreateResult::Ok : CreateResult::CloseFailed;
}

CreateResult ProbeWritable(const std::string& path) {
  // No O_CREAT or O_TRUNC: a missing file fails and an existing one keeps its content.
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return CreateResult::CreateFailed;
  return CloseFd(fd) ? CreateResult::Ok : CreateResult::CloseFailed;
}

bool CopyFileNoOverwrite(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  if (PathExists(to)) {
    ::close(in);
    errno = EEXIST;
    return false;
  }
  // The copy is made under a temporary name and linked into place only when complete: a run
  // killed while copying must not leave a half copy under the target name (a half scratch file
  // would be offered for recovery at the next start). Start-up removes such leftovers.
  std::string temp = to + ".tmpXXXXXX";
  int out = ::mkstemp(temp.data());
  if (out < 0) {
    int saved = errno;
    ::close(in);
    errno = saved;
    return false;
  }
  ::fchmod(out, 0600);
  bool ok = true;
  int err = 0;
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) break;
    if (n < 0 || !WriteAll(out, buf, static_cast<std::size_t>(n))) {
      err = errno;
      ok = false;
    }
  }
  // The content is synced before the name is linked, so the target never names unsynced data.
  if (ok && ::fsync(out) != 0) {
    err = errno;
    ok = false;
  }
  ::close(in);
  if (!CloseFd(out) && ok) {
    err = errno;
    ok = false;
  }
  // link() fails when the target exists: no overwrite, in one step.
  if (ok && ::link(temp.c_str(), to.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  ::unlink(temp.c_str());
  // The temporary name was removed either way, the target keeping the data as its own link;
  // flushing the folder makes that new name durable, and err restores the first failure's errno.
  if (ok) FlushFolderOf(to);
  if (!ok) errno = err;
  return ok;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FlushFolderOf(const std::string& path) {
  std::size_t cut = path.rfind('/');
  // Examples: "f" flushes ".", "/f" flushes "/", "/d/f" flushes "/d".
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
