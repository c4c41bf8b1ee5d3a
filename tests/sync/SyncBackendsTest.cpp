// The driver's dispatch through the SFTP, FTP and Cloud at Cost backends: a remote that already
// holds copies (and says to keep two) gets the next copy, loses its oldest one (by name, or by
// its file code on Cloud at Cost) and ends with exactly one settings copy and one file per name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/SettingsFile.h"
#include "support/CloudAtCostSite.h"
#include "support/SshdServer.h"
#include "support/VsftpdServer.h"
#include "sync/SyncFixture.h"
#include "sync/sftp/KnownHosts.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;

enum class Kind { Sftp, Ftp, CloudAtCost };

class SyncBackendsTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    switch (GetParam()) {
      case Kind::Sftp:
        sshd = std::make_unique<SshdServer>(work.path(), SshdOptions{});
        ASSERT_TRUE(sshd->Start()) << sshd->error();
        folder = sshd->root() / "vault";
        spec = {kRemoteSftp, sshd->Location("vault"), TestAccount::kName, TestAccount::kPassword};
        break;
      case Kind::Ftp:
        ftp = std::make_unique<VsftpdServer>(work.path(), VsftpdOptions{});
        ASSERT_TRUE(ftp->Start()) << ftp->error();
        folder = ftp->root() / "vault";
        spec = {kRemoteFtp, ftp->Location("vault"), TestAccount::kName, TestAccount::kPassword};
        break;
      case Kind::CloudAtCost:
        site = std::make_unique<CloudAtCostSite>(work.path() / "site");
        spec = {kRemoteCloudAtCost, site->url(), site->user(), site->password()};
        break;
    }
  }

  // Makes a client; SFTP clients trust the server's key.
  std::unique_ptr<SyncClient> Client(const std::string& name) {
    auto c = std::make_unique<SyncClient>(work.str() + "/" + name, "alpha secret", spec);
    if (sshd) {
      WriteFileBytes(c->paths.dataFolder + kKnownHostsFileName,
                     "[127.0.0.1]:" + std::to_string(sshd->port()) + " " + sshd->HostPublicKey());
    }
    return c;
  }

  // Puts a file on the remote as another client would have; its ID (Cloud at Cost file code).
  std::string Seed(const std::string& name, const std::string& bytes) {
    if (site) return site->Seed(name, bytes);
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder / name, bytes);
    EXPECT_TRUE(GiveToTestAccount(folder));
    return kNoRemoteFileId;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (site) {
      for (const SiteFile& f : site->Files()) names.push_back(f.name);
    } else {
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir work;
  std::unique_ptr<SshdServer> sshd;
  std::unique_ptr<VsftpdServer> ftp;
  std::unique_ptr<CloudAtCostSite> site;
  std::filesystem::path folder;
  RemoteSpec spec;
};

TEST_P(SyncBackendsTest, RotationAndTheSettingsCopyThroughTheBackend) {
  auto a = Client("A");
  a->Put("Mail", "me", "m-pass", "03-01-2024  10:00:00");
  const std::string copy = ReadFileBytes(a->paths.workingPath);

  // Two copies there already, two to keep.
  SettingsState remote;
  remote.remote.NumberOfRemoteFilesToKeep = 2;
  const std::string size = std::to_string(copy.size());
  remote.remote.Append("PASSWD_0.txt", "03-01-2024  10:00:00", Seed("PASSWD_0.txt", copy), size);
  remote.remote.Append("PASSWD_1.txt", "03-01-2024  11:00:00", Seed("PASSWD_1.txt", copy), size);
  const std::string listFile = work.str() + "/list.txt";
  ASSERT_EQ(WriteRemoteSettings(listFile, remote), kSettingsWriteOk);
  Seed("PasswdSettings.txt", ReadFileBytes(listFile));
  // What a sync cut after its upload leaves: a copy under the next name, not in the list.
  Seed("PASSWD_2.txt", "left by a cut sync");

  auto b = Client("B");
  b->Put("Shop", "shopper", "s-pass", "03-02-2024  10:00:00");
  MessageRecorder rec;
  ASSERT_EQ(b->Sync(), kSyncDone) << rec.Transcript();
  EXPECT_THAT(Names(), ElementsAre("PASSWD_1.txt", "PASSWD_2.txt", "PasswdSettings.txt"));
  EXPECT_EQ(b->Secrets().size(), 2u);

  // The list as the next client reads it: the new copy, newest last, with its ID.
  ASSERT_EQ(a->Sync(), kSyncDone) << rec.Transcript();
  EXPECT_EQ(a->Secrets(), b->Secrets());
  EXPECT_THAT(Names(), ElementsAre("PASSWD_2.txt", "PASSWD_3.txt", "PasswdSettings.txt"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SyncBackendsTest, ::testing::Values(Kind::Sftp, Kind::Ftp, Kind::CloudAtCost),
                         [](const ::testing::TestParamInfo<Kind>& i) {
                           return i.param == Kind::Sftp ? "Sftp" : i.param == Kind::Ftp ? "Ftp" : "CloudAtCost";
                         });

}  // namespace
}  // namespace quorvel::test
