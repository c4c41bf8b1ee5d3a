// Two data folders that share nothing but a remote converge through it, driven by script files
// through the built program, once for each kind of remote: a Samba share, an SFTP server, an FTP
// server and the Cloud at Cost site, each a real server on loopback started here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "e2e/E2eRun.h"
#include "support/CloudAtCostSite.h"
#include "support/SmbServer.h"
#include "support/SshdServer.h"
#include "support/VsftpdServer.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A remote as the remote settings screen takes it, and what the remote holds.
class Remote {
 public:
  virtual ~Remote() = default;
  virtual bool Start(std::string& error) = 0;
  virtual std::string TypeAnswer() const = 0;  // the server type's number on its screen
  virtual std::string Location() const = 0;
  virtual std::string User() const = 0;
  virtual std::string Password() const = 0;
  // The remote files' names, sorted.
  virtual std::vector<std::string> Names() const = 0;
  // Done before a data folder's first run (SFTP trusts the server's key).
  virtual void Prepare(const std::filesystem::path& /*dataFolder*/) const {}
};

std::vector<std::string> FolderFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SambaRemote final : public Remote {
 public:
  bool Start(std::string& error) override {
    if (server_.Start()) return true;
    error = server_.error();
    return false;
  }
  std::string TypeAnswer() const override { return "5"; }
  std::string Location() const override { return server_.UncLocation("\\team\\vault"); }
  std::string User() const override { return SmbServer::kUser; }
  std::string Password() const override { return SmbServer::kPassword; }
  std::vector<std::string> Names() const override { return FolderFiles(server_.shareFolder() + "/team/vault"); }

 private:
  SmbServer server_;
};

class SftpRemote final : public Remote {
 public:
  bool Start(std::string& error) override {
    server_ = std::make_unique<SshdServer>(dir_.path(), SshdOptions{});
    if (server_->Start()) return true;
    error = server_->error();
    return false;
  }
  std::string TypeAnswer() const override { return "4"; }
  std::string Location() const override { return server_->Location("team/vault"); }
  std::string User() const override { return TestAccount::kName; }
  std::string Password() const override { return TestAccount::kPassword; }
  std::vector<std::string> Names() const override { return FolderFiles(server_->root() / "team" / "vault"); }
  void Prepare(const std::filesystem::path& dataFolder) const override {
    std::filesystem::create_directories(dataFolder);
    WriteFileBytes(dataFolder / "known_hosts",
                   "[127.0.0.1]:" + std::to_string(server_->port()) + " " + server_->HostPublicKey());
  }

 private:
  TempDir dir_;
  std::unique_ptr<SshdServer> server_;
};

class FtpRemote final : public Remote {
 public:
  bool Start(std::string& error) override {
    server_ = std::make_unique<VsftpdServer>(dir_.path(), VsftpdOptions{});
    if (server_->Start()) return true;
    error = server_->error();
    return false;
  }
  std::string TypeAnswer() const override { return "3"; }
  std::string Location() const override { return server_->Location("vault"); }
  std::string User() const override { return TestAccount::kName; }
  std::string Password() const override { return TestAccount::kPassword; }
  std::vector<std::string> Names() const override { return FolderFiles(server_->root() / "vault"); }

 private:
  TempDir dir_;
  std::unique_ptr<VsftpdServer> server_;
};

