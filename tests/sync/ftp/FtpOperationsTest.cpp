// The FTP operations against a real vsftpd on loopback, plain and with explicit TLS.
#include <thread>

#include "FtpFixture.h"

namespace quorvel::test {
namespace {

// The bool parameter turns explicit TLS on the server on or off, so each test body runs once over
// plain FTP and once over TLS.
class FtpOperations : public FtpFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FtpOperations, ExistsUploadDownloadDelete) {
  ASSERT_TRUE(StartServer(VsftpdOptions{.tls = GetParam()}));
  const FtpAccount account = Account("vault/db");

  // The first existence check creates the remote folder chain.
  EXPECT_EQ(FtpFileExists(account, "PasswdSettings.txt", killed), -1);
  EXPECT_TRUE(SawProgress("file PasswdSettings.txt not found \n")) << Progress();
  EXPECT_TRUE(std::filesystem::is_directory(server->root() / "vault" / "db"));

  WriteFileBytes(Local("PASSWD"), "line one\nline two\n");
  ASSERT_EQ(FtpUpload(account, Local("PASSWD").c_str(), "PASSWD_0.txt", killed), 0);
  EXPECT_TRUE(SawProgress("PASSWD_0.txt upload is good! ... \n"));
  const std::filesystem::path remote = server->root() / "vault" / "db" / "PASSWD_0.txt";
  EXPECT_EQ(ReadFileBytes(remote), "line one\nline two\n");
  // A good upload leaves no staging file beside the real copy.
  EXPECT_FALSE(std::filesystem::exists(server->root() / "vault" / "db" / "while-uploading.txt"));

  // A second upload under the same name replaces the copy through the staging name.
  WriteFileBytes(Local("PASSWD"), "replaced\n");
  ASSERT_EQ(FtpUpload(account, Local("PASSWD").c_str(), "PASSWD_0.txt", killed), 0);
  EXPECT_EQ(ReadFileBytes(remote), "replaced\n");

  // The existence check has three outcomes: 1 when the file is there, -1 when it is not found (as
  // on the first check above).
  EXPECT_EQ(FtpFileExists(account, "PASSWD_0.txt", killed), 1);
  EXPECT_TRUE(SawProgress("file PASSWD_0.txt exists...\n"));

  // Transfers run in ASCII mode; line ends may come back as "\r\n", the text itself does not change.
  ASSERT_EQ(FtpDownload(account, "PASSWD_0.txt", Local("down.tmp").c_str(), killed), 0);
  std::string down = ReadFileBytes(Local("down.tmp"));
  // Dropping every '\r' lets the comparison hold whether or not the server turned "\n" into
  // "\r\n".
  std::erase(down, '\r');
  EXPECT_EQ(down, "replaced\n");
  // The server log must show a TYPE A command, so ASCII mode was really requested and the text did
  // not merely survive by chance.
  EXPECT_NE(server->Log().find("\"TYPE A\""), std::string::npos);
  EXPECT_TRUE(SawProgress("PASSWD_0.txt downloaded...\n"));
  // A missing remote file makes the download return 1, unlike the existence check's -1.
  EXPECT_EQ(FtpDownload(account, "PASSWD_7.txt", Local("none.tmp").c_str(), killed), 1);
  EXPECT_TRUE(SawProgress("file PASSWD_7.txt not found \n"));

  ASSERT_EQ(FtpDelete(account, "PASSWD_0.txt", killed), 0);
  EXPECT_TRUE(SawProgress("PASSWD_0.txt deleted...\n"));
  EXPECT_FALSE(std::filesystem::exists(remote));
  // Deleting a file that is already gone also returns 1.
  EXPECT_EQ(FtpDelete(account, "PASSWD_0.txt", killed), 1);
  // Even the expected failures above reach the user only as progress lines, never as a message.
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
}

// Gives the instances readable names ending in Plain and Tls instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(PlainAndTls, FtpOperations, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tls" : "Plain"; });

class FtpFailures : public FtpFixture {};

TEST_F(FtpFailures, EmptyRemoteFileGivesAnEmptyLocalFile) {
  ASSERT_TRUE(StartServer());
  const FtpAccount account = Account("");
  // The empty path points the account at the server root, where the zero-byte remote file is
  // written directly.
  WriteFileBytes(server->root() / "PASSWD_0.txt", "");
  // The stale local content proves the download replaces the file rather than leaving old bytes
  // when nothing arrives.
  WriteFileBytes(Local("down.tmp"), "stale");
  ASSERT_EQ(FtpDownload(account, "PASSWD_0.txt", Local("down.tmp").c_str(), killed), 0) << rec.Transcript();
  EXPECT_EQ(ReadFileBytes(Local("down.tmp")), "");
}

TEST_F(FtpFailures, WrongPasswordIsReportedWithCurlsText) {
  ASSERT_TRUE(StartServer());
  const FtpAccount account = Account("db", "wrong");
  EXPECT_EQ(FtpFileExists(account, "PASSWD_0.txt", killed), -1);
  ASSERT_GE(rec.progress().size(), 2u);
  // 67 is libcurl's code for a refused login; the next progress line carries curl's text and must
  // end with a newline.
  EXPECT_EQ(rec.progress()[0], "\nlibcurl error: 67 ");
  EXPECT_EQ(rec.progress()[1].back(), '\n');
  WriteFileBytes(Local("PASSWD"), "x\n");
  EXPECT_EQ(FtpUpload(account, Local("PASSWD").c_str(), "PASSWD_0.txt", killed), 1);
  EXPECT_TRUE(SawProgress("upload of file PASSWD_0.txt failed!... \n"));
}

TEST_F(FtpFailures, MissingLocalFileAndOtherSchemesAreRefused) {
  ASSERT_TRUE(StartServer());
  EXPECT_EQ(FtpUpload(Account(), Local("missing").c_str(), "PASSWD_0.txt", killed), 1);
  // The progress line quotes the local path and the system's error text.
  EXPECT_TRUE(SawProgress("Couldn't open '" + Local("missing") + "': No such file or directory\n"));
  WriteFileBytes(Local("secret"), "local file\n");
  const std::string fileUrl = "file://" + local.str();
  EXPECT_EQ(FtpDownload(FtpAccount{fileUrl, "u", "p"}, "secret", Local("copy").c_str(), killed), 1);
  EXPECT_FALSE(std::filesystem::exists(Local("copy")));
}

}  // namespace
}  // namespace quorvel::test
