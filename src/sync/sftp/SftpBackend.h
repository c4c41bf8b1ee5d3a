#pragma once
// Remote type 3: the copies live in a folder of an SSH server, reached through SFTP (libssh2).
// The fetch of a sync opens the session; the later operations of the same sync use it; the
// logout closes it. Every function reports its own failures (ReportMessage / ReportProgress).
// A JobKilled flag set by the user (progress window closed, Ctrl-C) is polled between steps;
// the operations then stop with the progress line " job killed " and result kSftpJobKilled.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr int kSftpOk = 0;
inline constexpr int kSftpJobKilled = 999;

// What a session needs from the remote settings, passed in by the driver (nothing is read from
// globals). The strings are borrowed for the call.
struct SftpAccount {
  std::string_view location;    // host[:port][/path below the login folder]
  std::string_view user;
  std::string_view password;    // login password, also the pass phrase of the key file
  std::string_view dataFolder;  // holds "known_hosts", the trusted server keys
};

struct SftpLocation {
  std::string host;
  std::string port = "22";
  std::string path;  // relative to the login folder, empty for the login folder itself
};

// Splits host, optional ":" port and optional "/" path. 0, or -1 for an empty location.
int ParseSftpLocation(std::string_view location, SftpLocation& out);

// path + "/" + name, or the bare name when path is empty.
std::string SftpRemotePath(std::string_view path, std::string_view name);

class SftpSession {
 public:
  SftpSession();
  ~SftpSession();  // shuts an open session down
  SftpSession(const SftpSession&) = delete;
  SftpSession& operator=(const SftpSession&) = delete;
  bool IsOpen() const;
  struct State;

 private:
  friend State& SessionState(SftpSession&);
  std::unique_ptr<State> state_;
};

// Connect, host-key check against <dataFolder>/known_hosts (a first contact asks with a "%?"
// question; a changed key is refused before anything is sent), one authentication method
// ("password", else "keyboard-interactive", else "publickey" with ~/.ssh keys), SFTP start,
// folder chain of the location's path, then the settings copy "PasswdSettings.txt" downloaded
// to settingsTempPath when it is present. The rest of the fetch (remote list, newest copy) is
// the driver's, through SftpFileExists / SftpDownload.
//   0 connected and ready; 999 killed; -1 location does not split; the negated download
//   result when the settings copy could not be fetched; any other value: connect,
//   host-key or authentication failure (already reported).
int DownloadSftpFiles(SftpSession& session, const SftpAccount& account, const char* settingsTempPath,
                      const std::atomic<bool>& jobKilled);

// Stat of a full remote path (login-relative).
//   1 regular file readable and writable, 0 absent or not openable for both, 2 directory,
//   -1 other kind (or no open session).
int SftpStat(SftpSession& session, std::string_view remotePath);

// RemoteFileExists for type 3: SftpStat of the location's path + "/" + name (-1 when the
// location does not split).
int SftpFileExists(SftpSession& session, std::string_view location, std::string_view name);

// Download of a full remote path to a local file (created or truncated, mode 0600).
//   0 done; 1 remote file cannot be opened; -1 local file or write failure, or the transfer
//   broke off (the local file is then incomplete and must not be used); 999 killed.
int SftpDownload(SftpSession& session, const char* localPath, std::string_view remotePath,
                 const std::atomic<bool>& jobKilled);

// Upload of a local file to a full remote path. The bytes go to "while-uploading.txt" in the
// same remote folder and are renamed to the real name only once complete, so a cut connection
// never leaves a partial copy under the real name.
//   0 done; -1 local file cannot be opened or read; 1 remote open, write or rename failure;
//   999 killed.
int SftpUpload(SftpSession& session, const char* localPath, std::string_view remotePath,
               const std::atomic<bool>& jobKilled);

// mkdir of one full remote path (mode 0755): 0 or the libssh2 error code.
int SftpMkdir(SftpSession& session, std::string_view remotePath);

// MakeRemoteDirs for type 3: creates each missing component of a relative path. 0 or 1.
int SftpMakeDirs(SftpSession& session, std::string_view relativePath);

// Unlink of one full remote path: 0 or the libssh2 error code.
int SftpDelete(SftpSession& session, std::string_view remotePath);

// DeleteRemoteFile for type 3: SftpDelete of the location's path + "/" + name; -1 when the
// location does not split.
int DeleteSftpFile(SftpSession& session, std::string_view location, std::string_view name);

// The logout of type 3: SFTP shutdown, disconnect "Normal Shutdown", socket closed. Safe to
// call on a session that never opened or is already closed.
void SftpShutdown(SftpSession& session);

}  // namespace quorvel
