// The Cloud at Cost file operations: the paged listing, download and delete by file code, and
// the multipart upload.
#include "sync/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "messages/Messages.h"
#include "sync/cloudatcost/CacConnection.h"
#include "sync/cloudatcost/CloudAtCostBackend.h"

namespace quorvel {

namespace {

// Deleters for the unique_ptrs in CacUpload, so the form and the header list are released through
// the loaded libcurl on every return path, early failures included.
struct MimeFree {
  void operator()(curl_mime* m) const { Curl().mime_free(m); }
};
struct SlistFree {
  void operator()(curl_slist* l) const { Curl().slist_free_all(l); }
};

// Every accepted upload answer starts with these two bytes, followed by the file code; with
// kCacFileCodeLength at 25 the whole answer is 27 bytes.
constexpr std::string_view kUploadAnswerStart = "1|";
constexpr const char* kBadNames =
    "There is something wrong with the format of the data names that Cloud-at-Cost is returning.\nPossibly the "
    "format of their web page has changed\n";
constexpr const char* kBadData =
    "There is something wrong with the format of the data that Cloud-at-Cost is returning.\nPossibly the format "
    "of their web page has changed\n";
constexpr const char* kBadFileNames =
    "There is something wrong with the format of the file names that Cloud-at-Cost is returning.\nPossibly the "
    "format of their web page has changed\n";

// True when code appears among the first upTo entries, which are the rows kept from earlier pages;
// rows of the page being checked are not compared with each other.
bool Listed(const std::vector<CloudAtCostFile>& files, std::size_t upTo, const std::string& code) {
  return std::any_of(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(upTo),
                     [&](const CloudAtCostFile& f) { return f.code == code; });
}

// A site that ignores the page number hands back the same rows for ever; a page that lists
// nothing new ends the listing (and its repeated rows are dropped).
bool PageRepeats(std::vector<CloudAtCostFile>& files, std::size_t before) {
  // Example: before is 40 and the page added codes a and b; if both are already among the first
  // 40, the list is cut back to 40 and true ends the listing; one new code returns false and keeps
  // every row of the page, repeats included.
  for (std::size_t i = before; i < files.size(); ++i) {
    if (!Listed(files, before, files[i].code)) return false;
  }
  files.resize(before);
  return true;
}

// The file code goes into the remote list as one line of text.
bool IsPlainCode(std::string_view code) {
  // isgraph rejects spaces and control characters, so a code holding a newline or blank cannot
  // split or pad its line.
  return std::all_of(code.begin(), code.end(), [](char ch) { return std::isgraph(static_cast<unsigned char>(ch)); });
}

// Shared exit for the form-building steps: one progress line, the user message when given, and
// kCacErrorSetup stored so every later step of the session returns it without a request.
int UploadFailed(CloudAtCostSession& s, const char* progress, const char* message) {
  ReportProgress(progress);
  if (message != nullptr) ReportMessage(message);
  s.error = kCacErrorSetup;
  return s.error;
}

}  // namespace

int CacListPage(CloudAtCostSession& s, int page) {
  if (CacReady(s) != kCacOk) return s.error;
  // The form last posted (the login) goes with the request, as the site expects.
  CacSetOption(s.connection->handle, CURLOPT_POST, 1L, "CURLOPT_POST");
  // The page number goes into the query string, so page 3 asks for /user/uploaded_files.php?p=3.
  return curl_exec(s, "/user/uploaded_files.php?p=" + std::to_string(page));
}

int CacListFiles(CloudAtCostSession& s, const std::atomic<bool>& jobKilled) {
  ReportProgress("looking for files ... ");
  int rc = CacListPage(s, 1);
  if (rc != kCacOk) return rc;
  ReportProgress("found!%&", 1);
  // Cleared only after page 1 arrived; a first page without a file table parses as 0 rows, the
  // loop never runs and the empty listing counts as success.
  s.files.clear();
  int rows = CacParsePage(s.connection->response, s.files);
  // Stops on the first page that adds no rows, on a repeated page, on a failed request, or when
  // JobKilled is set before the next request; the flag is not checked before page 1.
  for (int page = 2; rows > 0; ++page) {
    if (jobKilled.load()) {
      ReportProgress(" job killed ");
      return kCacJobKilled;
    }
    rc = CacListPage(s, page);
    if (rc != kCacOk) return rc;
    const std::size_t before = s.files.size();
    rows = CacParsePage(s.connection->response, s.files);
    if (rows > 0 && PageRepeats(s.files, before)) break;
  }
  return kCacOk;
}

int CacFindFile(const CloudAtCostSession& s, std::string_view name) {
  for (std::size_t i = 0; i < s.files.size(); ++i) {
    // Exact, case-sensitive match; with duplicate names the first in page order wins, and i + 1
    // makes the first file 1.
    if (s.files[i].name == name) return static_cast<int>(i) + 1;
  }
  return -1;
}

int CacDownloadToFile(CloudAtCostSession& s, std::string_view name, std::string_view code,
                      const std::string& localPath) {
  if (CacReady(s) != kCacOk) return s.error;
  // The handle may still be in POST mode from the login or a delete; this turns the download back
  // into a GET.
  CacSetOption(s.connection->handle, CURLOPT_HTTPGET, 1L, "CURLOPT_HTTPGET");
  SecretString escaped;
  // The code is URL-escaped before it joins the query; if escaping fails, the unescaped code is
  // what the progress line shows.
  int rc = CacEscape(s, code, escaped, std::string(code).c_str());
  if (rc == kCacOk) rc = curl_exec(s, "/user/download.php?filecode=" + std::string(escaped.view()));
  if (rc != kCacOk) return rc;
  const std::string& text = s.connection->response;
  // The whole response is written at once after the transfer; "w" truncates an existing file, and
  // a failed open, short write or failed close gives kCacErrorLocalFile while s.error stays
  // unchanged.
  std::FILE* out = std::fopen(localPath.c_str(), "w");
  if (out == nullptr) return kCacErrorLocalFile;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0 || !written) return kCacErrorLocalFile;
  ReportProgress("%s downloaded\n", std::string(name).c_str());
  return kCacOk;
}

