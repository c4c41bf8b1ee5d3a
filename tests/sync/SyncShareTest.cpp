// Syncs through a network share, reached as a folder of this machine and through a Samba server
// on loopback: two clients with data folders of their own converge through it, and every failure
// leaves local data and remote copies whole.
#include <gtest/gtest.h>

#include <cstdlib>

#include "settings/SettingsFile.h"
#include "support/SmbServer.h"
#include "sync/RemoteRotation.h"
#include "sync/SyncFixture.h"

namespace quorvel::test {
namespace {

enum class ShareKind { Folder, Samba };

class SyncShareTest : public ::testing::TestWithParam<ShareKind> {
 protected:
  void SetUp() override {
    if (GetParam() == ShareKind::Samba) {
      server = std::make_unique<SmbServer>();
      ASSERT_TRUE(server->Start()) << server->error();
    }
    // The sync's temporary files go here, so the test can see that none is left behind.
    std::filesystem::create_directories(tmp());
    setenv("TMPDIR", tmp().c_str(), 1);
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  std::string tmp() const { return work.str() + "/tmp"; }
  // The folder the share location names, as this machine sees it, and the share's top folder.
  std::string remoteRoot() const { return server ? server->shareFolder() : work.str() + "/remote"; }
  std::string remoteFolder() const { return remoteRoot() + "/team/vault"; }
  RemoteSpec Spec() const {
    if (!server) return RemoteSpec{kRemoteShare, remoteFolder(), "", ""};
    return RemoteSpec{kRemoteShare, server->UncLocation("\\team\\vault"), SmbServer::kUser, SmbServer::kPassword};
  }
  std::string Remote(const std::string& name) const { return remoteFolder() + "/" + name; }
  // How the share's messages name a file of the remote folder.
  std::string Shown(const std::string& name) const {
    return server ? server->UncLocation("\\team\\vault\\" + name) : Remote(name);
  }

  // The remote list as the remote settings copy has it.
  RemoteKeptFiles RemoteList() {
    SettingsState s;
    EXPECT_EQ(ReadSettings(Remote("PasswdSettings.txt"), kSettingsKindRemote, s), kSettingsOk);
    return s.remote;
  }
  void EditRemoteList(const std::function<void(RemoteKeptFiles&)>& edit) {
    SettingsState s;
    ASSERT_EQ(ReadSettings(Remote("PasswdSettings.txt"), kSettingsKindRemote, s), kSettingsOk);
    edit(s.remote);
    ASSERT_EQ(WriteRemoteSettings(Remote("PasswdSettings.txt"), s), kSettingsWriteOk);
  }
  // The secrets of a remote copy, opened with `password`.
  std::map<std::string, std::string> RemoteSecrets(const std::string& name, const char* password) {
    SyncClient reader(work.str() + "/reader" + std::to_string(++readers), password, {});
    reader.session.enterMasterPassword = [password](SecretString& out) {
      out = password;
      return kResultOk;
    };
    MessageRecorder quiet;
    EXPECT_EQ(OpenDatabase(reader.session, Remote(name)), kResultOk) << quiet.Transcript();
    return reader.Secrets();
  }
  // Every remote file's bytes, by name.
  std::map<std::string, std::string> RemoteFiles() const {
    std::map<std::string, std::string> files;
    for (const std::string& n : FolderNames(remoteFolder())) files[n] = ReadFileBytes(Remote(n));
    return files;
  }

  std::unique_ptr<SmbServer> server;
  TempDir work;
  int readers = 0;
};

using Secrets = std::map<std::string, std::string>;

TEST_P(SyncShareTest, FirstSyncToAnEmptyRemoteUploadsTheFirstCopyAndTheList) {
  TwoClients c(work.str(), Spec());
  c.a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  MessageRecorder rec;
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();

  EXPECT_EQ(FolderNames(remoteFolder()), (std::vector<std::string>{"PASSWD_0.txt", "PasswdSettings.txt"}));
  const RemoteKeptFiles list = RemoteList();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.RemoteBackupFileName[0], "PASSWD_0.txt");
  EXPECT_EQ(list.RemoteBackupFileID[0], "00000000000000000000000");
  EXPECT_EQ(list.RemoteBackupFileSize[0], std::to_string(std::filesystem::file_size(Remote("PASSWD_0.txt"))));
  EXPECT_EQ(list.NumberOfRemoteFilesToKeep, 20);
  // The local database was merged with itself: one prompt, same secrets, same master password.
  EXPECT_EQ(c.a.prompts, 1);
  EXPECT_EQ(c.a.masterPassword, "alpha secret");
  EXPECT_EQ(RemoteSecrets("PASSWD_0.txt", "alpha secret"), (Secrets{{"Mail", "me/m-pass"}}));
  EXPECT_EQ(FolderNames(tmp()), std::vector<std::string>{});
  EXPECT_FALSE(c.a.state.syncInProgress);
  EXPECT_EQ(c.a.remote.type, kRemoteShare);
  EXPECT_EQ(c.a.remote.location, Spec().location);
  EXPECT_EQ(c.a.sync.list().Count(), 0);
  EXPECT_EQ(rec.progress().back(), "done!");
}

TEST_P(SyncShareTest, TwoClientsMergeFieldByFieldInBothDirections) {
  TwoClients c(work.str(), Spec());
  MessageRecorder rec;
  c.a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  c.b.Put("Shop", "shopper", "s-pass", "03-02-2024  10:00:00");
  ASSERT_EQ(c.b.Sync(), kSyncDone) << rec.Transcript();
  ASSERT_EQ(c.b.Secrets(), (Secrets{{"Mail", "me/m-pass"}, {"Shop", "shopper/s-pass"}}));

  // A changes the password of Mail, B later its user name: each field keeps its newest value.
  c.a.Put("Mail", "me", "m-newer", "03-03-2024  10:00:00");
  c.a.Put("Bank", "banker", "b-pass", "03-03-2024  10:00:00");
  c.b.Put("Mail", "me@home", "m-pass", "03-04-2024  10:00:00");
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  ASSERT_EQ(c.b.Sync(), kSyncDone) << rec.Transcript();
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();

  const Secrets all{{"Bank", "banker/b-pass"}, {"Mail", "me@home/m-newer"}, {"Shop", "shopper/s-pass"}};
  EXPECT_EQ(c.a.Secrets(), all);
  EXPECT_EQ(c.b.Secrets(), all);
  EXPECT_EQ(RemoteSecrets("PASSWD_4.txt", "alpha secret"), all);
  EXPECT_EQ(RemoteList().Count(), 5);
  // Each client's working file holds what its table holds.
  SyncClient again(work.str() + "/again", "alpha secret", {});
  again.session.enterMasterPassword = [](SecretString& out) {
    out = "alpha secret";
    return kResultOk;
  };
  ASSERT_EQ(OpenDatabase(again.session, c.b.paths.workingPath), kResultOk) << rec.Transcript();
  EXPECT_EQ(again.Secrets(), all);
}

TEST_P(SyncShareTest, SyncWithinTheMinimumAgeUploadsOnlyTheList) {
  TwoClients c(work.str(), Spec());
  MessageRecorder rec;
  c.a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  EditRemoteList([](RemoteKeptFiles& l) { l.RemoteMinAgeDifference = 60; });

  c.b.Put("Shop", "shopper", "s-pass", "03-02-2024  10:00:00");
  ASSERT_EQ(c.b.Sync(), kSyncDone) << rec.Transcript();
  EXPECT_EQ(FolderNames(remoteFolder()), (std::vector<std::string>{"PASSWD_0.txt", "PasswdSettings.txt"}));
  EXPECT_EQ(RemoteList().Count(), 1);
  EXPECT_EQ(RemoteList().RemoteMinAgeDifference, 60);
  // B still merged what was there.
  EXPECT_EQ(c.b.Secrets(), (Secrets{{"Mail", "me/m-pass"}, {"Shop", "shopper/s-pass"}}));
}

TEST_P(SyncShareTest, RotationDeletesTheOldestCopyAtTheNumberToKeep) {
  TwoClients c(work.str(), Spec());
  MessageRecorder rec;
  c.a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  // Twenty copies, numbers 0 to 19, twenty to keep.
  EditRemoteList([this](RemoteKeptFiles& l) {
    for (int n = 1; n < 20; ++n) {
      const std::string name = "PASSWD_" + std::to_string(n) + ".txt";
      std::filesystem::copy_file(Remote("PASSWD_0.txt"), Remote(name));
      l.Append(name, "03-01-2024  10:00:00", "00000000000000000000000", l.RemoteBackupFileSize[0]);
    }
  });
  ASSERT_EQ(c.b.Sync(), kSyncDone) << rec.Transcript();
  const RemoteKeptFiles list = RemoteList();
  ASSERT_EQ(list.Count(), 20);
  EXPECT_EQ(list.RemoteBackupFileName.front(), "PASSWD_1.txt");
  EXPECT_EQ(list.RemoteBackupFileName.back(), "PASSWD_20.txt");
  EXPECT_FALSE(std::filesystem::exists(Remote("PASSWD_0.txt")));
  EXPECT_TRUE(std::filesystem::exists(Remote("PASSWD_20.txt")));
  EXPECT_EQ(FolderNames(remoteFolder()).size(), 21u);
}

TEST_P(SyncShareTest, MissingNewestCopyFallsBackToTheNewestOlderOne) {
  TwoClients c(work.str(), Spec());
  MessageRecorder rec;
  c.a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  c.a.Put("Bank", "banker", "b-pass", "03-02-2024  10:00:00");
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  std::filesystem::remove(Remote("PASSWD_1.txt"));

  ASSERT_EQ(c.b.Sync(), kSyncDone) << rec.Transcript();
  EXPECT_TRUE(rec.Saw("Remote database file does not exsist."));
  EXPECT_TRUE(rec.Saw("My Vaultrix found the following file and will now try to read it:\n" + Shown("PASSWD_0.txt")));
  EXPECT_EQ(c.b.Secrets(), (Secrets{{"Mail", "me/m-pass"}}));
  EXPECT_EQ(RemoteList().RemoteBackupFileName.back(), "PASSWD_2.txt");
}

TEST_P(SyncShareTest, NoListedCopyLeftEndsTheSyncBeforeTheMerge) {
  TwoClients c(work.str(), Spec());
  MessageRecorder rec;
  c.a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  std::filesystem::remove(Remote("PASSWD_0.txt"));
  const std::string working = ReadFileBytes(c.b.paths.workingPath);

  EXPECT_EQ(c.b.Sync(), kSyncFailed);
  EXPECT_TRUE(rec.Saw("My Vaultrix cound not find an older remote Database file\n"));
  EXPECT_TRUE(rec.Saw("Unable to retrieve remote file for sync!\nAborting sync..."));
  EXPECT_EQ(c.b.prompts, 0);
  EXPECT_EQ(ReadFileBytes(c.b.paths.workingPath), working);
  EXPECT_EQ(FolderNames(tmp()), std::vector<std::string>{});
}

TEST_P(SyncShareTest, WrongRemotePasswordEndsTheSyncAndKeepsTheMasterPassword) {
  TwoClients c(work.str(), Spec(), "alpha secret", "beta secret");
  MessageRecorder rec;
  c.a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  c.b.Put("Shop", "shopper", "s-pass", "03-02-2024  10:00:00");
  const std::string working = ReadFileBytes(c.b.paths.workingPath);
  const auto remoteBefore = RemoteFiles();

  EXPECT_EQ(c.b.Sync("not the password"), kSyncFailed);
  EXPECT_EQ(c.b.masterPassword, "beta secret");
  EXPECT_EQ(c.b.Secrets(), (Secrets{{"Shop", "shopper/s-pass"}}));
  EXPECT_EQ(ReadFileBytes(c.b.paths.workingPath), working);
  EXPECT_EQ(RemoteFiles(), remoteBefore);
  EXPECT_FALSE(c.b.loadFailed);

  // With A's password the copy merges; B's own password stays B's and protects the new copy.
  ASSERT_EQ(c.b.Sync("alpha secret"), kSyncDone) << rec.Transcript();
  EXPECT_EQ(c.b.masterPassword, "beta secret");
  EXPECT_EQ(RemoteSecrets("PASSWD_1.txt", "beta secret"), (Secrets{{"Mail", "me/m-pass"}, {"Shop", "shopper/s-pass"}}));
}

TEST_P(SyncShareTest, UploadBrokenOffLeavesNoPartialCopyUnderARealName) {
  TwoClients c(work.str(), Spec());
  MessageRecorder rec;
  c.a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  const auto remoteBefore = RemoteFiles();

  c.b.Put("Shop", "shopper", "s-pass", "03-02-2024  10:00:00");
  c.b.sync.share.afterUploadChunk = [](std::uint64_t) { return false; };
  EXPECT_EQ(c.b.Sync(), kSyncFailed);
  EXPECT_TRUE(rec.Saw("Upload of \"" + Shown("PASSWD_1.txt") + "\" failed."));
  EXPECT_TRUE(rec.Saw("Unable to save remote file!\nAborting sync..."));
  EXPECT_EQ(RemoteFiles(), remoteBefore);
  // The merge came first and is kept locally.
  EXPECT_EQ(c.b.Secrets(), (Secrets{{"Mail", "me/m-pass"}, {"Shop", "shopper/s-pass"}}));

  // The settings copy breaking off instead: the new copy is there, the list is the old one.
  int uploads = 0;
  c.b.sync.share.afterUploadChunk = [&uploads](std::uint64_t) { return ++uploads == 1; };
  EXPECT_EQ(c.b.Sync(), kSyncFailed);
  EXPECT_TRUE(rec.Saw("Unable to save the remote settings file!\nAborting sync..."));
  EXPECT_EQ(ReadFileBytes(Remote("PasswdSettings.txt")), remoteBefore.at("PasswdSettings.txt"));
  EXPECT_EQ(FolderNames(remoteFolder()),
            (std::vector<std::string>{"PASSWD_0.txt", "PASSWD_1.txt", "PasswdSettings.txt"}));

  // The next sync goes by the old list and puts its copy over the unlisted one.
  ASSERT_EQ(c.a.Sync(), kSyncDone) << rec.Transcript();
  EXPECT_EQ(RemoteList().Count(), 2);
  EXPECT_EQ(RemoteSecrets("PASSWD_1.txt", "alpha secret"), (Secrets{{"Mail", "me/m-pass"}}));
  EXPECT_EQ(FolderNames(tmp()), std::vector<std::string>{});
}

TEST_P(SyncShareTest, FailuresBeforeTheMergeTouchNothingLocal) {
  TwoClients c(work.str(), Spec());
  MessageRecorder rec;
  c.a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  const std::string working = ReadFileBytes(c.a.paths.workingPath);

  // A plain file where a folder of the chain should be.
  std::filesystem::create_directories(remoteRoot());
  WriteFileBytes(remoteRoot() + "/team", "not a folder");
  EXPECT_EQ(c.a.Sync(), kSyncFailed);
  EXPECT_TRUE(rec.Saw("exists but is not a directory. Unable to open this folder.\n"));
  EXPECT_TRUE(rec.Saw("Unable to retrieve remote file for sync!\nAborting sync..."));
  std::filesystem::remove(remoteRoot() + "/team");

  // A damaged settings copy, and one that names a file outside the remote folder.
  ASSERT_EQ(c.b.Sync(), kSyncDone) << rec.Transcript();
  const std::string list = ReadFileBytes(Remote("PasswdSettings.txt"));
  WriteFileBytes(Remote("PasswdSettings.txt"), list.substr(0, list.size() / 2));
  EXPECT_EQ(c.a.Sync(), kSyncFailed);
  WriteFileBytes(Remote("PasswdSettings.txt"), list);
  EditRemoteList([](RemoteKeptFiles& l) { l.RemoteBackupFileName[0] = "../../A/passwdData/PASSWD"; });
  EXPECT_EQ(c.a.Sync(), kSyncFailed);
  EXPECT_TRUE(rec.Saw("is not a plain file name."));

  // The user stopped the sync.
  c.a.state.JobKilled = true;
  EXPECT_EQ(c.a.Sync(), kSyncFailed);
  EXPECT_EQ(std::count(rec.progress().begin(), rec.progress().end(), " job killed "), 1);

  EXPECT_EQ(c.a.prompts, 0);
  EXPECT_EQ(ReadFileBytes(c.a.paths.workingPath), working);
  EXPECT_FALSE(c.a.ctx.settings.saveFailed);
  EXPECT_EQ(FolderNames(tmp()), std::vector<std::string>{});
}

// Failures only a server shows: a refused login, and the server going away in the middle of an
// upload.
class SyncSambaTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()) << server.error(); }
  RemoteSpec Spec(const char* password = SmbServer::kPassword) const {
    return RemoteSpec{kRemoteShare, server.UncLocation("\\vault"), SmbServer::kUser, password};
  }
  std::string Remote(const std::string& name) const { return server.shareFolder() + "/vault/" + name; }

  SmbServer server;
  TempDir work;
};

