// The share backend: stat, folder chain, copies down and up, delete.
#include "sync/share/ShareBackend.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "messages/Messages.h"
#include "sync/share/ShareLocation.h"

namespace quorvel {

namespace {

constexpr std::size_t kCopyChunk = 64 * 1024;
// Staging names are formed by appending this suffix, for example "db\\x" becomes
// "db\\x.uploading".
constexpr const char* kStagingSuffix = ".uploading";

std::string FullPath(const RemoteSettings& remote, const std::string& relative) {
  return ShareFullPath(std::string(remote.parsedHost.view()), relative);
}

// A local path is shown with forward slashes; a server path is shown as built.
std::string Shown(const RemoteSettings& remote, const std::string& full) {
  return remote.parsedHost.empty() ? LocalSharePath(full) : full;
}

// The share's file system, opened on first use: libsmbclient for a server, else this machine.
ShareFs* FileSystem(const RemoteSettings& remote, ShareSession& share) {
  // One file system object is created per session and reused by every later call until
  // ShareConnect or ShareLogout drops it. Creation may yield null, which callers report as an
  // error.
  if (!share.fs) {
    share.fs = remote.parsedHost.empty() ? MakeLocalShareFs()
                                         : MakeSmbShareFs(remote.user.view(), remote.password.view());
  }
  return share.fs.get();
}

// The parsed fields are cleared first, so a failed parse leaves parsed at 0. Download then returns
// kShareNotSplit, while upload and delete try to split again.
int SplitLocation(RemoteSettings& remote) {
  remote.parsedHost.clear();
  remote.parsedPort.clear();
  remote.parsedPath.clear();
  remote.parsed = 0;
  std::string host;
  std::string path;
  const std::string location(remote.location.view());
  if (ParseShareLocation(location, host, path) != kShareParseOk) {
    ReportMessage("Can't parse remote server %s\n", location.c_str());
    return -1;
  }
  remote.parsedHost.assign(host);
  remote.parsedPath.assign(path);
  remote.parsed = 1;
  return kShareOk;
}

// Copies everything from one open file to another. 0, or -1 with errno set.
int CopyContents(ShareFile& from, ShareFile& to, const std::function<bool(std::uint64_t)>& afterChunk) {
  std::vector<char> buffer(kCopyChunk);
  std::uint64_t written = 0;
  for (;;) {
    const ssize_t got = from.Read(buffer.data(), buffer.size());
    if (got < 0) return -1;
    if (got == 0) return 0;
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(got)) {
      const ssize_t put = to.Write(buffer.data() + done, static_cast<std::size_t>(got) - done);
      if (put <= 0) {
        if (put == 0) errno = EIO;
        return -1;
      }
      done += static_cast<std::size_t>(put);
    }
    written += done;
    if (afterChunk && !afterChunk(written)) {
      errno = ECONNRESET;
      return -1;
    }
  }
}

// Opens both ends and copies; 0, or -1 with errno set. Both files are closed either way.
int CopyFile(std::unique_ptr<ShareFile> from, std::unique_ptr<ShareFile> to,
             const std::function<bool(std::uint64_t)>& afterChunk) {
  // If either file failed to open, both pointers are simply destroyed on return.
  if (!from || !to) return -1;
  int rc = CopyContents(*from, *to, afterChunk);
  int saved = errno;
  // Only the destination's close is checked, because it is what makes the copy durable; the
  // source's close result is ignored.
  if (to->Close() != 0 && rc == 0) {
    rc = -1;
    saved = errno;
  }
  from->Close();
  // Restores errno to the copy's or the close's error, for the caller's report.
  errno = saved;
  return rc;
}

void ReportCopyFailure(const char* format, const std::string& path, int error) {
  // Every format passed here takes the path, the error number and its text, in that order.
  ReportMessage(format, path.c_str(), error, std::strerror(error));
}

}  // namespace

std::string ShareStagingName(const std::string& relative) { return relative + kStagingSuffix; }