int CacDeleteByCode(CloudAtCostSession& s, std::string_view code) {
  const std::string shown(code);
  // Shown before the ready check, so the line appears even when an earlier failure stops the
  // delete.
  ReportProgress("deleting file. ID = %s", shown.c_str());
  if (CacReady(s) != kCacOk) return s.error;
  SecretString escaped;
  int rc = CacEscape(s, code, escaped, shown.c_str());
  if (rc != kCacOk) return rc;
  SecretString form("act=1&filecode=");
  form.append(escaped.view());
  rc = CacPostForm(s, std::move(form), "/user/uploaded_files.php");
  if (rc != kCacOk) return rc;
  // The answer must be exactly the single byte "y"; anything else marks the session failed.
  if (s.connection->response != "y") {
    ReportProgress("failed to delete upload! got invalid response from delete api.");
    ReportMessage(
        "Something went wrong while attempting to delete old data on the remote server.\nPossibly the file was "
        "deleted by someone else and the Vaultrix index is now incorrect.\n Try re-syncing - the problem may fix "
        "itself\n");
    s.error = kCacErrorDelete;
  }
  return s.error;
}

int CacUpload(CloudAtCostSession& s, std::string_view data, std::string_view name, std::string& code) {
  // Cleared first so that any failure leaves code empty.
  code.clear();
  if (CacReady(s) != kCacOk) return s.error;
  CURL* h = s.connection->handle;
  std::unique_ptr<curl_slist, SlistFree> headers(Curl().slist_append(nullptr, "X-Requested-With: XMLHttpRequest"));
  std::unique_ptr<curl_mime, MimeFree> form(Curl().mime_init(h));
  if (!form) return UploadFailed(s, "curl_mime_init() failed!", nullptr);
  // The three extra form fields are sent empty, ahead of the file part.
  for (const char* field : {"days", "downloads", "password"}) {
    curl_mimepart* part = Curl().mime_addpart(form.get());
    if (part == nullptr) return UploadFailed(s, "curl_mime_addpart() failed!", nullptr);
    if (Curl().mime_name(part, field) != CURLE_OK) {
      return UploadFailed(s, "ecurl_mime_name() failed!",
                          kBadNames);
    }
    if (Curl().mime_data(part, "", 0) != CURLE_OK) {
      return UploadFailed(s, "ecurl_mime_data() failed!",
                          kBadData);
    }
  }
  curl_mimepart* file = Curl().mime_addpart(form.get());
  if (file == nullptr) return UploadFailed(s, "curl_mime_addpart() failed!", nullptr);
  if (Curl().mime_name(file, "file") != CURLE_OK) {
    return UploadFailed(s, "ecurl_mime_name() failed!",
                        kBadNames);
  }
  if (Curl().mime_data(file, data.data(), data.size()) != CURLE_OK) {
    return UploadFailed(s, "ecurl_mime_data() failed!",
                        kBadData);
  }
  if (Curl().mime_filename(file, std::string(name).c_str()) != CURLE_OK) {
    return UploadFailed(s, "curl_mime_filename() failed!",
                        kBadFileNames);
  }

  CacSetOption(h, CURLOPT_MIMEPOST, form.get(), "CURLOPT_MIMEPOST");
  CacSetOption(h, CURLOPT_HTTPHEADER, headers.get(), "CURLOPT_HTTPHEADER");
  const int rc = curl_exec(s, "/upload.php");
  // The handle outlives form and headers, which free their lists when this function returns;
  // clearing both options keeps later requests on this handle, such as the logout, from using the
  // freed lists.
  CacSetOption(h, CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr), "CURLOPT_MIMEPOST");
  CacSetOption(h, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr), "CURLOPT_HTTPHEADER");
  if (rc != kCacOk) return rc;

  const std::string& answer = s.connection->response;
  // The length is checked before the prefix, so the substr below always has 25 characters to take.
  if (answer.size() != kUploadAnswerStart.size() + kCacFileCodeLength) {
    ReportProgress("upload response length was not 27 bytes long! something went wrong\n");
    ReportMessage(
        "Something went wrong while attempting to upload to the remote server.\nTry re-syncing - if that doesn't "
        "work, try logging to Cloud-at-Cost directly and verify that you can upload files.\n");
    s.error = kCacErrorUpload;
    return s.error;
  }
  const std::string_view answerCode = std::string_view(answer).substr(kUploadAnswerStart.size());
  if (answer.compare(0, kUploadAnswerStart.size(), kUploadAnswerStart) != 0 || !IsPlainCode(answerCode)) {
    ReportProgress("Invalid upload response! something went wrong\n");
    ReportMessage(
        "Something went wrong while attempting to upload to the remote server.\nIt appears that the Cload-at-Cost "
        "web page has changed its format\nTry logging to Cloud-at-Cost directly and verify that you can save "
        "files.\n");
    s.error = kCacErrorUpload;
    return s.error;
  }
  // Stored as the site sent it; unlike listing codes, it is not lower-cased here.
  code.assign(answerCode);
  return kCacOk;
}

}  // namespace quorvel
