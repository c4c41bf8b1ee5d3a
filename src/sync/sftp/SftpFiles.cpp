// Stat, folder creation and deletion on the open SFTP session.
#include <string>

#include "messages/Messages.h"
#include "sync/sftp/SftpSessionState.h"

namespace quorvel {

namespace {

// Gives the owner read, write and search rights on each folder that SftpMkdir creates, and no
// rights to anyone else.
constexpr long kFolderMode = 0700;  // the folder holds password databases: for the owner only

// The SFTP status when the server refused, else the libssh2 error itself.
long SftpErrorCode(LIBSSH2_SFTP* sftp, int rc) {
  // LIBSSH2_ERROR_SFTP_PROTOCOL means the server answered with an SFTP status, so that status
  // number is reported instead of the generic libssh2 code. Any other rc is passed through
  // unchanged.
  return rc == LIBSSH2_ERROR_SFTP_PROTOCOL ? static_cast<long>(libssh2_sftp_last_error(sftp)) : rc;
}

}  // namespace

// Returns 2 for a folder and 1 for a regular file that this account can open for both reading and
// writing. Returns 0 when the stat or that open fails. Returns -1 when there is no session, the
// reply carries no permissions, or the entry is neither a file nor a folder. SftpMakeDirs creates
// a folder on 0, and DownloadSftpFiles downloads only on 1.
int SftpStat(SftpSession& session, std::string_view remotePath) {
  LIBSSH2_SFTP* sftp = SessionState(session).sftp;
  std::string path(remotePath);
  ReportProgress("check if remote \"%s\" exists\n", path.c_str());
  if (sftp == nullptr) return -1;
  LIBSSH2_SFTP_ATTRIBUTES attrs{};
  // LIBSSH2_SFTP_STAT follows symbolic links, so a link to a folder counts as a folder. Every stat
  // failure, not only a missing path, is returned as 0.
  if (libssh2_sftp_stat_ex(sftp, path.data(), static_cast<unsigned>(path.size()), LIBSSH2_SFTP_STAT, &attrs) != 0) {
    return 0;
  }
  // Without the permissions field the file type cannot be told.
  if ((attrs.flags & LIBSSH2_SFTP_ATTR_PERMISSIONS) == 0) return -1;
  if (LIBSSH2_SFTP_S_ISDIR(attrs.permissions)) return 2;
  if (!LIBSSH2_SFTP_S_ISREG(attrs.permissions)) return -1;
  // Only a file this account may both read and replace is a usable copy.
  LIBSSH2_SFTP_HANDLE* handle = libssh2_sftp_open_ex(sftp, path.data(), static_cast<unsigned>(path.size()),
                                                     LIBSSH2_FXF_READ | LIBSSH2_FXF_WRITE, 0644, LIBSSH2_SFTP_OPENFILE);
  // No LIBSSH2_FXF_CREAT is passed, so nothing is created and the mode is not applied. A file that
  // exists but cannot be opened read-write reads as 0, the same as a missing one.
  if (handle == nullptr) return 0;
  libssh2_sftp_close_handle(handle);
  return 1;
}

// Returns -1 after reporting a location that does not parse, else SftpStat's result for the name
// joined onto the location's path. For example, path "db" and name "a.txt" give "db/a.txt".
int SftpFileExists(SftpSession& session, std::string_view location, std::string_view name) {
  SftpLocation where;
  if (ParseSftpLocation(location, where) != 0) {
    std::string text(location);
    ReportMessage("Can't parse remote server %s\n", text.c_str());
    return -1;
  }
  return SftpStat(session, SftpRemotePath(where.path, name));
}

// Returns 0, or the raw libssh2 code. The printed error is the translated SFTP status, which can
// differ from the returned code.
int SftpMkdir(SftpSession& session, std::string_view remotePath) {
  LIBSSH2_SFTP* sftp = SessionState(session).sftp;
  std::string path(remotePath);
  if (sftp == nullptr) return LIBSSH2_ERROR_SOCKET_DISCONNECT;
  int rc = libssh2_sftp_mkdir_ex(sftp, path.data(), static_cast<unsigned>(path.size()), kFolderMode);
  if (rc != 0) {
    ReportMessage("create of \"%s\" failed: error = %d\n", path.c_str(), static_cast<int>(SftpErrorCode(sftp, rc)));
    return rc;
  }
  ReportProgress("remote create of \"%s\" successful...\n", path.c_str());
  return 0;
}

// Walks the path one component at a time and creates each folder that is missing. For example,
// "/a/b" stats "/a", then "/a/b". Empty components from "//" or a trailing "/" are skipped, and an
// empty path returns 0 without touching the server. Returns 1 after reporting any failure.
int SftpMakeDirs(SftpSession& session, std::string_view relativePath) {
  std::string folder;
  if (!relativePath.empty() && relativePath.front() == '/') folder = "/";
  while (!relativePath.empty()) {
    std::size_t slash = relativePath.find('/');
    std::string_view component = relativePath.substr(0, slash);
    // With no further "/", this component is the last one.
    relativePath = slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
    if (component.empty()) continue;
    folder += component;
    int kind = SftpStat(session, folder);
    if (kind == 0) {
      int rc = SftpMkdir(session, folder);
      if (rc != 0) {
        ReportMessage("Unable to create remote directory \"%s\". Error : (%i)\n", folder.c_str(), rc);
        return 1;
      }
      // A second stat confirms that the new entry really is a folder before the walk goes deeper.
      kind = SftpStat(session, folder);
      if (kind != 2) {
        ReportMessage("Remote directory creation of \"%s\" failed!\nError : (%i)\n", folder.c_str(), kind);
        return 1;
      }
    } else if (kind != 2) {
      ReportMessage("\"%s\" exists but is not a directory. Unable to open this folder.\n", folder.c_str());
      return 1;
    }
    folder += '/';
  }
  return 0;
}

// Unlinks one entry and returns 0, or the raw libssh2 code. LIBSSH2_ERROR_SOCKET_DISCONNECT means
// there is no session.
int SftpDelete(SftpSession& session, std::string_view remotePath) {
  LIBSSH2_SFTP* sftp = SessionState(session).sftp;
  std::string path(remotePath);
  if (sftp == nullptr) return LIBSSH2_ERROR_SOCKET_DISCONNECT;
  int rc = libssh2_sftp_unlink_ex(sftp, path.data(), static_cast<unsigned>(path.size()));
  if (rc != 0) {
    ReportMessage("delete of \"%s\" failed: error = %d\n", path.c_str(), static_cast<int>(SftpErrorCode(sftp, rc)));
    return rc;
  }
  ReportProgress("remote delete of \"%s\" successful...\n", path.c_str());
  return 0;
}

int DeleteSftpFile(SftpSession& session, std::string_view location, std::string_view name) {
  SftpLocation where;
  if (ParseSftpLocation(location, where) != 0) {
    std::string text(location);
    ReportMessage("Can't parse remote server %s\n", text.c_str());
    return -1;
  }
  return SftpDelete(session, SftpRemotePath(where.path, name));
}

}  // namespace quorvel
