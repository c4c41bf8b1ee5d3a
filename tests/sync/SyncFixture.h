#pragma once
// Clients for sync tests: each has a data folder of its own with a database, the run objects a
// sync works on, and a remote location; two clients share nothing but that remote.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "settings/SaveFixture.h"
#include "store/RecordEditing.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"
#include "support/MessageRecorder.h"
#include "sync/SyncRemote.h"

namespace quorvel::test {

struct RemoteSpec {
  std::int32_t type = kRemoteShare;
  std::string location;
  std::string user;
  std::string password;
};

class SyncClient : public OtherRun {
 public:
  SyncClient(const std::string& base, const char* password, const RemoteSpec& remoteSpec) {
    masterPassword.assign(password);
    const std::string data = base + "/passwdData/";
    std::filesystem::create_directories(data);
    paths.base = base;
    paths.dataFolder = data;
    paths.settingsPath = data + "PasswdSettings.ini";
    paths.scratchPath = data + "PASSWD";
    paths.databasePath = paths.scratchPath;
    paths.workingPath = paths.scratchPath;
    session.exitProgram = [this](int code) { exits.push_back(code); };
    // The remote copy's password prompt answers from `typed`; an empty list quits.
    session.enterMasterPassword = [this](SecretString& out) {
      ++prompts;
      if (typed.empty()) return kEndProgram;
      out = typed.front();
      typed.pop_front();
      return kResultOk;
    };
    SetRemote(remoteSpec);
    MessageRecorder quiet;
    EXPECT_EQ(SaveDatabase(ctx), kSaveOk) << quiet.Transcript();
  }

  // Edits the remote settings as the settings screens do (the hidden record follows).
  void SetRemote(const RemoteSpec& spec) {
    remote.type = spec.type;
    remote.location.assign(spec.location);
    remote.user.assign(spec.user);
    remote.password.assign(spec.password);
    remote.parsed = 0;
    remote.update = 2;
    ASSERT_EQ(UpdateRemoteSettingsRecord(table, remote), kRemoteRecordOk);
  }

  // Adds a secret, or changes its user and password, every changed field dated `date`; saves.
  void Put(const char* name, const char* user, const char* password, const char* date) {
    std::int32_t r = FindRecordByName(table, name);
    const std::tm when = ParseTag(date);
    if (r <= 0) {
      SecretInput in;
      in.name = name;
      in.location = "https://example.org";
      in.user = user;
      in.password = password;
      ASSERT_EQ(AddSecret(table, in, EditUi::Text, nullptr, nullptr), kAddDone) << name;
      r = FindRecordByName(table, name);
      FieldTags& tags = *table.SysTags[r];
      tags.name = tags.location = tags.user = tags.password = when;
    } else {
      FieldTags& tags = *table.SysTags[r];
      if (table.SysUN[r]->view() != user) {
        ASSERT_EQ(CopyLimited(table.SysUN[r], user, kFieldLimit), 0);
        tags.user = when;
      }
      if (table.SysPW[r]->view() != password) {
        ASSERT_EQ(CopyLimited(table.SysPW[r], password, kFieldLimit), 0);
        tags.password = when;
      }
    }
    ASSERT_EQ(CopyLimited(table.SysPWdat[r], date, kTagTextMax), 0);
    RebuildDerivedState(table);
    SortAndMergeTable(table);
    ASSERT_EQ(SaveDatabase(ctx), kSaveOk);
  }

  // Adds `count` secrets "Site <n>" with passwords of `length` characters; one save.
  void AddMany(int count, std::size_t length) {
    for (int i = 0; i < count; ++i) {
      SecretInput in;
      in.name = "Site " + std::to_string(i);
      in.user = "user";
      in.password = std::string(length, static_cast<char>('a' + i % 26));
      ASSERT_EQ(AddSecret(table, in, EditUi::Text, nullptr, nullptr), kAddDone);
    }
    ASSERT_EQ(SaveDatabase(ctx), kSaveOk);
  }

  // name -> "user/password" of the live secrets (the hidden remote record left out).
  std::map<std::string, std::string> Secrets() const {
    std::map<std::string, std::string> out;
    for (std::int32_t r = 1; r <= table.count; ++r) {
      if (!table.SysName[r] || !table.IsLive(r) || r == FindRemoteSettingsRecord(table)) continue;
      out[std::string(table.SysName[r]->view())] =
          std::string(table.SysUN[r] ? table.SysUN[r]->view() : "") + "/" +
          std::string(table.SysPW[r] ? table.SysPW[r]->view() : "");
    }
    return out;
  }

  // One sync answering the remote copy's password prompt with `remotePassword` (once).
  int Sync(const std::string& remotePassword) {
    typed = {remotePassword};
    return SyncRemote(sync);
  }
  int Sync() { return Sync(std::string(masterPassword.view())); }

  SyncState state;
  SyncContext sync{ctx, state, "My Vaultrix"};
  std::deque<std::string> typed;
  int prompts = 0;
  std::vector<int> exits;

  static constexpr std::size_t kFieldLimit = 254;
};

// Two clients A and B with data folders of their own below `base`, syncing through `remote`.
class TwoClients {
 public:
  TwoClients(const std::string& base, const RemoteSpec& remote, const char* passwordA = "alpha secret",
             const char* passwordB = "alpha secret")
      : a(base + "/A", passwordA, remote), b(base + "/B", passwordB, remote) {}

  SyncClient a;
  SyncClient b;
};

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quorvel::test
