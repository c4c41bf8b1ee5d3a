/*
 * Gives each FTP test its own vsftpd rooted in a temporary work folder, a separate local folder
 * for the files the client reads and writes, a recorder whose progress lines the helpers search,
 * and one kill flag passed to every backend call. StartServer must run first, because Account asks
 * the running server for its location. StartServer succeeds only when the server starts and
 * StartFtpFetch, given the same kill flag, returns kFtpOk.
 */
#pragma once
// A vsftpd per test, a local folder and a message recorder for the FTP backend.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/VsftpdServer.h"
#include "sync/ftp/FtpBackend.h"

namespace quorvel::test {

class FtpFixture : public ::testing::Test {
 protected:
  bool StartServer(VsftpdOptions options = {}) {
    server = std::make_unique<VsftpdServer>(work.path(), options);
    if (!server->Start()) {
      ADD_FAILURE() << server->error();
      return false;
    }
    return StartFtpFetch(killed) == kFtpOk;
  }

  FtpAccount Account(const std::string& path = "db", const std::string& password = TestAccount::kPassword) {
    location_ = server->Location(path);
    password_ = password;
    return FtpAccount{location_, TestAccount::kName, password_};
  }

  std::string Local(const char* name) const { return (local.path() / name).string(); }

  bool SawProgress(const std::string& line) const {
    for (const std::string& p : rec.progress()) {
      if (p == line) return true;
    }
    return false;
  }

  std::string Progress() const {
    std::string all;
    for (const std::string& p : rec.progress()) all += p + "|";
    return all;
  }

  TempDir work;
  TempDir local;
  MessageRecorder rec;
  // Atomic because a watcher thread may set it while a transfer runs on the test thread; once
  // true, every later backend call returns kFtpJobKilled.
  std::atomic<bool> killed{false};
  std::unique_ptr<VsftpdServer> server;

 private:
  std::string location_;
  std::string password_;
};

}  // namespace quorvel::test
