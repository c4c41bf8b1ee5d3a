#pragma once
// Helpers for tests that run a real server on loopback: a free port, a background process that
// is stopped by its process id together with every process it started, and a shell command.
#include <sys/types.h>

#include <string>
#include <vector>

namespace quorvel::test {

// A TCP port on 127.0.0.1 that nothing listens on right now (0 when none could be had).
int FreeLoopbackPort();

// True once something accepts connections on 127.0.0.1:port, false after timeoutMs.
bool WaitForPort(int port, int timeoutMs);

// Runs a shell command with its output appended to logPath (or discarded when empty).
// True when it exits with 0.
bool RunShell(const std::string& command, const std::string& logPath = "");

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts argv[0] (a full path) with standard output and error appended to logPath and no
  // standard input. False when it could not be started.
  bool Start(const std::vector<std::string>& argv, const std::string& logPath);
  // Kills the process and all its descendants (found through /proc by parent id) with SIGKILL
  // and reaps it. Doing it at once, mid-transfer, is what a crashed or unplugged server looks
  // like to a client.
  void Stop();
  bool Running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

}  // namespace quorvel::test
