#pragma once
// What every FTP transfer shares: the easy handle, the options set on each, the download sink
// and the report of a finished transfer. Internal to the FTP backend.
#include "sync/CurlLibrary.h"

#include <cstdio>
#include <string>

#include "sync/ftp/FtpBackend.h"

namespace quorvel {

// Owns one easy handle and the error buffer it writes to.
class FtpHandle {
 public:
  FtpHandle() : curl_(Curl().easy_init()) { error_[0] = '\0'; }
  ~FtpHandle() {
    if (curl_ != nullptr) Curl().easy_cleanup(curl_);
  }
  FtpHandle(const FtpHandle&) = delete;
  FtpHandle& operator=(const FtpHandle&) = delete;
  CURL* get() const { return curl_; }
  char* error() { return error_; }

 private:
  CURL* curl_;
  char error_[CURL_ERROR_SIZE];
};

// Receives a download. With a local path the file is opened (created, mode 0600) at the first
// chunk; without one the data is swallowed.
struct FtpSink {
  const char* localPath = nullptr;
  std::FILE* file = nullptr;
};

// location + "/" + name (a "/" ending the location is not doubled).
std::string FtpFileUrl(std::string_view location, std::string_view name);

// The options every handle gets: URL, credentials, the sink (when receiving), ASCII mode, TLS
// when the server has it, the error buffer, and the JobKilled poll and stall limits that keep a
// dead server from hanging the sync.
void SetFtpOptions(FtpHandle& handle, const std::string& url, const FtpAccount& account, FtpSink* sink,
                   const std::atomic<bool>& jobKilled);

// Reports the outcome of a transfer as progress lines: "file %s not found \n" for a missing file,
// else `header` with the code and the error text. 0 for success, 999 when JobKilled stopped it,
// 1 for any failure.
int ReportFtpResult(CURLcode code, FtpHandle& handle, const std::string& name, const char* header,
                    const std::atomic<bool>& jobKilled);

// Loads libcurl the first time; when it cannot be had, says why as a progress line and returns
// false. Every operation asks before it makes a handle or a command list.
bool FtpClientReady();

// Prints " job killed " and returns true when the flag is set.
bool FtpJobKilled(const std::atomic<bool>& jobKilled);

}  // namespace quorvel
