/*
 * Brings up a private smbd: WriteConfig makes the folders, a user map to root and an smb.conf
 * confined to the temporary folder and the chosen loopback port, then registers root's password
 * with smbpasswd; Start launches smbd under ServerProcess and polls the port. The port, once
 * chosen, and the configuration are kept across Stop and Start, so a restart serves the same share
 * on the same port. Every failure leaves its reason in error_.
 */
#include "support/SmbServer.h"

#include <unistd.h>

#include <filesystem>

namespace quorvel::test {

namespace {

constexpr int kStartWaitMs = 20000;

// The first executable match among the usual system folders; otherwise the bare name is returned
// as it is.
std::string Program(const char* name) {
  for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
    std::string path = std::string(folder) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return name;
}

}  // namespace

SmbServer::SmbServer() = default;

SmbServer::~SmbServer() { Stop(); }

std::string SmbServer::shareFolder() const { return dir_.str() + "/share"; }

std::string SmbServer::UncLocation(const std::string& below) const {
  return "\\\\127.0.0.1:" + std::to_string(port_) + "\\" + kShare + below;
}

bool SmbServer::WriteConfig() {
  const std::string d = dir_.str();
  for (const char* sub : {"share", "private", "lock", "state", "cache", "pid", "ncalrpc", "log"}) {
    std::filesystem::create_directories(d + "/" + sub);
  }
  // Maps the login kUser to root, the only account the share's valid users line admits.
  WriteFileBytes(d + "/users.map", std::string("root = ") + kUser + "\n");
  WriteFileBytes(d + "/smb.conf",
                 "[global]\n"
                 "  server role = standalone server\n"
                 "  smb ports = " + std::to_string(port_) + "\n"
                 "  interfaces = 127.0.0.1\n"
                 "  bind interfaces only = yes\n"
                 "  disable netbios = yes\n"
                 "  private dir = " + d + "/private\n"
                 "  lock directory = " + d + "/lock\n"
                 "  state directory = " + d + "/state\n"
                 "  cache directory = " + d + "/cache\n"
                 "  pid directory = " + d + "/pid\n"
                 "  ncalrpc dir = " + d + "/ncalrpc\n"
                 "  log file = " + d + "/log/smbd.log\n"
                 "  passdb backend = tdbsam:" + d + "/private/passdb.tdb\n"
                 "  username map = " + d + "/users.map\n"
                 "  load printers = no\n"
                 "  printing = bsd\n"
                 "  printcap name = /dev/null\n"
                 "  disable spoolss = yes\n"
                 "  rpc start on demand helpers = no\n"
                 "[" + std::string(kShare) + "]\n"
                 "  path = " + d + "/share\n"
                 "  read only = no\n"
                 "  valid users = root\n");
  // smbpasswd -s reads the new password and its confirmation from standard input, hence the
  // password printed twice; -a adds root to the passdb file named in smb.conf.
  const std::string add = "printf '%s\\n%s\\n' '" + std::string(kPassword) + "' '" + kPassword + "' | '" +
                          Program("smbpasswd") + "' -c '" + d + "/smb.conf' -a -s root";
  if (!RunShell(add, d + "/log/smbpasswd.log")) {
    error_ = "smbpasswd failed: " + ReadFileBytes(d + "/log/smbpasswd.log");
    return false;
  }
  return true;
}

bool SmbServer::Start() {
  if (running()) return true;
  // Chosen on the first start only; later starts reuse it.
  if (port_ == 0) port_ = FreeLoopbackPort();
  if (port_ == 0) {
    error_ = "no free port";
    return false;
  }
  // An existing smb.conf means the folders and passdb are already in place, so a restart skips
  // WriteConfig.
  if (!std::filesystem::exists(dir_.str() + "/smb.conf") && !WriteConfig()) return false;
  const std::string log = dir_.str() + "/log/smbd.out";
  // --foreground keeps smbd in the started process, so its pid is the one Stop kills together with
  // its descendants.
  if (!process_.Start({Program("smbd"), "--foreground", "--no-process-group", "--debug-stdout", "-d", "1", "-s",
                       dir_.str() + "/smb.conf"},
                      log)) {
    error_ = "smbd did not start";
    return false;
  }
  if (!WaitForPort(port_, kStartWaitMs)) {
    error_ = "smbd did not listen on port " + std::to_string(port_) + ": " + ReadFileBytes(log);
    // A process that started but never listened is killed so that running() reports false.
    Stop();
    return false;
  }
  return true;
}

void SmbServer::Stop() { process_.Stop(); }

}  // namespace quorvel::test
