#pragma once
// The operations every backend offers, each dispatched on the remote type (1 Cloud at Cost,
// 2 FTP web host, 3 SFTP, 4 network share). Remote files are named by their bare names; the
// path-based backends put their folder in front.
#include <string>

#include "sync/SyncContext.h"

namespace quorvel {

// RemoteFileExists: a type outside 1..4.
inline constexpr int kRemoteNoSuchType = -1;
// GetRemoteFile / DeleteRemoteFile failures for a type outside 1..4.
inline constexpr int kGetNoSuchType = 1;
inline constexpr int kDeleteNoSuchType = 2;

// Cloud at Cost: 1-based index in the file list or -1; FTP: 1 or -1; SFTP and share: 1 readable
// and writable file, 2 folder, 0 absent, negative errors.
int RemoteFileExists(SyncContext& ctx, const std::string& name);
// Whether a RemoteFileExists result means the file is there for the current type (a stopped
// sync's 999 never does).
bool RemotePresent(std::int32_t type, int existsResult);

// Copies the remote file to `localPath`. 0, or the backend's failure code.
int GetRemoteFile(SyncContext& ctx, const std::string& name, const std::string& localPath);

// Deletes the remote file (Cloud at Cost by its ID). 0, or the backend's failure code.
int DeleteRemoteFile(SyncContext& ctx, const std::string& id, const std::string& name);

// Cloud at Cost keeps files by code, so an upload under a name that is there already adds a
// second file of that name (a sync cut after an upload leaves such unlisted files). Deletes every
// listed file called `name` except the one with ID `keepId`. The other backends replace by name
// and need nothing here.
void RemoveOtherCopiesNamed(SyncContext& ctx, const std::string& name, const std::string& keepId);

// Creates the remote folder chain of the parsed location (the share; SFTP makes its chain while
// it connects; FTP and Cloud at Cost have none). 0 or 1.
int MakeRemoteDirs(SyncContext& ctx);

// The backend's own first step of a fetch: split the location, connect and log in, list the
// files. SFTP also fetches the settings copy into `settingsTemp` here (`settingsFetched` tells).
// 0, kSyncKilled, or a failure code after its message.
int ConnectRemote(SyncContext& ctx, const std::string& settingsTemp, bool& settingsFetched);

// Ends the backend's session (a no-op where there is none). Safe after a failed connect.
void LogoutRemote(SyncContext& ctx);

// The path of a remote file for the backend's own calls: below the share or the SFTP login
// folder, the parsed folder and the name; the bare name elsewhere.
std::string RemoteRelativePath(SyncContext& ctx, const std::string& name);

// Where a remote file is, as shown in messages.
std::string RemoteDisplayPath(SyncContext& ctx, const std::string& name);

// PutRemoteFile results.
inline constexpr int kPutOk = 0;
inline constexpr int kPutNoLocalFile = 1;
inline constexpr int kPutCannotOpen = 2;  // also: the size cannot be read
inline constexpr int kPutTooBig = 3;
inline constexpr int kPutShortRead = 4;
inline constexpr int kPutReadError = 5;
inline constexpr int kPutBadId = 6;
inline constexpr int kPutFtpFailed = 7;
inline constexpr int kPutCannotParse = 8;
inline constexpr int kPutFailed = 9;  // Cloud at Cost, SFTP or share
inline constexpr int kPutNoSuchType = 12;

// Uploads `localPath` as the remote file `name`; the backend writes it under a staging name and
// renames it into place, so a broken upload never leaves a partial file under `name`.
// `id` receives the file's ID (Cloud at Cost) or 23 "0" characters.
int PutRemoteFile(SyncContext& ctx, const std::string& localPath, const std::string& name, std::string& id);

// Connects and fetches "PasswdSettings.txt" into `settingsTemp` (read into the remote list) and
// the newest existing remote copy into `databaseTemp`; with no remote copy the local database
// is copied there. 0, kSyncKilled, or a failure code after its message.
int FetchRemoteCopies(SyncContext& ctx, const std::string& databaseTemp, const std::string& settingsTemp);

}  // namespace quorvel
