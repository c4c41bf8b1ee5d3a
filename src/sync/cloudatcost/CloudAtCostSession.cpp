// The Cloud at Cost session: choosing the site, the handle and its options, the form login,
// every request's error handling, and the logout.
#include "sync/CurlLibrary.h"

#include <cstring>
#include <string>

#include "messages/Messages.h"
#include "sync/cloudatcost/CacConnection.h"
#include "sync/cloudatcost/CloudAtCostBackend.h"

namespace quorvel {

namespace {

// Seconds allowed to set up a connection before libcurl gives up with a time-out, which CacPerform
// reports as an unreachable server.
constexpr long kConnectTimeoutSeconds = 8;
// A site that stops sending mid-answer, or redirects in a circle, would otherwise hold the sync
// for ever: under one byte a second for this long ends the transfer as a time-out.
constexpr long kStallSeconds = 30;
// Redirects followed per request; one more ends the transfer with a libcurl error that is kept as
// the session error.
constexpr long kMaxRedirects = 10;
// Far above any database or listing page; a site sending more is not answering our request.
constexpr std::size_t kResponseLimit = 64u << 20;

std::size_t CollectResponse(char* data, std::size_t size, std::size_t count, void* user) {
  auto* response = static_cast<std::string*>(user);
  const std::size_t n = size * count;
  // The test subtracts instead of adding, so it cannot overflow: with 67,108,864 bytes allowed and
  // 67,108,000 held, a 1,000-byte chunk exceeds the 864 left and gets 0. Any return other than n,
  // like the 0 after a failed allocation, aborts the transfer.
  if (n > kResponseLimit - response->size()) return 0;  // libcurl then aborts the transfer
  try {
    response->append(data, n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return n;
}

// Only text is lower-cased, so prefix must be passed in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Only the scheme, host and port of a URL location are used; the page paths are the service's.
std::string SiteOfUrl(const std::string& url) {
  if (LoadCurl() == nullptr) return {};
  CURLU* u = Curl().url();
  if (u == nullptr) return {};
  std::string site;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  if (Curl().url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      Curl().url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      Curl().url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host[0] != '\0') {
    site = std::string(scheme) + "://" + host;
    if (Curl().url_get(u, CURLUPART_PORT, &port, 0) == CURLUE_OK) site += std::string(":") + port;
  }
  Curl().free(scheme);
  Curl().free(host);
  Curl().free(port);
  Curl().url_cleanup(u);
  return site;
}

// Called once per handle, by CacLogin; later requests change only the method, URL, post fields and
// upload options.
void SetSessionOptions(CloudAtCostSession& s) {
  CacConnection& c = *s.connection;
  CURL* h = c.handle;
  CacSetOption(h, CURLOPT_ERRORBUFFER, c.errorBuffer, "CURLOPT_ERRORBUFFER");
  CacSetOption(h, CURLOPT_WRITEFUNCTION, &CollectResponse, "CURLOPT_WRITEFUNCTION");
  // Every response lands in c.response, which curl_exec clears before each request.
  CacSetOption(h, CURLOPT_WRITEDATA, static_cast<void*>(&c.response), "CURLOPT_WRITEDATA");
  CacSetOption(h, CURLOPT_AUTOREFERER, 1L, "CURLOPT_AUTOREFERER");
  CacSetOption(h, CURLOPT_FOLLOWLOCATION, 1L, "CURLOPT_FOLLOWLOCATION");
  CacSetOption(h, CURLOPT_MAXREDIRS, kMaxRedirects, "CURLOPT_MAXREDIRS");
  CacSetOption(h, CURLOPT_HTTPGET, 1L, "CURLOPT_HTTPGET");
  // The pages carry the account's password and cookies: a server that cannot prove who it is
  // gets neither. Redirects may not leave https once the site is https.
  CacSetOption(h, CURLOPT_SSL_VERIFYPEER, 1L, "CURLOPT_SSL_VERIFYPEER");
  CacSetOption(h, CURLOPT_SSL_VERIFYHOST, 2L, "CURLOPT_SSL_VERIFYHOST");
  CacSetOption(h, CURLOPT_PROTOCOLS_STR, "http,https", "CURLOPT_PROTOCOLS_STR");
  CacSetOption(h, CURLOPT_REDIR_PROTOCOLS_STR, StartsWithNoCase(s.site, "https:") ? "https" : "http,https",
               "CURLOPT_REDIR_PROTOCOLS_STR");
  CacSetOption(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds, "CURLOPT_CONNECTTIMEOUT");
  CacSetOption(h, CURLOPT_LOW_SPEED_LIMIT, 1L, "CURLOPT_LOW_SPEED_LIMIT");
  CacSetOption(h, CURLOPT_LOW_SPEED_TIME, kStallSeconds, "CURLOPT_LOW_SPEED_TIME");
  // An error page is not the file that was asked for.
  CacSetOption(h, CURLOPT_FAILONERROR, 1L, "CURLOPT_FAILONERROR");
  // An empty cookie file name turns on libcurl's in-memory cookie engine without reading a file,
  // so the login cookies go with each later request.
  CacSetOption(h, CURLOPT_COOKIEFILE, "", "CURLOPT_COOKIEFILE");
  CacSetOption(h, CURLOPT_TCP_KEEPALIVE, 1L, "CURLOPT_TCP_KEEPALIVE");
  // An empty string offers every encoding libcurl supports, and the answer is decoded before
  // CollectResponse sees it.
  CacSetOption(h, CURLOPT_ACCEPT_ENCODING, "", "CURLOPT_ACCEPT_ENCODING");
  CacSetOption(h, CURLOPT_USERAGENT, "rezovide-dev", "CURLOPT_USERAGENT");
  CacSetOption(h, CURLOPT_HTTPGET, 1L, "CURLOPT_HTTPGET");
}

}  // namespace

// Runs whenever s.connection is reset, which ends the handle together with its cookies and
// connections.
CacConnection::~CacConnection() {
  if (handle != nullptr) Curl().easy_cleanup(handle);
}

CloudAtCostSession::CloudAtCostSession() = default;
CloudAtCostSession::~CloudAtCostSession() = default;

std::string CacSiteFor(std::string_view location) {
  if (!StartsWithNoCase(location, "http://") && !StartsWithNoCase(location, "https://")) return kCloudAtCostHost;
  return SiteOfUrl(std::string(location));
}

int CacReady(CloudAtCostSession& s) {
  // A missing handle becomes kCacErrorSetup only when no failure is stored yet, so the first error
  // is the one kept.
  if (s.error == kCacOk && (s.connection == nullptr || s.connection->handle == nullptr)) s.error = kCacErrorSetup;
  return s.error;
}

int CacPerform(CloudAtCostSession& s) {
  CacConnection& c = *s.connection;
  // Cleared before each transfer, so an empty buffer means libcurl gave no detail and the text
  // from easy_strerror is shown.
  c.errorBuffer[0] = '\0';
  const CURLcode rc = Curl().easy_perform(c.handle);
  if (rc == CURLE_OK) return kCacOk;
  // The libcurl code itself becomes the session error, which is why positive values other than the
  // named ones are transfer codes.
  s.error = rc;
  if (rc == CURLE_OPERATION_TIMEDOUT) {
    ReportMessage(
        "The connection timed out while attempting to connect to your server. Either the server is down, or the "
        "server address that you specified is incorrect.%!");
  } else {
    ReportProgress("curl_easy_perform failed with error %s\n",
                   c.errorBuffer[0] != '\0' ? c.errorBuffer : Curl().easy_strerror(rc));
    ReportMessage(
        "My Vaultrix is having a problem trying to communicate with the remote Cloud-at-Cost server...\nTry again "
        "later.%!");
  }
  return s.error;
}

int curl_exec(CloudAtCostSession& s, std::string_view path) {
  if (CacReady(s) != kCacOk) return s.error;
  CacConnection& c = *s.connection;
  c.response.clear();
  const std::string url = s.site + std::string(path);
  if (Curl().setopt(c.handle, CURLOPT_URL, url.c_str()) != CURLE_OK) {
    ReportProgress("curl_easy_setopt failed in curl_exec on CURLOPT_HTTPGET\n");
    s.error = kCacErrorSetup;
    return s.error;
  }
  return CacPerform(s);
}

int CacPostForm(CloudAtCostSession& s, SecretString fields, std::string_view path) {
  if (CacReady(s) != kCacOk) return s.error;
  CacConnection& c = *s.connection;
  // Kept in the connection because libcurl reads CURLOPT_POSTFIELDS through the pointer without
  // copying, so the fields must outlive the transfer. POST stays set for later requests until
  // another step selects GET.
  c.postFields = std::move(fields);
  CacSetOption(c.handle, CURLOPT_POST, 1L, "CURLOPT_POST");
  CacSetOption(c.handle, CURLOPT_POSTFIELDS, c.postFields.c_str(), "CURLOPT_POSTFIELDS");
  return curl_exec(s, path);
}

int CacEscape(CloudAtCostSession& s, std::string_view text, SecretString& out, const char* shown) {
  if (CacReady(s) != kCacOk) return s.error;
  char* escaped = Curl().easy_escape(s.connection->handle, text.data(), static_cast<int>(text.size()));
  if (escaped == nullptr) {
    // shown is printed instead of text, so the login passes a placeholder and the password never
    // reaches the progress lines.
    ReportProgress("curl_easy_escape failed on this string:\"%s\"\n", shown);
    s.error = kCacErrorSetup;
    return s.error;
  }
  out.assign(escaped);
  // The copy that libcurl allocated is wiped before it is freed, so the escaped secret remains
  // only in out.
  SecureWipe(escaped, std::strlen(escaped));
  Curl().free(escaped);
  return kCacOk;
}

int CacConnect(CloudAtCostSession& s, std::string_view location, const SecretString& user,
               const SecretString& password, const std::atomic<bool>& jobKilled) {
  if (jobKilled.load()) {
    ReportProgress(" job killed ");
    return kCacJobKilled;
  }
  const char* why = nullptr;
  if (LoadCurl(&why) == nullptr) {
    ReportProgress("%s\n", why);
    return kCacInitFailed;
  }
  // Resets everything a previous sync left, so one session object can be reused; the handle itself
  // is created later by CacLogin.
  s.connection.reset();
  s.files.clear();
  s.error = kCacOk;
  s.user = user;
  s.password = password;
  s.site = CacSiteFor(location);
  if (s.site.empty()) {
    ReportMessage("Can't parse remote server %s\n", std::string(location).c_str());
    s.error = kCacErrorSetup;
  }
  return s.error;
}

int CacLogin(CloudAtCostSession& s) {
  if (s.error != kCacOk) return s.error;
  if (LoadCurl() == nullptr) return s.error = kCacErrorSetup;  // the connect step said why
  s.connection = std::make_unique<CacConnection>();
  s.connection->handle = Curl().easy_init();
  if (s.connection->handle == nullptr) {
    ReportProgress("curl_easy_init() failed!\n");
    ReportMessage("curl_easy_init() failed! (why? i have no idea.)");
    s.error = kCacErrorSetup;
    return s.error;
  }
  SetSessionOptions(s);
  // The first of two requests: a GET of the login page to receive the session cookies, then the
  // form post.
  int rc = curl_exec(s, "/user/login.php");
  if (rc != kCacOk) return rc;

  SecretString user;
  SecretString password;
  rc = CacEscape(s, s.user.view(), user, s.user.c_str());
  if (rc == kCacOk) rc = CacEscape(s, s.password.view(), password, "(the remote password)");
  if (rc != kCacOk) return rc;
  SecretString form("username=");
  form.append(user.view());
  form.append("&password=");
  form.append(password.view());
  form.append("&submit=");
  rc = CacPostForm(s, std::move(form), "/user/manage-check.php");
  if (rc != kCacOk) return rc;
  // The check is case-sensitive and looks for the word anywhere in the answer.
  if (s.connection->response.find("LOGOUT") == std::string::npos) {
    ReportProgress("login failed - cannot find the logout button\nPossible change in page format?\n");
    ReportMessage(
        "Login failed - likely a problem with account credential\nBut could also be a change in the Cloud-at-Cost "
        "login page format.%!");
    s.error = kCacErrorSetup;
  }
  return s.error;
}

int get_cookies(CloudAtCostSession& s, int& count) {
  count = 0;
  if (CacReady(s) != kCacOk) return s.error;
  curl_slist* cookies = nullptr;
  const CURLcode rc = Curl().easy_getinfo(s.connection->handle, CURLINFO_COOKIELIST, &cookies);
  if (rc != CURLE_OK) {
    ReportProgress("curl_easy_getinfo failed in get_cookies on CURLINFO_COOKIELIST with error %s\n",
                   Curl().easy_strerror(rc));
    // Returned but not stored in s.error, so the sync can go on without the count.
    return rc;
  }
  // The session cookie lets anyone act as the user until logout: wipe the copies.
  for (curl_slist* c = cookies; c != nullptr; c = c->next) {
    ++count;
    SecureWipe(c->data, std::strlen(c->data));
  }
  Curl().slist_free_all(cookies);
  return kCacOk;
}

int CacFetchListing(CloudAtCostSession& s, std::string_view location, const SecretString& user,
                    const SecretString& password, const std::atomic<bool>& jobKilled) {
  int rc = CacConnect(s, location, user, password, jobKilled);
  if (rc != kCacOk) return rc;
  ReportProgress("logging in ... ");
  rc = CacLogin(s);
  if (rc != kCacOk) return rc;
  int count = 0;
  // The result is ignored; on failure count stays 0 and the progress line reports no cookies.
  get_cookies(s, count);
  ReportProgress("done! %i cookies received%&", 1, count);
  return CacListFiles(s, jobKilled);
}

int CacLogout(CloudAtCostSession& s) {
  // The request is sent only on a healthy session; its own failure still sets s.error, which is
  // what gets returned, while the handle and credentials are released in every case.
  if (s.error == kCacOk && s.connection != nullptr && s.connection->handle != nullptr) {
    CacSetOption(s.connection->handle, CURLOPT_HTTPGET, 1L, "CURLOPT_HTTPGET");
    curl_exec(s, "/user/logout.php");
  }
  s.connection.reset();
  s.user.clear();
  s.password.clear();
  return s.error;
}

}  // namespace quorvel
