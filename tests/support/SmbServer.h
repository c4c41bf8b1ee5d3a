#pragma once
// A Samba smbd of the test's own: its configuration, state and one user share "vault" in a
// temporary folder, listening on a free 127.0.0.1 port, stopped by its process id. The share's
// login is kUser / kPassword (mapped to the local root account the tests run as).
#include <sys/types.h>

#include <string>

#include "support/TempDir.h"

namespace quorvel::test {

class SmbServer {
 public:
  static constexpr const char* kUser = "vaultuser";
  static constexpr const char* kPassword = "smb-Pa55word";
  static constexpr const char* kShare = "vault";

  SmbServer();
  ~SmbServer();
  SmbServer(const SmbServer&) = delete;
  SmbServer& operator=(const SmbServer&) = delete;

  // Starts smbd and waits until it accepts connections; false (with the reason in error()) when
  // it does not come up.
  bool Start();
  // Stops smbd and every process serving a connection for it. Safe to call twice.
  void Stop();

  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  // The folder the share serves.
  std::string shareFolder() const;
  // "\\127.0.0.1:PORT\vault" followed by `below` ("\dir\sub"), as a Windows user would type it.
  std::string UncLocation(const std::string& below = "") const;
  const std::string& error() const { return error_; }

 private:
  bool WriteConfig();

  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
};

// A TCP port on 127.0.0.1 that nothing listens on right now.
int FreeLoopbackPort();
// Whether something accepts TCP connections on 127.0.0.1:port.
bool LoopbackPortOpen(int port);

}  // namespace quorvel::test
