/*
 * Builds the settings and helpers that every FTP transfer shares: the file URL from the folder
 * location, a write sink that creates the local file only when the first bytes arrive, a progress
 * callback that aborts on JobKilled, and the mapping of a libcurl result to 0, 1 or 999 with its
 * progress lines. SetFtpOptions wires the sink, the error buffer and the kill flag into the
 * handle. ReportFtpResult reads that same error buffer after the transfer.
 */
#include "sync/ftp/FtpHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "messages/Messages.h"
#include "platform/SecureMemory.h"

namespace quorvel {

namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60;

size_t SinkWrite(char* data, size_t size, size_t count, void* userdata) {
  FtpSink* sink = static_cast<FtpSink*>(userdata);
  size_t bytes = size * count;
  // A sink without a path accepts and discards every byte.
  if (sink->localPath == nullptr) return bytes;
  if (sink->file == nullptr) {
    int fd = ::open(sink->localPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Returning fewer bytes than were offered makes libcurl abort the transfer with a write error.
    if (fd < 0) return 0;
    sink->file = fdopen(fd, "wb");
    if (sink->file == nullptr) {
      ::close(fd);
      return 0;
    }
  }
  return std::fwrite(data, 1, bytes, sink->file);
}

int StopWhenKilled(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(clientp)->load() ? 1 : 0;
}

}  // namespace

std::string FtpFileUrl(std::string_view location, std::string_view name) {
  std::string url(location);
  if (url.empty() || url.back() != '/') url += '/';
  url += name;
  return url;
}

void SetFtpOptions(FtpHandle& handle, const std::string& url, const FtpAccount& account, FtpSink* sink,
                   const std::atomic<bool>& jobKilled) {
  CURL* curl = handle.get();
  std::string user(account.user);
  Curl().setopt(curl, CURLOPT_URL, url.c_str());
  // Only FTP: a location such as "file:///..." must not turn the sync into something else.
  Curl().setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  // Name and password apart, so a ":" in the name cannot shift the split between them.
  Curl().setopt(curl, CURLOPT_USERNAME, user.c_str());
  SecretString password(account.password);
  Curl().setopt(curl, CURLOPT_PASSWORD, password.c_str());
  if (sink != nullptr) {
    Curl().setopt(curl, CURLOPT_WRITEFUNCTION, SinkWrite);
    Curl().setopt(curl, CURLOPT_WRITEDATA, sink);
  }
  Curl().setopt(curl, CURLOPT_TRANSFERTEXT, 1L);
  Curl().setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  Curl().setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
  Curl().setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  handle.error()[0] = '\0';
  Curl().setopt(curl, CURLOPT_ERRORBUFFER, handle.error());
  Curl().setopt(curl, CURLOPT_NOSIGNAL, 1L);
  Curl().setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  Curl().setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  Curl().setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  // Progress must be on for libcurl to call StopWhenKilled during the transfer; a nonzero return
  // there ends it with CURLE_ABORTED_BY_CALLBACK.
  Curl().setopt(curl, CURLOPT_NOPROGRESS, 0L);
  Curl().setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenKilled);
  Curl().setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&jobKilled));
}

bool FtpClientReady() {
  const char* why = nullptr;
  if (LoadCurl(&why) != nullptr) return true;
  ReportProgress("%s\n", why);
  return false;
}

bool FtpJobKilled(const std::atomic<bool>& jobKilled) {
  if (!jobKilled.load()) return false;
  ReportProgress(" job killed ");
  return true;
}

int ReportFtpResult(CURLcode code, FtpHandle& handle, const std::string& name, const char* header,
                    const std::atomic<bool>& jobKilled) {
  if (code == CURLE_OK) return kFtpOk;
  // An abort counts as a kill only when the flag is still set; every other failure maps to 1.
  if (code == CURLE_ABORTED_BY_CALLBACK && jobKilled.load()) {
    ReportProgress(" job killed ");
    return kFtpJobKilled;
  }
  if (code == CURLE_REMOTE_FILE_NOT_FOUND) {
    ReportProgress("file %s not found \n", name.c_str());
    return 1;
  }
  ReportProgress(header, static_cast<int>(code));
  const char* text = handle.error();
  if (text[0] != '\0') {
    std::size_t len = std::strlen(text);
    // A newline is added only when the message lacks one.
    ReportProgress("%s%s", text, text[len - 1] == '\n' ? "" : "\n");
  } else {
    ReportProgress("%s\n", Curl().easy_strerror(code));
  }
  return 1;
}

}  // namespace quorvel
