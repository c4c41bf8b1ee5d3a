#pragma once
// An OpenSSH server for SFTP tests on a free 127.0.0.1 port, with its own configuration and host
// key in a folder of the test. It logs in the test account (TestAccount) only, runs nothing but
// the built-in SFTP server, and starts every session in root(), a folder the account owns.
// Authentication methods are chosen per server; public keys are read from authorizedKeys().
#include <filesystem>
#include <string>

#include "support/ServerProcess.h"
#include "support/TestAccount.h"

namespace quorvel::test {

struct SshdOptions {
  bool password = true;
  bool keyboardInteractive = false;  // through PAM (the account's password)
  bool publicKey = true;
};

class SshdServer {
 public:
  // `folder` must exist; the server keeps its files in folder/sshd and the session root in
  // folder/sftp-root.
  SshdServer(std::filesystem::path folder, SshdOptions options);
  ~SshdServer() { Stop(); }

  // Generates the host key on the first start (and after NewHostKey), writes the configuration
  // and waits until the port accepts connections. False with the reason in error().
  bool Start();
  void Stop() { process_.Stop(); }
  // Replaces the host key; the next Start() serves the new one on the same port.
  void NewHostKey();

  int port() const { return port_; }
  // Points Location() at another port (a stopped server's clients then try that one).
  void UsePort(int port) { port_ = port; }
  // "127.0.0.1:<port>" with "/" and path appended when path is not empty.
  std::string Location(const std::string& path = "") const;
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path authorizedKeys() const { return dir_ / "authorized_keys"; }
  // The host public key line ("ssh-ed25519 AAAA...").
  std::string HostPublicKey() const;
  // Everything the server logged so far (LogLevel DEBUG1: one line per authentication request).
  std::string Log() const;
  const std::string& error() const { return error_; }

 private:
  TestAccount account_;
  std::filesystem::path dir_;
  std::filesystem::path root_;
  SshdOptions options_;
  int port_ = 0;
  ServerProcess process_;
  std::string error_;
};

// Makes an unencrypted ed25519 key pair `path` / `path`.pub (libssh2 1.10 signs with RSA keys
// only by SHA-1, which OpenSSH 9 refuses). An empty passPhrase leaves the key unencrypted.
bool MakeEd25519Key(const std::filesystem::path& path, const std::string& passPhrase = "");

}  // namespace quorvel::test
