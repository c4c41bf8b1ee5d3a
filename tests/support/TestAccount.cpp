/*
 * Creates the shared test account while holding an exclusive flock on a lock file in /tmp, then
 * drops to a shared lock kept until destruction. The destructor removes the account only when it
 * can get the exclusive lock at once, that is, when no other process still holds the file.
 */
#include "support/TestAccount.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/ServerProcess.h"

namespace quorvel::test {

namespace {

constexpr const char* kLockPath = "/tmp/quorvel-sync-account.lock";

bool LookUp(uid_t& uid, gid_t& gid) {
  const passwd* pw = getpwnam(TestAccount::kName);
  if (pw == nullptr) return false;
  uid = pw->pw_uid;
  gid = pw->pw_gid;
  return true;
}

}  // namespace

TestAccount::TestAccount() {
  // O_CLOEXEC keeps the lock descriptor out of the commands and servers started later, so they
  // cannot keep the account locked.
  lockFd_ = open(kLockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) {
    error_ = "cannot open " + std::string(kLockPath);
    return;
  }
  const std::string name = TestAccount::kName;
  // Turning the exclusive lock into a shared one is not atomic: a finishing process may remove
  // the account in between, so the check after it may send us round again.
  for (int attempt = 0; attempt < 5 && !ok_; ++attempt) {
    if (flock(lockFd_, LOCK_EX) != 0) {
      error_ = "cannot lock " + std::string(kLockPath);
      return;
    }
    if (!LookUp(uid_, gid_) &&
        !RunShell("useradd --system --no-create-home --home-dir / --shell /bin/sh " + name)) {
      error_ = "useradd " + name + " failed";
      return;
    }
    // The password is set on each pass, also for an account that another process made.
    if (!RunShell("echo '" + name + ":" + kPassword + "' | chpasswd")) {
      error_ = "chpasswd for " + name + " failed";
      return;
    }
    // Between the downgrade and this look-up, another process's destructor can take the exclusive
    // lock and delete the account, so a failed look-up goes round again.
    flock(lockFd_, LOCK_SH);
    ok_ = LookUp(uid_, gid_);
  }
  if (!ok_) error_ = name + " kept vanishing";
}

bool GiveToTestAccount(const std::filesystem::path& path) {
  uid_t uid = 0;
  gid_t gid = 0;
  if (!LookUp(uid, gid) || chown(path.c_str(), uid, gid) != 0) return false;
  if (!std::filesystem::is_directory(path)) return true;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    if (chown(entry.path().c_str(), uid, gid) != 0) return false;
  }
  return true;
}

TestAccount::~TestAccount() {
  if (lockFd_ < 0) return;
  // LOCK_NB fails while any other process holds its shared lock, which leaves the account to the
  // last holder; closing the descriptor releases ours.
  if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
    RunShell(std::string("userdel ") + kName);
  }
  close(lockFd_);
}

}  // namespace quorvel::test
