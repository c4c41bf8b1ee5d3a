/*
 * Loads libcurl at run time with dlopen and resolves every function the sync backends use into a
 * CurlApi table. LoadCurl runs the load once through a function-local static, so each later call
 * returns the same table or the same failure reason. Curl() dereferences that result, so it may
 * only be called after LoadCurl has succeeded.
 */
#include "sync/CurlLibrary.h"

#include <dlfcn.h>

#include "sync/LibraryFunctions.h"

namespace quorvel {

namespace {

struct Loaded {
  CurlApi api;
  const char* why = nullptr;  // null when api is usable
};

Loaded LoadOnce() {
  Loaded result;
  void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    result.why = "libcurl.so.4 could not be loaded";
    return result;
  }
  CurlApi& a = result.api;
  // Passed to every lookup and checked only after all of them, so any one missing symbol makes the
  // whole load fail.
  bool ok = true;
  FindFunction(lib, "curl_global_init", a.global_init, ok);
  FindFunction(lib, "curl_easy_init", a.easy_init, ok);
  FindFunction(lib, "curl_easy_cleanup", a.easy_cleanup, ok);
  FindFunction(lib, "curl_easy_setopt", a.easy_setopt, ok);
  FindFunction(lib, "curl_easy_perform", a.easy_perform, ok);
  FindFunction(lib, "curl_easy_getinfo", a.easy_getinfo, ok);
  FindFunction(lib, "curl_easy_strerror", a.easy_strerror, ok);
  FindFunction(lib, "curl_easy_escape", a.easy_escape, ok);
  FindFunction(lib, "curl_free", a.free, ok);
  FindFunction(lib, "curl_slist_append", a.slist_append, ok);
  FindFunction(lib, "curl_slist_free_all", a.slist_free_all, ok);
  FindFunction(lib, "curl_mime_init", a.mime_init, ok);
  FindFunction(lib, "curl_mime_addpart", a.mime_addpart, ok);
  FindFunction(lib, "curl_mime_name", a.mime_name, ok);
  FindFunction(lib, "curl_mime_data", a.mime_data, ok);
  FindFunction(lib, "curl_mime_filename", a.mime_filename, ok);
  FindFunction(lib, "curl_mime_free", a.mime_free, ok);
  FindFunction(lib, "curl_url", a.url, ok);
  FindFunction(lib, "curl_url_cleanup", a.url_cleanup, ok);
  FindFunction(lib, "curl_url_get", a.url_get, ok);
  FindFunction(lib, "curl_url_set", a.url_set, ok);
  if (!ok) {
    result.why = "libcurl.so.4 lacks functions this program needs";
  } else if (a.global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
    result.why = "curl_global_init failed";
  }
  // The library stays loaded for the rest of the run either way: nothing it set up is undone.
  return result;
}

}  // namespace

const CurlApi* LoadCurl(const char** why) {
  // Static initialisation runs LoadOnce at most once per run, also across threads.
  static const Loaded loaded = LoadOnce();
  if (why != nullptr) *why = loaded.why;
  return loaded.why == nullptr ? &loaded.api : nullptr;
}

// Dereferences null when loading failed.
const CurlApi& Curl() { return *LoadCurl(); }

}  // namespace quorvel
