// Download and upload of whole files over the open SFTP session.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "messages/ErrorText.h"
#include "messages/Messages.h"
#include "sync/sftp/SftpSessionState.h"

namespace quorvel {

namespace {

// Each download read asks the server for up to 33000 bytes.
constexpr std::size_t kDownloadChunk = 33000;
// Each upload step reads up to 102400 bytes from the local file.
constexpr std::size_t kUploadChunk = 102400;
// Applies only when the staging file is newly created.
constexpr long kFileMode = 0600;  // database copies are for the account's owner only
constexpr const char* kStagingName = "while-uploading.txt";

// Puts the staging file in the target's folder. For example, "a/b/c.dat" stages as
// "a/b/while-uploading.txt", and "c.dat" stages as "while-uploading.txt".
std::string StagingPath(const std::string& remotePath) {
  std::size_t slash = remotePath.rfind('/');
  return slash == std::string::npos ? kStagingName : remotePath.substr(0, slash + 1) + kStagingName;
}

std::string SystemText(int code) {
  char text[256];
  GetErrorText(text, sizeof text, code);
  return text;
}

// Keeps writing until every byte is out, moving past short writes and retrying after signals.
// Returns false with errno set.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// LIBSSH2_SFTP_LSTAT does not follow links, so a link at the target name counts as existing even
// when what it points to is gone.
bool RemoteExists(LIBSSH2_SFTP* sftp, const std::string& path) {
  LIBSSH2_SFTP_ATTRIBUTES attrs{};
  return libssh2_sftp_stat_ex(sftp, path.data(), static_cast<unsigned>(path.size()), LIBSSH2_SFTP_LSTAT, &attrs) == 0;
}

// OpenSSH's plain SFTP rename refuses to replace an existing file, so the old file goes first;
// the complete new copy is already on the server under the staging name by then.
int RenameIntoPlace(LIBSSH2_SFTP* sftp, const std::string& from, const std::string& to) {
  const long flags = LIBSSH2_SFTP_RENAME_OVERWRITE | LIBSSH2_SFTP_RENAME_ATOMIC | LIBSSH2_SFTP_RENAME_NATIVE;
  int rc = libssh2_sftp_rename_ex(sftp, from.data(), static_cast<unsigned>(from.size()), to.data(),
                                  static_cast<unsigned>(to.size()), flags);
  // Retries only when the target exists and unlinking it succeeds; otherwise the first rename's
  // code stands. If the second rename fails, the old copy is already gone and the complete new
  // copy stays under the staging name.
  if (rc != 0 && RemoteExists(sftp, to) &&
      libssh2_sftp_unlink_ex(sftp, to.data(), static_cast<unsigned>(to.size())) == 0) {
    rc = libssh2_sftp_rename_ex(sftp, from.data(), static_cast<unsigned>(from.size()), to.data(),
                                static_cast<unsigned>(to.size()), flags);
  }
  if (rc != 0) {
    long code = rc == LIBSSH2_ERROR_SFTP_PROTOCOL ? static_cast<long>(libssh2_sftp_last_error(sftp)) : rc;
    ReportMessage("Unable to rename \"%s\" to \"%s\" on the SFTP server. Error : (%d)\n", from.c_str(), to.c_str(),
                  static_cast<int>(code));
    return 1;
  }
  return 0;
}

// The remote name is unchanged because all writes went to the staging file, not to the target.
void ReportBrokenUpload(const std::string& remotePath, long code) {
  ReportMessage("Upload of \"%s\" via SFTP broke off. Error : (%d)\nThe remote copy under that name was not changed.\n",
                remotePath.c_str(), static_cast<int>(code));
}

}  // namespace

// Returns kSftpOk or kSftpJobKilled, 1 when the remote file cannot be opened, and -1 when the
// local file or the transfer fails.
int SftpDownload(SftpSession& session, const char* localPath, std::string_view remotePath,
                 const std::atomic<bool>& jobKilled) {
  LIBSSH2_SFTP* sftp = SessionState(session).sftp;
  std::string path(remotePath);
  ReportProgress("Downloading remote file \"%s\"\n", path.c_str());
  LIBSSH2_SFTP_HANDLE* handle =
      sftp == nullptr ? nullptr
                      : libssh2_sftp_open_ex(sftp, path.data(), static_cast<unsigned>(path.size()), LIBSSH2_FXF_READ,
                                             0, LIBSSH2_SFTP_OPENFILE);
  if (handle == nullptr) {
    // Without a session there is no SFTP status to show, so -1 is printed.
    int code = sftp == nullptr ? -1 : static_cast<int>(libssh2_sftp_last_error(sftp));
    ReportMessage("Unable to open file \"%s\" with SFTP. error: %d\n", path.c_str(), code);
    return 1;
  }
  // An existing local file is truncated, and a new one is created for the owner only.
  int fd = ::open(localPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string text = SystemText(errno);
    ReportMessage("unable to open local file \"%s\" due to : %s\n", localPath, text.c_str());
    libssh2_sftp_close_handle(handle);
    return -1;
  }
  std::vector<char> buffer(kDownloadChunk);
  long long bytesRead = 0;
  long long bytesWritten = 0;
  int result = kSftpOk;
  while (true) {
    // The kill flag is checked before every read, so a stop takes effect within one chunk.
    if (SftpJobKilled(jobKilled)) {
      result = kSftpJobKilled;
      break;
    }
    ssize_t n = libssh2_sftp_read(handle, buffer.data(), buffer.size());
    // A read of 0 is the server's end of file and the only normal way out of the loop.
    if (n == 0) break;
    if (n < 0) {
      // A cut connection ends the read with an error, not with end of file: the local copy is
      // incomplete and must not be merged.
      ReportMessage("Download of \"%s\" via SFTP broke off after %d bytes. Error : (%d)\n", path.c_str(),
                    static_cast<int>(bytesRead), static_cast<int>(n));
      result = -1;
      break;
    }
    // Bytes are counted as read before the write, so the two totals differ when a write fails.
    bytesRead += n;
    if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(n))) {
      int err = errno;
      ReportMessage("write failed with errno = %i\n%s\n", err, SystemText(err).c_str());
      result = -1;
      break;
    }
    bytesWritten += n;
  }
  // The remote handle is closed on every path once it has been opened.
  libssh2_sftp_close_handle(handle);
  // A close error counts only when nothing failed earlier, since an earlier failure has already
  // been reported.
  if (::close(fd) != 0 && result == kSftpOk) {
    int err = errno;
    ReportMessage("write failed with errno = %i\n%s\n", err, SystemText(err).c_str());
    result = -1;
  }
  if (result == kSftpOk) ReportProgress("%lld bytes read\n %lld bytes written\n", bytesRead, bytesWritten);
  return result;
}

