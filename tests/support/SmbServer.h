#pragma once
// A Samba smbd of the test's own: its configuration, state and one user share "vault" in a
// temporary folder, listening on a free 127.0.0.1 port, stopped by its process id. The share's
// login is kUser / kPassword (mapped to the local root account the tests run as).
#include <string>

#include "support/ServerProcess.h"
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
  // Stops smbd and every process serving a connection for it at once (as a crash would). Safe to
  // call twice; Start brings it back on the same port and share.
  void Stop();

  bool running() const { return process_.Running(); }
  int port() const { return port_; }
  // The folder the share serves.
  std::string shareFolder() const;
  // "\\127.0.0.1:PORT\vault" followed by `below` ("\dir\sub"), as a Windows user would type it.
  std::string UncLocation(const std::string& below = "") const;
  const std::string& error() const { return error_; }

 private:
  bool WriteConfig();

  TempDir dir_;
  ServerProcess process_;
  int port_ = 0;
  std::string error_;
};

}  // namespace quorvel::test
