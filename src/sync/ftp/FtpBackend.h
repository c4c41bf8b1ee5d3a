#pragma once
// Remote type 2 ("Yahoo Small Biz"): the copies live in a folder of an FTP account, reached with
// libcurl. The location is the folder's URL (ftp://host[:port]/folder); every operation opens its
// own handle, performs one transfer (TLS tried, plain FTP when the server has none, ASCII mode)
// and cleans up, so there is no session and no logout. All results are reported as progress
// lines. A JobKilled flag set during a transfer aborts it with result kFtpJobKilled.
#include <atomic>
#include <string_view>

namespace quorvel {

inline constexpr int kFtpOk = 0;
inline constexpr int kFtpJobKilled = 999;

// What every transfer needs from the remote settings; the strings are borrowed for the call.
struct FtpAccount {
  std::string_view location;  // folder URL, without a trailing "/"
  std::string_view user;
  std::string_view password;
};

// The start of the fetch for type 2: JobKilled check and the one-time libcurl set-up.
// 0; 1 when libcurl cannot be loaded (said as a progress line); 999 killed. The driver then runs
// the common fetch with FtpFileExists / FtpDownload.
int StartFtpFetch(const std::atomic<bool>& jobKilled);

// RemoteFileExists for type 2 (the file is transferred and discarded).
//   1 exists; -1 not found or any error; 999 killed.
int FtpFileExists(const FtpAccount& account, std::string_view name, const std::atomic<bool>& jobKilled);

// GetRemoteFile for type 2: location + "/" + name to a local file.
//   0 done; 1 failure (the local file, when created, is incomplete); 999 killed.
int FtpDownload(const FtpAccount& account, std::string_view name, const char* localPath,
                const std::atomic<bool>& jobKilled);

// PutRemoteFile for type 2: stored as "while-uploading.txt", renamed (RNFR/RNTO) to name only
// after the whole file arrived. 0 done; 1 failure; 999 killed.
int FtpUpload(const FtpAccount& account, const char* localPath, std::string_view name,
              const std::atomic<bool>& jobKilled);

// DeleteRemoteFile for type 2 (DELE name). 0 done; 1 failure; 999 killed.
int FtpDelete(const FtpAccount& account, std::string_view name, const std::atomic<bool>& jobKilled);

}  // namespace quorvel
