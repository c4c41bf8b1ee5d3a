#include "support/SmbServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace quorvel::test {

namespace {

constexpr auto kStartWait = std::chrono::seconds(20);
constexpr auto kStopWait = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(50);

std::string Program(const char* name) {
  for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
    std::string path = std::string(folder) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return name;
}

bool Exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  close(fd);
  return port;
}

bool LoopbackPortOpen(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool open = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return open;
}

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
  const std::string add = "printf '%s\\n%s\\n' '" + std::string(kPassword) + "' '" + kPassword + "' | '" +
                          Program("smbpasswd") + "' -c '" + d + "/smb.conf' -a -s root >'" + d +
                          "/log/smbpasswd.log' 2>&1";
  if (std::system(add.c_str()) != 0) {
    error_ = "smbpasswd failed: " + ReadFileBytes(d + "/log/smbpasswd.log");
    return false;
  }
  return true;
}

bool SmbServer::Start() {
  if (running()) return true;
  if (port_ == 0) port_ = FreeLoopbackPort();
  if (port_ == 0) {
    error_ = "no free port";
    return false;
  }
  if (!std::filesystem::exists(dir_.str() + "/smb.conf") && !WriteConfig()) return false;

  const std::string smbd = Program("smbd");
  const std::string conf = dir_.str() + "/smb.conf";
  const std::string log = dir_.str() + "/log/smbd.out";
  pid_t pid = fork();
  if (pid < 0) {
    error_ = "fork failed";
    return false;
  }
  if (pid == 0) {
    // Its own process group, so Stop reaches the processes it forks for connections too.
    setpgid(0, 0);
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    execl(smbd.c_str(), "smbd", "--foreground", "--no-process-group", "--debug-stdout", "-d", "1", "-s",
          conf.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);
  pid_ = pid;
  const auto deadline = std::chrono::steady_clock::now() + kStartWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (Exited(pid_)) {
      pid_ = -1;
      error_ = "smbd exited: " + ReadFileBytes(log);
      return false;
    }
    if (LoopbackPortOpen(port_)) return true;
    std::this_thread::sleep_for(kPoll);
  }
  error_ = "smbd did not listen on port " + std::to_string(port_) + ": " + ReadFileBytes(log);
  Stop();
  return false;
}

void SmbServer::Stop() {
  if (!running()) return;
  kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopWait;
  bool gone = false;
  while (!(gone = Exited(pid_)) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kPoll);
  // Whatever is left of the group (the main process or a connection's process) goes now.
  kill(-pid_, SIGKILL);
  if (!gone) waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace quorvel::test
