#pragma once
// Inside the Cloud at Cost backend: the transfer handle and the helpers its requests share.
#include "sync/CurlLibrary.h"

#include <string>
#include <string_view>

#include "messages/Messages.h"
#include "platform/SecureMemory.h"
#include "sync/cloudatcost/CloudAtCostBackend.h"

namespace quorvel {

struct CacConnection {
  CacConnection() = default;
  ~CacConnection();
  CacConnection(const CacConnection&) = delete;
  CacConnection& operator=(const CacConnection&) = delete;

  CURL* handle = nullptr;
  std::string response;  // text of the last answer, always whole
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // The form last posted. libcurl reads it in place on every later POST (the listing re-sends
  // the login form), so it lives as long as the handle, and it carries the password.
  SecretString postFields;
};

// The session's error state; a session that was never logged in (or is logged out) has no
// handle to use, which is a set-up failure. Every operation starts here.
int CacReady(CloudAtCostSession& s);
// Runs one request on the handle; a failure becomes the session's error state and is reported.
int CacPerform(CloudAtCostSession& s);
// Empties the response, requests site + path with the method already set. 0 or the error state.
int curl_exec(CloudAtCostSession& s, std::string_view path);
// Posts `fields` (a url-encoded form) to path. 0 or the error state.
int CacPostForm(CloudAtCostSession& s, SecretString fields, std::string_view path);
// URL-escapes text into out; on failure reports `shown` (never a password) and sets
// kCacErrorSetup. 0 or the error state.
int CacEscape(CloudAtCostSession& s, std::string_view text, SecretString& out, const char* shown);
// Sets an option on the handle; a refusal is reported with the option's name and the run goes on.
template <class T>
bool CacSetOption(CURL* handle, CURLoption option, T value, const char* name) {
  if (Curl().setopt(handle, option, value) == CURLE_OK) return true;
  ReportProgress("curl_easy_setopt failed on %s\n", name);
  return false;
}

}  // namespace quorvel
