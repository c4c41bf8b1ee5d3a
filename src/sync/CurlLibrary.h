#pragma once
// libcurl for the FTP and Cloud at Cost backends, loaded the first time a sync needs it. Linked
// in, the library and the dozens behind it (TLS, Kerberos, LDAP, HTTP/2 ...) cost every start of
// the program a few milliseconds, brief look-ups included, and put code that a run without sync
// never calls into a process that holds secrets.
#include <curl/curl.h>

#include <cstddef>
#include <type_traits>

namespace quorvel {

// The functions of libcurl the backends call, named without their "curl_" prefix.
struct CurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;  // through setopt below
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_escape) easy_escape = nullptr;
  decltype(&curl_free) free = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_mime_init) mime_init = nullptr;
  decltype(&curl_mime_addpart) mime_addpart = nullptr;
  decltype(&curl_mime_name) mime_name = nullptr;
  decltype(&curl_mime_data) mime_data = nullptr;
  decltype(&curl_mime_filename) mime_filename = nullptr;
  decltype(&curl_mime_free) mime_free = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
  decltype(&curl_url_get) url_get = nullptr;
  decltype(&curl_url_set) url_set = nullptr;

  // An option takes a long, a curl_off_t or a pointer (data or callback), passed through "...":
  // the header's compile-time check of easy_setopt sees only the function's name, not a pointer
  // to it, so the types are checked here instead.
  template <class T>
  CURLcode setopt(CURL* handle, CURLoption option, T value) const {
    static_assert(std::is_same_v<T, long> || std::is_same_v<T, curl_off_t> || std::is_pointer_v<T> ||
                      std::is_same_v<T, std::nullptr_t>,
                  "libcurl options take a long, a curl_off_t or a pointer");
    return easy_setopt(handle, option, value);
  }
};

// The library, loaded and globally initialised once per run; null when it cannot be loaded or
// started, with the reason in `why` (a static text).
const CurlApi* LoadCurl(const char** why = nullptr);

// The loaded library: only where LoadCurl() has succeeded before.
const CurlApi& Curl();

}  // namespace quorvel
