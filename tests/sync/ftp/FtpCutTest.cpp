// An FTP server that dies mid-upload, and a sync stopped by the user mid-transfer: the copies
// under real names stay as they were.
#include "FtpFixture.h"

namespace quorvel::test {
namespace {

constexpr std::uintmax_t kBigFile = 48u << 20;
constexpr std::uintmax_t kCutAfter = 1u << 20;

class FtpCut : public FtpFixture {
 protected:
  // Runs `action` while a watcher calls `trigger` once the staged upload grows past kCutAfter.
  void WhenStagingGrows(const std::function<void()>& trigger, const std::function<void()>& action) {
    const std::filesystem::path staged = server->root() / "db" / "while-uploading.txt";
    std::atomic<bool> done{false};
    std::thread watcher([&] {
      std::error_code ec;
      while (!done.load()) {
        if (std::filesystem::exists(staged, ec) && std::filesystem::file_size(staged, ec) > kCutAfter) {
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

  void UploadPreviousCopy() {
    WriteFileBytes(Local("small"), "previous copy\n");
    ASSERT_EQ(FtpUpload(Account(), Local("small").c_str(), "PASSWD_0.txt", killed), 0) << Progress();
    WriteFileBytes(Local("big"), std::string(kBigFile, 'x'));
  }

  void ExpectRealNamesUntouched() {
    EXPECT_FALSE(std::filesystem::exists(server->root() / "db" / "PASSWD_1.txt"));
    EXPECT_EQ(ReadFileBytes(server->root() / "db" / "PASSWD_0.txt"), "previous copy\n");
  }
};

TEST_F(FtpCut, ServerStoppedMidUpload) {
  ASSERT_TRUE(StartServer());
  EXPECT_EQ(FtpFileExists(Account(), "PASSWD_0.txt", killed), -1);  // makes the folder
  UploadPreviousCopy();
  int rc = 0;
  WhenStagingGrows([&] { server->Stop(); },
                   [&] { rc = FtpUpload(Account(), Local("big").c_str(), "PASSWD_1.txt", killed); });
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(SawProgress("upload of file PASSWD_1.txt failed!... \n")) << Progress();
  ExpectRealNamesUntouched();
}

TEST_F(FtpCut, JobKilledMidUpload) {
  ASSERT_TRUE(StartServer());
  EXPECT_EQ(FtpFileExists(Account(), "PASSWD_0.txt", killed), -1);
  UploadPreviousCopy();
  int rc = 0;
  WhenStagingGrows([&] { killed = true; },
                   [&] { rc = FtpUpload(Account(), Local("big").c_str(), "PASSWD_1.txt", killed); });
  EXPECT_EQ(rc, kFtpJobKilled);
  EXPECT_EQ(rec.progress().back(), " job killed ");
  ExpectRealNamesUntouched();
  // Every later step stops at once.
  EXPECT_EQ(FtpFileExists(Account(), "PASSWD_0.txt", killed), kFtpJobKilled);
  EXPECT_EQ(StartFtpFetch(killed), kFtpJobKilled);
}

}  // namespace
}  // namespace quorvel::test