std::string ShareDisplayPath(const RemoteSettings& remote, const std::string& relative) {
  return Shown(remote, FullPath(remote, relative));
}

int ShareConnect(RemoteSettings& remote, ShareSession& share, const SyncState& state) {
  if (SyncJobKilled(state)) return kSyncKilled;
  // Dropping the old client first makes the new session start with a fresh client built from the
  // current user and password.
  share.fs.reset();
  if (SplitLocation(remote) != kShareOk) return -1;
  if (FileSystem(remote, share) == nullptr) {
    const int error = errno;
    ReportMessage("Unable to start the network share client. Error : (%d) %s\n", error, std::strerror(error));
    return -1;
  }
  if (SyncJobKilled(state)) return kSyncKilled;
  return kShareOk;
}

// Returns kShareFile only for a regular file with both owner read and owner write bits set; a
// regular file without them reads as kShareAbsent. Returns kShareOtherKind before the location has
// been split.
int win_stat(const RemoteSettings& remote, ShareSession& share, const std::string& relative) {
  if (remote.parsed == 0) return kShareOtherKind;
  const std::string full = FullPath(remote, relative);
  const std::string shown = Shown(remote, full);
  ReportProgress("check if remote \"%s\" exists\n", shown.c_str());
  ShareFs* fs = FileSystem(remote, share);
  struct stat st {};
  if (fs == nullptr || fs->Stat(full, st) != 0) {
    // A missing file system is handled like an I/O error.
    const int error = fs == nullptr ? EIO : errno;
    if (error == ENOENT) return kShareAbsent;
    if (error == EINVAL) {
      ReportMessage("Invalid parameter to _stat. in win_stat - this error is impossinle!\n");
      return kShareBadParameter;
    }
    ReportMessage("Impossinle error while stating \"%s\"!.\n Error : (%d) %s\n", shown.c_str(), error,
                  std::strerror(error));
    return kShareStatError;
  }
  if (S_ISREG(st.st_mode)) return (st.st_mode & S_IRUSR) && (st.st_mode & S_IWUSR) ? kShareFile : kShareAbsent;
  if (S_ISDIR(st.st_mode)) return kShareFolder;
  return kShareOtherKind;
}

int ShareCreateFolder(const RemoteSettings& remote, ShareSession& share, const std::string& relative) {
  const std::string full = FullPath(remote, relative);
  const std::string shown = Shown(remote, full);
  ShareFs* fs = FileSystem(remote, share);
  if (fs == nullptr || fs->MakeFolder(full) != 0) {
    ReportCopyFailure("create of \"%s\" failed. Error : (%d) %s\n", shown, fs == nullptr ? EIO : errno);
    return kShareFailed;
  }
  ReportProgress("remote create of \"%s\" successful...\n", shown.c_str());
  return kShareOk;
}

// Splits the path at backslashes. For example, a local "\\a\\b" checks "\\a", then "\\a\\b", while
// under a server the same path checks "a", then "a\\b". Empty components are skipped, and each
// missing folder is created and then checked again.
int ShareMakeDirs(const RemoteSettings& remote, ShareSession& share) {
  if (remote.parsed == 0) return kShareNotSplit;
  const std::string path(remote.parsedPath.view());
  // A folder of this machine given from the root stays rooted; one below a server share starts
  // at the share.
  std::string chain = remote.parsedHost.empty() && !path.empty() && path[0] == '\\' ? "\\" : "";
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    chain += component;
    int found = win_stat(remote, share, chain);
    if (found == kShareAbsent) {
      const int made = ShareCreateFolder(remote, share, chain);
      if (made != kShareOk) {
        // The report names only the component, not the whole chain.
        ReportMessage("Unable to create remote directory \"%s\". Error : (%i)\n", component.c_str(), made);
        return kShareFailed;
      }
      found = win_stat(remote, share, chain);
      if (found != kShareFolder) {
        ReportMessage("Remote directory creation of \"%s\" failed!\nError : (%i)\n",
                      Shown(remote, FullPath(remote, chain)).c_str(), found);
        return kShareFailed;
      }
    } else if (found == kShareBadParameter || found == kShareStatError) {
      return kShareFailed;  // the stat has said what went wrong
    } else if (found != kShareFolder) {
      ReportMessage("\"%s\" exists but is not a directory. Unable to open this folder.\n",
                    Shown(remote, FullPath(remote, chain)).c_str());
      return kShareFailed;
    }
    chain += '\\';
  }
  return kShareOk;
}

