#pragma once
// Remote type 1: the copies are uploaded files of an account on the Cloud at Cost file service,
// driven through its web pages (form login with cookies, paged HTML file lists, download and
// delete by file code, multipart upload). One CloudAtCostSession serves one sync, from
// CacFetchListing to CacLogout; the file list it holds stays valid for the whole sync.
//
// The pages are on kCloudAtCostHost; a remote location that is an http or https URL gives the
// scheme, host and port instead (self-hosted copies, tests). https peers are always verified.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SecureMemory.h"

namespace quorvel {

// Results of every function below. Once a step fails, every later step of the session returns
// the same code without talking to the site.
inline constexpr int kCacOk = 0;              // done
inline constexpr int kCacInitFailed = 2;      // libcurl could not be loaded or initialised
inline constexpr int kCacJobKilled = 999;     // the user stopped the sync (" job killed ")
inline constexpr int kCacErrorSetup = -9999;  // login, escaping or handle set-up failed
inline constexpr int kCacErrorDelete = -9998; // the site refused a delete
inline constexpr int kCacErrorUpload = -9997; // the site's upload answer was not a file code
inline constexpr int kCacErrorLocalFile = -1; // a downloaded copy could not be written locally
// any other positive value: the libcurl code of the transfer that failed

inline constexpr const char* kCloudAtCostHost = "https://download.cloudatcost.com";
// What the remote settings put into the location for type 1 (it names the service's site).
inline constexpr const char* kCloudAtCostMembersPage = "https://download.cloudatcost.com/user/manage-check.php";
inline constexpr std::size_t kCacFileCodeLength = 25;

struct CloudAtCostFile {
  std::string name;  // as the page shows it
  std::string code;  // lower-cased
};

struct CacConnection;  // the transfer handle, its cookies and the last response

struct CloudAtCostSession {
  CloudAtCostSession();
  ~CloudAtCostSession();
  CloudAtCostSession(const CloudAtCostSession&) = delete;
  CloudAtCostSession& operator=(const CloudAtCostSession&) = delete;

  std::string site;  // scheme://host[:port] every page path is appended to
  SecretString user;
  SecretString password;
  int error = kCacOk;  // the first failure; kept until the next CacConnect
  std::vector<CloudAtCostFile> files;  // the listing, in page order
  std::unique_ptr<CacConnection> connection;
};

// The site for a location: its scheme://host[:port] when it is an http/https URL, else
// kCloudAtCostHost.
std::string CacSiteFor(std::string_view location);

// Copies the credentials and picks the site; no network traffic. jobKilled is the run's JobKilled
// flag (lock-free: a signal handler may set it). 0, 2, 999.
int CacConnect(CloudAtCostSession& s, std::string_view location, const SecretString& user,
               const SecretString& password, const std::atomic<bool>& jobKilled);
// Login page (session cookies), then the login form; the answer must show the logout button.
int CacLogin(CloudAtCostSession& s);
// Number of cookies the handle holds, in count. 0, the error state, or the libcurl code when the
// list cannot be read (not kept as the error state: the cookies are only counted).
int get_cookies(CloudAtCostSession& s, int& count);
// Fetches listing page n (1-based) into the last response. 0 or the error state.
int CacListPage(CloudAtCostSession& s, int page);
// Reads every listing page from 1 until one adds no rows into s.files (cleared first); checks
// JobKilled between pages. 0, 999 or the error state.
int CacListFiles(CloudAtCostSession& s, const std::atomic<bool>& jobKilled);
// The Cloud at Cost part of FetchRemoteCopies: JobKilled check, connect, login with its progress
// lines, cookies, the full listing. 0, 2, 999 or the error state.
int CacFetchListing(CloudAtCostSession& s, std::string_view location, const SecretString& user,
                    const SecretString& password, const std::atomic<bool>& jobKilled);
// RemoteFileExists for type 1: the 1-based index of name in s.files, -1 when absent.
int CacFindFile(const CloudAtCostSession& s, std::string_view name);
// Downloads file `code` and writes it to localPath; progress "<name> downloaded".
// 0, kCacErrorLocalFile or the error state.
int CacDownloadToFile(CloudAtCostSession& s, std::string_view name, std::string_view code,
                      const std::string& localPath);
// DeleteRemoteFile for type 1. 0, kCacErrorDelete or the error state.
int CacDeleteByCode(CloudAtCostSession& s, std::string_view code);
// Uploads data as file `name`; code receives the site's file code (kCacFileCodeLength
// characters). 0, kCacErrorUpload or the error state.
int CacUpload(CloudAtCostSession& s, std::string_view data, std::string_view name, std::string& code);
// Logs out and releases the handle and the credentials (also after a failure, without the
// request then). Returns the error state.
int CacLogout(CloudAtCostSession& s);

// One listing page: appends {name, code} for each row of the file table; returns rows added.
int CacParsePage(std::string_view page, std::vector<CloudAtCostFile>& list);

}  // namespace quorvel
