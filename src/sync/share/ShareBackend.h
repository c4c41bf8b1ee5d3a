#pragma once
// Remote type 4, "Windows Network Share": the remote copies sit in a folder reached by a path.
// A UNC or smb:// location is reached with libsmbclient, logging in with the remote settings'
// user and password; any other location is a folder of this machine. Relative paths below are
// relative to the share (the host is put in front); the parsed fields of the remote settings
// hold host and path once ShareConnect has split the location.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "store/RemoteSettings.h"
#include "sync/SyncState.h"
#include "sync/share/ShareFs.h"

namespace quorvel {

// win_stat results.
inline constexpr int kShareAbsent = 0;  // also a file without both read and write permission
inline constexpr int kShareFile = 1;
inline constexpr int kShareFolder = 2;
inline constexpr int kShareOtherKind = -1;  // also: the location has not been split yet
inline constexpr int kShareBadParameter = -2;
inline constexpr int kShareStatError = -3;

// Results of the transfers and of delete.
inline constexpr int kShareOk = 0;
inline constexpr int kShareNotSplit = -1;
inline constexpr int kShareFailed = 1;      // folder create / folder chain
inline constexpr int kShareCopyFailed = 2;  // download, upload, delete

// The share's state during one sync: the file system of the location.
struct ShareSession {
  std::unique_ptr<ShareFs> fs;
  // Fault injection for tests: called after every chunk an upload writes with the bytes written
  // so far; false breaks the upload off there, as a lost connection would.
  std::function<bool(std::uint64_t written)> afterUploadChunk;
};

// The connect step of a fetch: JobKilled check, split the location into the parsed fields
// ("Can't parse remote server %s\n") and open its file system (the folder chain comes next).
// kShareOk, kSyncKilled, or -1 after its message.
int ShareConnect(RemoteSettings& remote, ShareSession& share, const SyncState& state);

int win_stat(const RemoteSettings& remote, ShareSession& share, const std::string& relative);

// Creates each missing folder of the parsed path. kShareOk or kShareFailed after its message.
int ShareMakeDirs(const RemoteSettings& remote, ShareSession& share);
int ShareCreateFolder(const RemoteSettings& remote, ShareSession& share, const std::string& relative);

// Copies the remote file to `localPath` (replaced). kShareOk, kShareCopyFailed, kShareNotSplit.
int ShareDownload(const RemoteSettings& remote, ShareSession& share, const std::string& localPath,
                  const std::string& relative);

// Copies `localPath` to the remote file, written under a staging name and renamed over the
// file only once complete. kShareOk or kShareCopyFailed after its message.
int ShareUpload(RemoteSettings& remote, ShareSession& share, const std::string& localPath,
                const std::string& relative);

// Removes the remote file. kShareOk or kShareCopyFailed after its message.
int ShareDelete(RemoteSettings& remote, ShareSession& share, const std::string& relative);

// Ends the sync's use of the share (closes the server connection).
void ShareLogout(ShareSession& share);

// A share path as the user knows it: a folder of this machine with "/", a server path in UNC form.
std::string ShareDisplayPath(const RemoteSettings& remote, const std::string& relative);

// The name an upload is written under before its rename.
std::string ShareStagingName(const std::string& relative);

}  // namespace quorvel