TEST_F(SyncSambaTest, RefusedLoginEndsTheSyncBeforeAnythingChanges) {
  SyncClient a(work.str() + "/A", "alpha secret", Spec("not the share password"));
  a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  const std::string working = ReadFileBytes(a.paths.workingPath);
  MessageRecorder rec;
  EXPECT_EQ(a.Sync(), kSyncFailed);
  EXPECT_TRUE(rec.Saw("Impossinle error while stating \"" + server.UncLocation("\\vault") + "\"!."))
      << rec.Transcript();
  EXPECT_TRUE(rec.Saw("Unable to retrieve remote file for sync!\nAborting sync..."));
  EXPECT_FALSE(rec.Saw("exists but is not a directory"));
  EXPECT_EQ(a.prompts, 0);
  EXPECT_EQ(ReadFileBytes(a.paths.workingPath), working);
  EXPECT_EQ(FolderNames(server.shareFolder()), std::vector<std::string>{});
}

TEST_F(SyncSambaTest, ServerStoppedMidUploadLeavesNoPartialCopyAndNoLocalLoss) {
  SyncClient a(work.str() + "/A", "alpha secret", Spec());
  SyncClient b(work.str() + "/B", "alpha secret", Spec());
  MessageRecorder rec;
  a.Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  ASSERT_EQ(a.Sync(), kSyncDone) << rec.Transcript();
  const std::string copy0 = ReadFileBytes(Remote("PASSWD_0.txt"));
  const std::string list0 = ReadFileBytes(Remote("PasswdSettings.txt"));

  // Enough secrets that the upload takes several chunks; the server dies after the first.
  b.AddMany(300, 200);
  ASSERT_GT(std::filesystem::file_size(b.paths.workingPath), 3u * 64 * 1024);
  b.sync.share.afterUploadChunk = [this](std::uint64_t) {
    server.Stop();
    return true;
  };
  EXPECT_EQ(b.Sync(), kSyncFailed);
  EXPECT_TRUE(rec.Saw("Upload of \"" + server.UncLocation("\\vault\\PASSWD_1.txt") + "\" failed.")) << rec.Transcript();
  EXPECT_TRUE(rec.Saw("Unable to save remote file!\nAborting sync..."));

  // Local data is whole: the merged table, saved, opens with the user's password.
  EXPECT_EQ(b.Secrets().size(), 301u);
  SyncClient reader(work.str() + "/reader", "alpha secret", {});
  reader.typed = {"alpha secret"};
  ASSERT_EQ(OpenDatabase(reader.session, b.paths.workingPath), kResultOk) << rec.Transcript();
  EXPECT_EQ(reader.Secrets(), b.Secrets());

  // The remote kept its copies; the broken one carries no real name.
  const std::vector<std::string> left = FolderNames(server.shareFolder() + "/vault");
  EXPECT_EQ(std::count(left.begin(), left.end(), "PASSWD_1.txt"), 0);
  EXPECT_EQ(ReadFileBytes(Remote("PASSWD_0.txt")), copy0);
  EXPECT_EQ(ReadFileBytes(Remote("PasswdSettings.txt")), list0);

  // Back up, the next sync completes and replaces the broken staging file.
  ASSERT_TRUE(server.Start()) << server.error();
  b.sync.share.afterUploadChunk = nullptr;
  ASSERT_EQ(b.Sync(), kSyncDone) << rec.Transcript();
  EXPECT_EQ(FolderNames(server.shareFolder() + "/vault"),
            (std::vector<std::string>{"PASSWD_0.txt", "PASSWD_1.txt", "PasswdSettings.txt"}));
  ASSERT_EQ(a.Sync(), kSyncDone) << rec.Transcript();
  EXPECT_EQ(a.Secrets(), b.Secrets());
}

INSTANTIATE_TEST_SUITE_P(FolderAndSamba, SyncShareTest, ::testing::Values(ShareKind::Folder, ShareKind::Samba),
                         [](const ::testing::TestParamInfo<ShareKind>& i) {
                           return i.param == ShareKind::Folder ? "Folder" : "Samba";
                         });

TEST(RemoteRotationNames, CountUpAfterTheLastUnderscore) {
  EXPECT_EQ(NextRemoteCopyName("PASSWD_0.txt"), "PASSWD_1.txt");
  EXPECT_EQ(NextRemoteCopyName("PASSWD_19.txt"), "PASSWD_20.txt");
  EXPECT_EQ(NextRemoteCopyName("PASSWD.txt"), "PASSWD_1.txt");
  EXPECT_EQ(NextRemoteCopyName("PASSWD_x.txt"), "PASSWD_x_1.txt");
  EXPECT_EQ(NextRemoteCopyName("PASSWD_7"), "PASSWD_8.txt");
}

}  // namespace
}  // namespace quorvel::test
