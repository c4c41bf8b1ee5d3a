// The SFTP operations against a real OpenSSH server on loopback.
#include "SftpFixture.h"

namespace quorvel::test {
namespace {

// Uses SftpFixture unchanged; each test starts its own loopback server with StartServer, and
// Connect(folder) is expected to create the remote folder chain and download any settings copy
// into SettingsTemp.
class SftpOperations : public SftpFixture {};

// One session runs through upload, overwrite, existence checks, stat, download, delete and
// shutdown in that order, because each step relies on files the earlier steps left on the server.
TEST_F(SftpOperations, FetchMakesTheFolderChainAndTheFilesGoRoundTrip) {
  ASSERT_TRUE(StartServer());
  // SettingsTemp is emptied first, so an empty read after Connect shows that nothing was
  // downloaded from a folder with no settings file.
  WriteFileBytes(SettingsTemp(), "");
  ASSERT_EQ(Connect("vault/db"), 0) << rec.Transcript();
  EXPECT_TRUE(std::filesystem::is_directory(server->root() / "vault" / "db"));
  EXPECT_EQ(ReadFileBytes(SettingsTemp()), "");  // no settings copy yet: nothing downloaded
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();

  const std::string local = (data.path() / "PASSWD").string();
  WriteFileBytes(local, "first copy\n");
  ASSERT_EQ(SftpUpload(session, local.c_str(), "vault/db/PASSWD_0.txt", killed), 0) << rec.Transcript();
  const std::filesystem::path remote = server->root() / "vault" / "db" / "PASSWD_0.txt";
  EXPECT_EQ(ReadFileBytes(remote), "first copy\n");
  // Uploads are staged under "while-uploading.txt" and then renamed, so after a successful upload
  // the staging name must be gone.
  EXPECT_FALSE(std::filesystem::exists(server->root() / "vault" / "db" / "while-uploading.txt"));
  // Only the permission bits are compared: the uploaded copy must be readable and writable by its
  // owner alone (mode 0600).
  EXPECT_EQ(std::filesystem::status(remote).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // Replacing an existing copy goes through the staging name as well.
  WriteFileBytes(local, "second copy, longer\n");
  ASSERT_EQ(SftpUpload(session, local.c_str(), "vault/db/PASSWD_0.txt", killed), 0) << rec.Transcript();
  EXPECT_EQ(ReadFileBytes(remote), "second copy, longer\n");

  // SftpFileExists reports 1 for a present file and 0 for an absent one, relative to the folder
  // part of the location.
  EXPECT_EQ(SftpFileExists(session, server->Location("vault/db"), "PASSWD_0.txt"), 1);
  EXPECT_EQ(SftpFileExists(session, server->Location("vault/db"), "PASSWD_9.txt"), 0);
  EXPECT_EQ(SftpStat(session, "vault/db"), 2);

  const std::string back = (data.path() / "back.tmp").string();
  ASSERT_EQ(SftpDownload(session, back.c_str(), "vault/db/PASSWD_0.txt", killed), 0) << rec.Transcript();
  EXPECT_EQ(ReadFileBytes(back), "second copy, longer\n");
  // A missing remote file makes SftpDownload return 1, not -1, and log the SFTP open failure
  // together with the server's error code.
  EXPECT_EQ(SftpDownload(session, back.c_str(), "vault/db/PASSWD_9.txt", killed), 1);
  EXPECT_TRUE(rec.Saw("Unable to open file \"vault/db/PASSWD_9.txt\" with SFTP. error: 2\n")) << rec.Transcript();

  EXPECT_EQ(DeleteSftpFile(session, server->Location("vault/db"), "PASSWD_0.txt"), 0);
  EXPECT_FALSE(std::filesystem::exists(remote));
  // Deleting the same file a second time must fail and log the delete error with the server's
  // code.
  EXPECT_NE(DeleteSftpFile(session, server->Location("vault/db"), "PASSWD_0.txt"), 0);
  EXPECT_TRUE(rec.Saw("delete of \"vault/db/PASSWD_0.txt\" failed: error = 2\n")) << rec.Transcript();

  // After SftpShutdown the session is closed, and SftpStat returns -1 instead of reaching the
  // server.
  SftpShutdown(session);
  EXPECT_FALSE(session.IsOpen());
  EXPECT_EQ(SftpStat(session, "vault/db"), -1);
}

TEST_F(SftpOperations, FetchDownloadsAnExistingSettingsCopy) {
  ASSERT_TRUE(StartServer());
  std::filesystem::create_directories(server->root() / "db");
  WriteFileBytes(server->root() / "db" / "PasswdSettings.txt", "remote settings\n");
  // The folder and file written straight into the server root are handed to the test account
  // before Connect reads them.
  ASSERT_TRUE(GiveToTestAccount(server->root() / "db"));
  ASSERT_EQ(Connect("db"), 0) << rec.Transcript();
  EXPECT_EQ(ReadFileBytes(SettingsTemp()), "remote settings\n");
  EXPECT_EQ(SftpFileExists(session, server->Location("db"), "PasswdSettings.txt"), 1);
}

TEST_F(SftpOperations, AFileInTheFolderChainStopsTheFetch) {
  ASSERT_TRUE(StartServer());
  // A plain file at the place of the first folder in the chain stops Connect with -1, and the
  // message names that component.
  WriteFileBytes(server->root() / "vault", "not a folder");
  ASSERT_TRUE(GiveToTestAccount(server->root() / "vault"));
  EXPECT_EQ(Connect("vault/db"), -1);
  EXPECT_TRUE(rec.Saw("\"vault\" exists but is not a directory. Unable to open this folder.\n")) << rec.Transcript();
}

TEST_F(SftpOperations, NoServerOnThePortIsReported) {
  ASSERT_TRUE(StartServer());
  server->Stop();
  // A port nothing listens on (another test's server may have taken the stopped one's by now).
  server->UsePort(FreeLoopbackPort());
  // Two messages are expected, and only their starts are compared with rfind(..., 0): the connect
  // error from DownloadSftpFiles, then the host and the port that was tried.
  EXPECT_NE(Connect(), 0);
  const std::string port = std::to_string(server->port());
  ASSERT_EQ(rec.messages().size(), 2u) << rec.Transcript();
  EXPECT_EQ(rec.messages()[0].text.rfind("In DownloadSftpFiles: connect error = ", 0), 0u) << rec.Transcript();
  EXPECT_EQ(rec.messages()[1].text.rfind("failed to connect to 127.0.0.1 on port " + port + "!\n", 0), 0u)
      << rec.Transcript();
  EXPECT_FALSE(session.IsOpen());
  // A location that does not parse, here one with the non-numeric port "http", is refused with -1
  // and a parse message.
  EXPECT_EQ(DownloadSftpFiles(session, SftpAccount{"host:http", "u", "p", data.str()}, SettingsTemp().c_str(), killed),
            -1);
  EXPECT_TRUE(rec.Saw("Can't parse remote server host:http\n"));
}

// killed is polled between steps. Set before Connect, it yields kSftpJobKilled with no open
// session. Set before an upload, it stops before the remote file appears, and " job killed " is
// the last progress text.
TEST_F(SftpOperations, JobKilledStopsBetweenSteps) {
  ASSERT_TRUE(StartServer());
  killed = true;
  EXPECT_EQ(Connect(), kSftpJobKilled);
  EXPECT_FALSE(session.IsOpen());
  killed = false;
  ASSERT_EQ(Connect(), 0) << rec.Transcript();
  const std::string local = (data.path() / "PASSWD").string();
  WriteFileBytes(local, "copy\n");
  killed = true;
  EXPECT_EQ(SftpUpload(session, local.c_str(), "PASSWD_0.txt", killed), kSftpJobKilled);
  EXPECT_FALSE(std::filesystem::exists(server->root() / "PASSWD_0.txt"));
  EXPECT_EQ(rec.progress().back(), " job killed ");
}

}  // namespace
}  // namespace quorvel::test
