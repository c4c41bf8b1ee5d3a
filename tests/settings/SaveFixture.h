#pragma once
// A data folder in a temporary directory with the session data a save works on, and a message
// sink that answers Yes, No or Cancel from a list.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "dbfile/Database.h"
#include "messages/MessageSink.h"
#include "messages/Messages.h"
#include "settings/SaveDatabase.h"
#include "settings/SessionData.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"

namespace quorvel::test {

// Records messages with their style and caption; questions take the next answer (kIdYes, kIdNo,
// kIdCancel), kIdNo once the list runs out.
class AnswerSink final : public MessageSink {
 public:
  explicit AnswerSink(std::deque<int> answers = {}) : answers_(std::move(answers)) { InstallMessageSink(this); }
  ~AnswerSink() override { InstallMessageSink(nullptr); }
  AnswerSink(const AnswerSink&) = delete;
  AnswerSink& operator=(const AnswerSink&) = delete;

  struct Message {
    std::string text;
    std::uint32_t style;
    std::string caption;
  };

  int Show(const std::string& text, std::uint32_t style, const char* caption) override {
    messages.push_back({text, style, caption ? caption : ""});
    if (!IsQuestionStyle(style)) return kIdOk;
    ++questions;
    if (answers_.empty()) return kIdNo;
    int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  int Progress(const std::string&, int) override { return 1; }

  bool Saw(const std::string& fragment) const {
    for (const auto& m : messages)
      if (m.text.find(fragment) != std::string::npos) return true;
    return false;
  }
  int Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& m : messages)
      if (m.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  std::string Transcript() const {
    std::string all;
    for (const auto& m : messages) all += m.text + "\n---\n";
    return all;
  }

  std::vector<Message> messages;
  int questions = 0;

 private:
  std::deque<int> answers_;
};

// The session data a save works on, under the short names the tests use.
struct RunObjects : SessionData {
  DatabaseSession& session = database;
  DatabaseOptions& options = dbOptions;
  bool& firstRun = settings.firstRun;
  SaveContext& ctx = save;
};

// A second run beside the test's own.
struct OtherRun : RunObjects {};

class SaveTest : public ::testing::Test, protected RunObjects {
 protected:
  SaveTest() {
    masterPassword.assign("correct horse");
    data = dir.str() + "/passwdData/";
    std::filesystem::create_directories(data);
    paths.base = dir.str();
    paths.dataFolder = data;
    paths.settingsPath = data + "PasswdSettings.ini";
    paths.scratchPath = data + "PASSWD";
    paths.databasePath = paths.scratchPath;
    paths.workingPath = paths.scratchPath;
  }

  std::string Data(const std::string& name) const { return data + name; }
  static bool Exists(const std::string& p) { return std::filesystem::exists(p); }

  TempDir dir;
  std::string data;
};

}  // namespace quorvel::test
