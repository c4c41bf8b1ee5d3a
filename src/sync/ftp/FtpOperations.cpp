// The FTP operations of a sync: one handle and one transfer each.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "messages/Messages.h"
#include "sync/ftp/FtpHandle.h"

namespace quorvel {

namespace {

// Every upload writes its bytes under this remote name first, whatever the real name is.
constexpr const char* kStagingName = "while-uploading.txt";

// A list of FTP commands for CURLOPT_POSTQUOTE, freed with the object.
class CommandList {
 public:
  CommandList() = default;
  ~CommandList() { Curl().slist_free_all(list_); }
  CommandList(const CommandList&) = delete;
  CommandList& operator=(const CommandList&) = delete;
  // slist_append returns the new head, which replaces list_; the list is freed only in the
  // destructor, so it must outlive any transfer that was given it.
  void Add(const std::string& command) { list_ = Curl().slist_append(list_, command.c_str()); }
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// libcurl's read callback for uploads: the FILE* is the CURLOPT_READDATA pointer, and a return of
// 0 at end of file ends the upload.
size_t ReadLocalFile(char* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}

}  // namespace

// Makes no connection: kFtpJobKilled when the flag is set, 1 when libcurl cannot be loaded, else
// kFtpOk.
int StartFtpFetch(const std::atomic<bool>& jobKilled) {
  if (FtpJobKilled(jobKilled)) return kFtpJobKilled;
  return FtpClientReady() ? kFtpOk : 1;
}

// 1 when the file could be retrieved, -1 when it is missing, the transfer failed or libcurl is
// unavailable, kFtpJobKilled when stopped. Existence is tested by a full retrieval into a sink
// without a path, so the bytes are dropped.
int FtpFileExists(const FtpAccount& account, std::string_view name, const std::atomic<bool>& jobKilled) {
  if (FtpJobKilled(jobKilled)) return kFtpJobKilled;
  if (!FtpClientReady()) return -1;
  FtpHandle handle;
  const std::string fileName(name);
  FtpSink discard;
  SetFtpOptions(handle, FtpFileUrl(account.location, name), account, &discard, jobKilled);
  // The first check of a sync creates the remote folder when it is missing.
  Curl().setopt(handle.get(), CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  int rc = ReportFtpResult(Curl().easy_perform(handle.get()), handle, fileName, "\nlibcurl error: %d ", jobKilled);
  if (rc == kFtpJobKilled) return rc;
  if (rc != kFtpOk) return -1;
  ReportProgress("file %s exists...\n", fileName.c_str());
  return 1;
}

int FtpDownload(const FtpAccount& account, std::string_view name, const char* localPath,
                const std::atomic<bool>& jobKilled) {
  if (FtpJobKilled(jobKilled)) return kFtpJobKilled;
  if (!FtpClientReady()) return 1;
  FtpHandle handle;
  const std::string fileName(name);
  FtpSink sink;
  sink.localPath = localPath;
  SetFtpOptions(handle, FtpFileUrl(account.location, name), account, &sink, jobKilled);
  CURLcode code = Curl().easy_perform(handle.get());
  // Stays true when no chunk arrived, since no file was opened then; a failed fclose turns a
  // transfer libcurl thought good into CURLE_WRITE_ERROR, so a file that may not be fully written
  // is reported as failed.
  bool closed = true;
  if (sink.file != nullptr) closed = std::fclose(sink.file) == 0;
  if (code == CURLE_OK && !closed) code = CURLE_WRITE_ERROR;
  int rc = ReportFtpResult(code, handle, fileName, "\nlibcurl: error %d ", jobKilled);
  if (rc != kFtpOk) return rc;
  if (sink.file == nullptr) {
    // An empty remote file sends no data: the local file is made empty all the same.
    std::FILE* empty = std::fopen(localPath, "wb");
    if (empty == nullptr || std::fclose(empty) != 0) return 1;
  }
  ReportProgress("%s downloaded...\n", fileName.c_str());
  return kFtpOk;
}

int FtpUpload(const FtpAccount& account, const char* localPath, std::string_view name,
              const std::atomic<bool>& jobKilled) {
  if (FtpJobKilled(jobKilled)) return kFtpJobKilled;
  if (!FtpClientReady()) return 1;
  struct stat info {};
  std::FILE* local = nullptr;
  // stat gives the size sent ahead as CURLOPT_INFILESIZE_LARGE; fopen runs only when stat
  // succeeded, so errno names whichever call failed.
  if (::stat(localPath, &info) != 0 || (local = std::fopen(localPath, "rb")) == nullptr) {
    ReportProgress("Couldn't open '%s': %s\n", localPath, std::strerror(errno));
    return 1;
  }
  ReportProgress("Local file size: %lld bytes.\n", static_cast<long long>(info.st_size));
  const std::string fileName(name);
  // The bytes land under the staging name; the rename runs only after the whole file arrived,
  // so a broken transfer never replaces or creates a copy under its real name.
  CommandList rename;
  rename.Add(std::string("RNFR ") + kStagingName);
  rename.Add("RNTO " + fileName);
  // Declared after the command list, so it is destroyed first, while the list it points to through
  // CURLOPT_POSTQUOTE still exists.
  FtpHandle handle;
  // The URL names the staging file, not the real one; there is no sink because nothing is
  // received.
  SetFtpOptions(handle, FtpFileUrl(account.location, kStagingName), account, nullptr, jobKilled);
  CURL* curl = handle.get();
  Curl().setopt(curl, CURLOPT_READFUNCTION, ReadLocalFile);
  Curl().setopt(curl, CURLOPT_UPLOAD, 1L);
  Curl().setopt(curl, CURLOPT_POSTQUOTE, rename.get());
  Curl().setopt(curl, CURLOPT_READDATA, local);
  Curl().setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
  CURLcode code = Curl().easy_perform(curl);
  std::fclose(local);
  // The extra failure line is left out for a missing remote file and for a kill, which
  // ReportFtpResult reports in its own words.
  if (code != CURLE_OK && code != CURLE_REMOTE_FILE_NOT_FOUND &&
      !(code == CURLE_ABORTED_BY_CALLBACK && jobKilled.load())) {
    ReportProgress("upload of file %s failed!... \n", fileName.c_str());
  }
  int rc = ReportFtpResult(code, handle, fileName, "\nlibcurl error: %d ", jobKilled);
  if (rc != kFtpOk) return rc;
  ReportProgress("%s upload is good! ... \n", fileName.c_str());
  return kFtpOk;
}

int FtpDelete(const FtpAccount& account, std::string_view name, const std::atomic<bool>& jobKilled) {
  if (FtpJobKilled(jobKilled)) return kFtpJobKilled;
  if (!FtpClientReady()) return 1;
  const std::string fileName(name);
  CommandList dele;
  // DELE runs after the request as a post-quote command; CURLOPT_NOBODY keeps the request itself
  // from transferring the file.
  dele.Add("DELE " + fileName);
  // Declared after dele, so it is destroyed before the list it was given.
  FtpHandle handle;
  FtpSink discard;  // the header lines are not for the console
  SetFtpOptions(handle, FtpFileUrl(account.location, name), account, &discard, jobKilled);
  CURL* curl = handle.get();
  Curl().setopt(curl, CURLOPT_HEADER, 1L);
  Curl().setopt(curl, CURLOPT_NOBODY, 1L);
  Curl().setopt(curl, CURLOPT_POSTQUOTE, dele.get());
  int rc = ReportFtpResult(Curl().easy_perform(curl), handle, fileName, "\nlibcurl: (%d) ", jobKilled);
  if (rc != kFtpOk) return rc;
  ReportProgress("%s deleted...\n", fileName.c_str());
  return kFtpOk;
}

}  // namespace quorvel
