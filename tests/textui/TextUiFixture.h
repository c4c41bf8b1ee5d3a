#pragma once
// A text-mode session over a fresh table: the script engine reads a script file (TutorTest), the
// messages go to a recorder that answers questions in order, and the hooks record their calls.
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "store/StoreFixture.h"
#include "support/MessageRecorder.h"
#include "textui/TextMenus.h"
#include "tutor/TutorFixture.h"

namespace quorvel::test {

class TextUiTest : public TutorTest {
 protected:
  void SetUp() override {
    TutorTest::SetUp();
    ctx = std::make_unique<TextUiContext>(TextUiContext{st, table, remote, dbOptions, settings, master, fileTime,
                                                        "My Vaultrix", "1.2.3", "Copyright (C) 2026 Tessaly",
                                                        "/home/u/.local/share/passwdData", nullptr, nullptr,
                                                        false, {}, {}, {}});
    ctx->customBuild = false;
    ctx->hooks.save = [this] {
      ++saves;
      return 1;
    };
    ctx->hooks.writeSettings = [this] {
      ++settingsWrites;
      return 1;
    };
    ctx->hooks.clock = [this] {
      std::time_t t = times.front();
      if (times.size() > 1) times.pop_front();
      return t;
    };
    ctx->hooks.isTerminal = [this](int fd) { return fd == 0 ? stdinTerminal : fd == 1 && stdoutTerminal; };
    master = "master";
    ctx->lock.lastAction = times.front();  // screens called directly start unlocked
  }

  // Runs `screen` on a script of these lines, answering questions from `answers`.
  template <class Fn>
  int Run(const std::string& script, std::deque<bool> answers, Fn&& screen) {
    recorder.reset();
    recorder = std::make_unique<MessageRecorder>(std::move(answers));
    EXPECT_EQ(Start(script), 0);
    return screen(*ctx);
  }

  bool Saw(const std::string& text) const { return recorder && recorder->Saw(text); }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& m : recorder->messages()) n += m.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  // Names of the live records in table order.
  std::vector<std::string> LiveNames() const {
    std::vector<std::string> names;
    for (std::int32_t r = 1; r <= table.count; ++r) {
      if (table.IsLive(r)) names.push_back(std::string(table.SysName[r]->view()));
    }
    return names;
  }

  SecretTable table;
  RemoteSettings remote;
  DatabaseOptions dbOptions;
  SettingsState settings;
  SecretString master;
  std::string fileTime = "03-04-2026  10:11:12";
  std::unique_ptr<TextUiContext> ctx;
  std::unique_ptr<MessageRecorder> recorder;
  std::deque<std::time_t> times{1000};
  bool stdinTerminal = false;
  bool stdoutTerminal = false;
  int saves = 0;
  int settingsWrites = 0;
};

}  // namespace quorvel::test
