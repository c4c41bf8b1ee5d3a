#pragma once
// The system account that the SSH and FTP test servers log in ("quorvel-sync", home "/", password
// TestAccount::kPassword). sshd and vsftpd only log in real users, so the tests (which run as
// root) create it on first use and the last test process that used it removes it again. All test
// processes share it through a lock file, so tests running in parallel never see it half made
// or removed under them.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace quorvel::test {

class TestAccount {
 public:
  static constexpr const char* kName = "quorvel-sync";
  static constexpr const char* kPassword = "Sync-Test-Pw-1";

  TestAccount();   // creates the account when missing and sets its password; see ok()
  ~TestAccount();  // removes it unless another test process still holds it
  TestAccount(const TestAccount&) = delete;
  TestAccount& operator=(const TestAccount&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  uid_t uid() const { return uid_; }
  gid_t gid() const { return gid_; }

 private:
  int lockFd_ = -1;
  bool ok_ = false;
  std::string error_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

// Hands a file or a folder with everything in it to the test account, as if the server had
// written it. False when the account does not exist or a chown fails.
bool GiveToTestAccount(const std::filesystem::path& path);

}  // namespace quorvel::test
