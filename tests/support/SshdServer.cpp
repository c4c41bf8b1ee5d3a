/*
 * Runs an OpenSSH daemon for SFTP tests. Start() needs the test account and makes a host key only
 * when none exists. It opens the path to the server folder and the session root for the account,
 * gives the root to it and writes sshd_config. It then launches sshd in the foreground and waits
 * for the loopback port. The port chosen on the first Start() is kept, so a restart after
 * NewHostKey() listens on the same address.
 */
#include "support/SshdServer.h"

#include <unistd.h>

#include <fstream>

#include "support/TempDir.h"

namespace quorvel::test {

namespace {

const char* YesNo(bool on) { return on ? "yes" : "no"; }

// The account's processes must reach the session root and read authorized_keys below the
// test's private temporary folder.
void OpenForAccount(const std::filesystem::path& p) {
  std::error_code ec;
  // Adds group and others search bits to p and then to each parent, so the account can traverse
  // them: for example sftp-root, then quorvel-test-ab12, then /tmp, where the walk stops after
  // /tmp has its bits added; the up != parent test stops it at "/". Errors are ignored through ec.
  for (std::filesystem::path up = p; up.has_parent_path() && up != up.parent_path(); up = up.parent_path()) {
    std::filesystem::permissions(up, std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                                 std::filesystem::perm_options::add, ec);
    if (up == "/tmp") break;
  }
}

}  // namespace

// The old files are removed first because ssh-keygen asks before overwriting an existing key; the
// result is only the shell command's success.
bool MakeEd25519Key(const std::filesystem::path& path, const std::string& passPhrase) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  std::filesystem::remove(path.string() + ".pub", ec);
  return RunShell("ssh-keygen -q -t ed25519 -N '" + passPhrase + "' -C quorvel-test -f '" + path.string() + "'");
}

SshdServer::SshdServer(std::filesystem::path folder, SshdOptions options)
    : dir_(folder / "sshd"), root_(folder / "sftp-root"), options_(options) {
  std::filesystem::create_directories(dir_);
  std::filesystem::create_directories(root_);
}

// Start() makes a key only when host_ed25519 is missing, so the next Start() serves the key
// written here.
void SshdServer::NewHostKey() { MakeEd25519Key(dir_ / "host_ed25519"); }

bool SshdServer::Start() {
  if (!account_.ok()) {
    error_ = account_.error();
    return false;
  }
  const std::filesystem::path hostKey = dir_ / "host_ed25519";
  if (!std::filesystem::exists(hostKey) && !MakeEd25519Key(hostKey)) {
    error_ = "ssh-keygen failed";
    return false;
  }
  OpenForAccount(root_);
  OpenForAccount(dir_);
  // sshd needs the file to exist; mode 0644 lets the account's session process read it.
  if (!std::filesystem::exists(authorizedKeys())) WriteFileBytes(authorizedKeys(), "");
  std::filesystem::permissions(authorizedKeys(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                     std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  // The account must own the root to write into it over SFTP.
  if (chown(root_.c_str(), account_.uid(), account_.gid()) != 0) {
    error_ = "chown of the session root failed";
    return false;
  }
  std::filesystem::create_directories("/run/sshd");  // privilege separation folder sshd insists on
  // Zero means no port has been picked yet; UsePort() or an earlier Start() keeps the chosen one.
  if (port_ == 0) port_ = FreeLoopbackPort();
  const std::filesystem::path config = dir_ / "sshd_config";
  std::ofstream out(config, std::ios::trunc);
  // UsePAM follows keyboardInteractive because that method goes through PAM; ForceCommand puts
  // every session in root_ whatever the client asks to run.
  out << "ListenAddress 127.0.0.1:" << port_ << "\n"
      << "HostKey " << hostKey.string() << "\n"
      << "PidFile none\n"
      << "UsePAM " << YesNo(options_.keyboardInteractive) << "\n"
      << "PasswordAuthentication " << YesNo(options_.password) << "\n"
      << "KbdInteractiveAuthentication " << YesNo(options_.keyboardInteractive) << "\n"
      << "PubkeyAuthentication " << YesNo(options_.publicKey) << "\n"
      << "AuthorizedKeysFile " << authorizedKeys().string() << "\n"
      << "StrictModes no\n"
      << "PermitRootLogin no\n"
      << "AllowUsers " << TestAccount::kName << "\n"
      << "MaxAuthTries 3\n"
      << "LogLevel DEBUG1\n"
      << "Subsystem sftp internal-sftp -d " << root_.string() << "\n"
      << "ForceCommand internal-sftp -d " << root_.string() << "\n";
  out.close();
  // -D keeps sshd in the foreground so process_ tracks the daemon itself; -E writes the log that
  // Log() reads.
  if (!process_.Start({"/usr/sbin/sshd", "-D", "-f", config.string(), "-E", (dir_ / "sshd.log").string()},
                      (dir_ / "sshd.out").string())) {
    error_ = "cannot start /usr/sbin/sshd";
    return false;
  }
  // The error carries both sshd.log and sshd.out, and Stop() ends the process so it does not
  // outlive the failed start.
  if (!WaitForPort(port_, 10000)) {
    error_ = "sshd did not listen on port " + std::to_string(port_) + ":\n" + Log() +
             ReadFileBytes(dir_ / "sshd.out");
    Stop();
    return false;
  }
  return true;
}

std::string SshdServer::Location(const std::string& path) const {
  std::string location = "127.0.0.1:" + std::to_string(port_);
  if (!path.empty()) location += "/" + path;
  return location;
}

std::string SshdServer::HostPublicKey() const { return ReadFileBytes(dir_ / "host_ed25519.pub"); }

std::string SshdServer::Log() const { return ReadFileBytes(dir_ / "sshd.log"); }

}  // namespace quorvel::test