int ShareDownload(const RemoteSettings& remote, ShareSession& share, const std::string& localPath,
                  const std::string& relative) {
  if (remote.parsed == 0) return kShareNotSplit;
  const std::string full = FullPath(remote, relative);
  const std::string shown = Shown(remote, full);
  ReportProgress("Downloading remote file \"%s\"\n", shown.c_str());
  ShareFs* fs = FileSystem(remote, share);
  int rc = -1;
  if (fs != nullptr) {
    std::unique_ptr<ShareFile> from = fs->Open(full, false);
    // The local file is opened, and so truncated, only after the remote file has opened. No hook
    // is passed, so a download cannot be stopped part-way.
    rc = from ? CopyFile(std::move(from), OpenLocalFile(localPath, true), nullptr) : -1;
  } else {
    errno = EIO;
  }
  if (rc != 0) {
    ReportCopyFailure("Download of \"%s\" failed. Error : (%d) %s\n", shown, errno);
    return kShareCopyFailed;
  }
  return kShareOk;
}

int ShareUpload(RemoteSettings& remote, ShareSession& share, const std::string& localPath,
                const std::string& relative) {
  // The location is split on demand when it has not been split yet.
  if (remote.parsed == 0 && SplitLocation(remote) != kShareOk) return kShareCopyFailed;
  const std::string full = FullPath(remote, relative);
  const std::string shown = Shown(remote, full);
  const std::string staged = ShareStagingName(full);
  ReportProgress("Uploading remote file \"%s\"\n", shown.c_str());
  ShareFs* fs = FileSystem(remote, share);
  int rc = -1;
  if (fs != nullptr) {
    std::unique_ptr<ShareFile> from = OpenLocalFile(localPath, false);
    // The session's hook can stop the upload part-way, which leaves rc at -1.
    rc = from ? CopyFile(std::move(from), fs->Open(staged, true), share.afterUploadChunk) : -1;
    // The rename runs only after the copy and the staged file's close have both succeeded.
    if (rc == 0) rc = fs->Rename(staged, full);
    if (rc != 0) {
      // The partial copy never carries the real name; it goes if the share still answers.
      const int saved = errno;
      // The result of removing the staged file is ignored; errno is saved so that the report shows
      // the copy's or the rename's error.
      fs->Remove(staged);
      errno = saved;
    }
  } else {
    errno = EIO;
  }
  if (rc != 0) {
    ReportCopyFailure("Upload of \"%s\" failed. Error : (%d) %s\n", shown, errno);
    return kShareCopyFailed;
  }
  return kShareOk;
}

int ShareDelete(RemoteSettings& remote, ShareSession& share, const std::string& relative) {
  if (remote.parsed == 0 && SplitLocation(remote) != kShareOk) return kShareCopyFailed;
  const std::string full = FullPath(remote, relative);
  const std::string shown = Shown(remote, full);
  ShareFs* fs = FileSystem(remote, share);
  // Removes one file; a missing file system is reported as EIO.
  if (fs == nullptr || fs->Remove(full) != 0) {
    ReportCopyFailure("delete of \"%s\" failed. Error : (%d) %s\n", shown, fs == nullptr ? EIO : errno);
    return kShareCopyFailed;
  }
  ReportProgress("remote delete of \"%s\" successful...\n", shown.c_str());
  return kShareOk;
}

// Drops the client; the next FileSystem call builds a new one.
void ShareLogout(ShareSession& share) { share.fs.reset(); }

}  // namespace quorvel
