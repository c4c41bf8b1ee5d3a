// A server that dies mid-transfer: the sync hears about it, and no partial file ever carries a
// real copy's name.
#include "SftpFixture.h"

namespace quorvel::test {
namespace {

constexpr std::uintmax_t kBigFile = 48u << 20;
constexpr std::uintmax_t kCutAfter = 1u << 20;

class SftpCut : public SftpFixture {
 protected:
  // 48u << 20 is 50,331,648 bytes, 48 times the 1 MiB cut point, so the server can be stopped
  // while the transfer is well under way.
  std::string BigLocalFile() {
    const std::string path = (data.path() / "big.txt").string();
    WriteFileBytes(path, std::string(kBigFile, 'x'));
    return path;
  }
};

TEST_F(SftpCut, UploadCutLeavesTheRealNamesAlone) {
  ASSERT_TRUE(StartServer());
  ASSERT_EQ(Connect(), 0) << rec.Transcript();
  const std::string small = (data.path() / "small.txt").string();
  WriteFileBytes(small, "previous copy\n");
  ASSERT_EQ(SftpUpload(session, small.c_str(), "PASSWD_0.txt", killed), 0);
  const std::string big = BigLocalFile();
  int rc = 0;
  // The watcher follows the staging file at the server root and stops the server once more than 1
  // MiB has been staged.
  WhenFileGrows(
      server->root() / "while-uploading.txt", kCutAfter, [&] { server->Stop(); },
      [&] {
        rc = SftpUpload(session, big.c_str(), "PASSWD_1.txt", killed);
        // Should the first upload finish before the cut, the second one, under the existing name,
        // is cut instead; either way PASSWD_0.txt must keep its old content.
        if (rc == 0) rc = SftpUpload(session, big.c_str(), "PASSWD_0.txt", killed);
      });
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(rec.Saw("via SFTP broke off")) << rec.Transcript();
  EXPECT_FALSE(std::filesystem::exists(server->root() / "PASSWD_1.txt"));
  EXPECT_EQ(ReadFileBytes(server->root() / "PASSWD_0.txt"), "previous copy\n");
}

TEST_F(SftpCut, DownloadCutIsAFailureNotAShortFile) {
  ASSERT_TRUE(StartServer());
  WriteFileBytes(server->root() / "PASSWD_0.txt", std::string(kBigFile, 'y'));
  // The file is written as the test runner and handed to the account so the server can read it for
  // the download.
  ASSERT_TRUE(GiveToTestAccount(server->root() / "PASSWD_0.txt"));
  ASSERT_EQ(Connect(), 0) << rec.Transcript();
  const std::string local = (data.path() / "down.tmp").string();
  int rc = 0;
  // Here the growing file is the local target, as the download writes it.
  WhenFileGrows(local, kCutAfter, [&] { server->Stop(); },
                [&] { rc = SftpDownload(session, local.c_str(), "PASSWD_0.txt", killed); });
  // A cut download returns -1, not the upload's 1, so a partial file is never reported as a
  // success.
  EXPECT_EQ(rc, -1);
  EXPECT_TRUE(rec.Saw("Download of \"PASSWD_0.txt\" via SFTP broke off")) << rec.Transcript();
}

}  // namespace
}  // namespace quorvel::test