class CloudAtCostRemote final : public Remote {
 public:
  bool Start(std::string&) override {
    site_ = std::make_unique<CloudAtCostSite>(dir_.path() / "site");
    return true;
  }
  std::string TypeAnswer() const override { return "2"; }
  std::string Location() const override { return site_->url(); }
  std::string User() const override { return site_->user(); }
  std::string Password() const override { return site_->password(); }
  std::vector<std::string> Names() const override {
    std::vector<std::string> names;
    for (const SiteFile& f : site_->Files()) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempDir dir_;
  std::unique_ptr<CloudAtCostSite> site_;
};

enum class Kind { Samba, Sftp, Ftp, CloudAtCost };

std::unique_ptr<Remote> MakeRemote(Kind kind) {
  switch (kind) {
    case Kind::Samba:
      return std::make_unique<SambaRemote>();
    case Kind::Sftp:
      return std::make_unique<SftpRemote>();
    case Kind::Ftp:
      return std::make_unique<FtpRemote>();
    case Kind::CloudAtCost:
      return std::make_unique<CloudAtCostRemote>();
  }
  return nullptr;
}

// From the edit menu: the remote settings (type, location, user, password, store), back in the
// options menu.
std::string SetRemote(const Remote& r) {
  return "4\n2\n3\n1\n" + r.TypeAnswer() + "\n2\n" + r.Location() + "\n3\n" + r.User() + "\n4\n" + r.Password() +
         "\n5\n4\n";
}
// From the options menu: sync, answering the remote copy's password; back in the main menu.
std::string SyncAnswers(const std::string& remoteCopyPassword) { return "6\n" + remoteCopyPassword + "\n7\n5\n"; }

class SyncConverge : public ::testing::TestWithParam<Kind> {};

TEST_P(SyncConverge, TwoDataFoldersConvergeThroughTheRemote) {
  std::unique_ptr<Remote> remote = MakeRemote(GetParam());
  std::string error;
  ASSERT_TRUE(remote->Start(error)) << error;
  Vault a;
  Vault b;
  remote->Prepare(a.data);
  remote->Prepare(b.data);

  // A: a new database with one secret, the remote settings, the first sync.
  ProgramRun first = a.Text(Create("a-pw") + "3\n" + AddSecretAnswers("mail", "", "me", "m-pass") + SetRemote(*remote) +
                            SyncAnswers("a-pw") + "5\n");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_THAT(first.out, HasSubstr("Prompt for password of remote database file ..."));
  EXPECT_THAT(first.out, HasSubstr("Remote data merged into local database ..."));
  EXPECT_THAT(first.out, HasSubstr("logging out ... \n done!\n"));
  EXPECT_THAT(remote->Names(), ElementsAre("PASSWD_0.txt", "PasswdSettings.txt"));

  // B: its own database and master password; its sync opens A's copy with A's password.
  ProgramRun second = b.Text(Create("b-pw") + "3\n" + AddSecretAnswers("shop", "", "shopper", "s-pass") +
                             SetRemote(*remote) + SyncAnswers("a-pw") + "5\n");
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_THAT(remote->Names(), ElementsAre("PASSWD_0.txt", "PASSWD_1.txt", "PasswdSettings.txt"));
  EXPECT_EQ(b.Brief("mail", "b-pw").out, "m-pass\n");

  // A again: B's copy is protected by B's password.
  ProgramRun third = a.Text("a-pw\n3\n4\n" + SyncAnswers("b-pw") + kListAll + "5\n");
  ASSERT_EQ(third.exitCode, 0) << third.out << third.err;
  EXPECT_THAT(ListedNames(third.out), ElementsAre("mail", "shop"));
  EXPECT_EQ(a.Brief("shop", "a-pw").out, "s-pass\n");
  EXPECT_EQ(a.Brief("mail", "a-pw").out, "m-pass\n");
  EXPECT_EQ(b.Brief("shop", "b-pw").out, "s-pass\n");
  EXPECT_THAT(remote->Names(), ElementsAre("PASSWD_0.txt", "PASSWD_1.txt", "PASSWD_2.txt", "PasswdSettings.txt"));
}

INSTANTIATE_TEST_SUITE_P(EveryBackend, SyncConverge,
                         ::testing::Values(Kind::Samba, Kind::Sftp, Kind::Ftp, Kind::CloudAtCost),
                         [](const ::testing::TestParamInfo<Kind>& i) {
                           switch (i.param) {
                             case Kind::Samba:
                               return "Samba";
                             case Kind::Sftp:
                               return "Sftp";
                             case Kind::Ftp:
                               return "Ftp";
                             case Kind::CloudAtCost:
                               return "CloudAtCost";
                           }
                           return "Unknown";
                         });

}  // namespace
}  // namespace quorvel::test
