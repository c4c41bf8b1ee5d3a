#pragma once
// A client data folder, a HOME of its own (for ~/.ssh keys), a message recorder and one sshd
// per test, with the server's host key already trusted unless the test says otherwise.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "support/MessageRecorder.h"
#include "support/SshdServer.h"
#include "support/TempDir.h"
#include "sync/sftp/KnownHosts.h"
#include "sync/sftp/SftpBackend.h"

namespace quorvel::test {

class SftpFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");
    savedHome_ = home != nullptr ? home : "";
    std::filesystem::create_directories(home_.path() / ".ssh");
    setenv("HOME", home_.str().c_str(), 1);
  }
  void TearDown() override {
    SftpShutdown(session);
    setenv("HOME", savedHome_.c_str(), 1);
  }

  // Starts the server; false (with a test failure) when it cannot run.
  bool StartServer(SshdOptions options = {}, bool trust = true) {
    server = std::make_unique<SshdServer>(work.path(), options);
    if (!server->Start()) {
      ADD_FAILURE() << server->error();
      return false;
    }
    if (trust) {
      WriteFileBytes(KnownHostsPath(), "[127.0.0.1]:" + std::to_string(server->port()) + " " + server->HostPublicKey());
    }
    return true;
  }

  std::filesystem::path KnownHostsPath() const { return data.path() / kKnownHostsFileName; }

  SftpAccount Account(const std::string& path = "", const std::string& password = TestAccount::kPassword) {
    location_ = server->Location(path);
    password_ = password;
    dataFolder_ = data.str();
    return SftpAccount{location_, TestAccount::kName, password_, dataFolder_};
  }

  int Connect(const std::string& path = "", const std::string& password = TestAccount::kPassword) {
    return DownloadSftpFiles(session, Account(path, password), SettingsTemp().c_str(), killed);
  }

  std::string SettingsTemp() const { return (data.path() / "settings.tmp").string(); }

  // Runs `action` while a watcher calls `trigger` once `file` grows past `bytes`.
  static void WhenFileGrows(const std::filesystem::path& file, std::uintmax_t bytes, const std::function<void()>& trigger,
                            const std::function<void()>& action) {
    std::atomic<bool> done{false};
    std::thread watcher([&] {
      std::error_code ec;
      while (!done.load()) {
        if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) > bytes) {
          trigger();
          return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    action();
    done = true;
    watcher.join();
  }

  TempDir work;
  TempDir data;
  TempDir home_;
  MessageRecorder rec;
  std::atomic<bool> killed{false};
  std::unique_ptr<SshdServer> server;
  SftpSession session;

 private:
  std::string savedHome_;
  std::string location_;
  std::string password_;
  std::string dataFolder_;
};

}  // namespace quorvel::test
