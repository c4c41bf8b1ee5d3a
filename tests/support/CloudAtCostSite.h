#pragma once
// The test stand-in for the Cloud at Cost file service (tests/sync/cac_site/cac_site.py), run as
// a real server on a free 127.0.0.1 port and stopped by its process id.
//
//   TempDir dir;
//   CloudAtCostSite site(dir.path() / "site");   // started; store kept in that folder
//   location = site.url();                       // "http://127.0.0.1:<port>" (https with .https)
//   ... sync with user site.user(), password site.password() ...
//   site.Files();                                // what the remote holds now
//   site.Stop();                                 // also done by the destructor
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::test {

struct CloudAtCostSiteOptions {
  std::string user = "alice";
  std::string password = "s3cret pass&word";  // needs escaping in the login form
  int pageSize = 2;                           // files per listing page
  std::string faults;                         // comma-separated fault names, see cac_site.py
  bool https = false;                         // https with a fresh self-signed certificate
};

struct SiteFile {
  std::string code;  // lower-case, 25 characters
  std::string name;
  std::string content;
};

class CloudAtCostSite {
 public:
  // Starts the site on `root` (created when missing; an existing store is served again).
  // Throws std::runtime_error when it does not come up.
  explicit CloudAtCostSite(std::filesystem::path root, CloudAtCostSiteOptions options = {});
  ~CloudAtCostSite();
  CloudAtCostSite(const CloudAtCostSite&) = delete;
  CloudAtCostSite& operator=(const CloudAtCostSite&) = delete;

  // Stops the server (SIGTERM, then SIGKILL) and reaps it; the store stays.
  void Stop();
  // Starts it again on the same store and, when it is free, the same port.
  void Start();
  // False once the server has exited (a "die-on-upload" fault ends it).
  bool Running();
  // Waits up to `ms` for the server to exit on its own; true when it has.
  bool WaitForExit(int ms);

  const std::string& url() const { return url_; }
  const std::string& user() const { return options_.user; }
  const std::string& password() const { return options_.password; }
  pid_t pid() const { return pid_; }

  // The store in upload order, and a file put there directly (returns its code).
  std::vector<SiteFile> Files() const;
  std::string Seed(const std::string& name, const std::string& content);
  // Every request so far, "METHOD path" a line.
  std::vector<std::string> Requests() const;

 private:
  void Launch(int port);
  std::filesystem::path root_;
  CloudAtCostSiteOptions options_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string url_;
};

}  // namespace quorvel::test
