#pragma once
// A vsftpd server for FTP tests on a free 127.0.0.1 port, logging in the test account
// (TestAccount) into root(). ASCII mode really converts line ends (as hosting servers do), and
// with tls set it demands explicit TLS (AUTH TLS) for the login and the data, using a throwaway
// self-signed certificate made with openssl.
#include <filesystem>
#include <string>

#include "support/ServerProcess.h"
#include "support/TestAccount.h"

namespace quorvel::test {

struct VsftpdOptions {
  bool tls = false;
};

class VsftpdServer {
 public:
  // `folder` must exist; the server keeps its files in folder/vsftpd, the login folder is
  // folder/ftp-root.
  VsftpdServer(std::filesystem::path folder, VsftpdOptions options);
  ~VsftpdServer() { Stop(); }

  bool Start();  // false with the reason in error()
  void Stop() { process_.Stop(); }

  int port() const { return port_; }
  // "ftp://127.0.0.1:<port>" and "/" path when path is not empty: the folder URL of the sync.
  std::string Location(const std::string& path = "") const;
  const std::filesystem::path& root() const { return root_; }
  std::string Log() const;  // the FTP protocol log
  const std::string& error() const { return error_; }

 private:
  TestAccount account_;
  std::filesystem::path dir_;
  std::filesystem::path root_;
  VsftpdOptions options_;
  int port_ = 0;
  ServerProcess process_;
  std::string error_;
};

}  // namespace quorvel::test