// Returns kSftpOk or kSftpJobKilled, -1 for local file failures, and 1 for remote failures,
// including a failed rename at the end.
int SftpUpload(SftpSession& session, const char* localPath, std::string_view remotePath,
               const std::atomic<bool>& jobKilled) {
  LIBSSH2_SFTP* sftp = SessionState(session).sftp;
  std::FILE* local = std::fopen(localPath, "rb");
  if (local == nullptr) {
    ReportMessage("Can't open local file %s\n", localPath);
    return -1;
  }
  const std::string path(remotePath);
  const std::string staging = StagingPath(path);
  // The data goes to the truncated staging file, so the real name keeps its old content until the
  // final rename.
  LIBSSH2_SFTP_HANDLE* handle =
      sftp == nullptr ? nullptr
                      : libssh2_sftp_open_ex(sftp, staging.data(), static_cast<unsigned>(staging.size()),
                                             LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | LIBSSH2_FXF_TRUNC, kFileMode,
                                             LIBSSH2_SFTP_OPENFILE);
  if (handle == nullptr) {
    ReportMessage("Unable to open file with SFTP\n");
    std::fclose(local);
    return 1;
  }
  std::vector<char> buffer(kUploadChunk);
  long long bytesRead = 0;
  long long bytesWritten = 0;
  int result = kSftpOk;
  while (result == kSftpOk) {
    std::size_t n = std::fread(buffer.data(), 1, buffer.size(), local);
    // fread returns 0 both at end of file and on error; ferror tells the two apart.
    if (n == 0) {
      if (std::ferror(local)) {
        ReportMessage("Can't read local file %s\n", localPath);
        result = -1;
      }
      break;
    }
    bytesRead += static_cast<long long>(n);
    // libssh2_sftp_write may accept fewer bytes than offered, so the rest of the chunk is sent
    // again until all of it is out.
    for (const char* p = buffer.data(); n > 0 && result == kSftpOk;) {
      if (SftpJobKilled(jobKilled)) {
        result = kSftpJobKilled;
        break;
      }
      ssize_t sent = libssh2_sftp_write(handle, p, n);
      if (sent < 0) {
        ReportBrokenUpload(path, static_cast<long>(sent));
        result = 1;
        break;
      }
      p += sent;
      n -= static_cast<std::size_t>(sent);
      bytesWritten += sent;
    }
  }
  std::fclose(local);
  // The close result is kept, because the server can report a final write failure only at close.
  int closed = libssh2_sftp_close_handle(handle);
  // On any failure the rename is skipped and the staging file is left on the server.
  if (result != kSftpOk) return result;
  if (closed != 0) {
    ReportBrokenUpload(path, closed);
    return 1;
  }
  ReportProgress("\n%lld bytes read\n %lld bytes written\n", bytesRead, bytesWritten);
  // The rename into the real name happens only after every write and the close have succeeded.
  return RenameIntoPlace(sftp, staging, path);
}

}  // namespace quorvel
