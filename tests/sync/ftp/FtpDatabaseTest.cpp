// A database copy survives the ASCII transfers of the FTP backend: whatever line ends the
// server hands back, the copy opens with its password and holds the same secrets.
#include "FtpFixture.h"
#include "dbfile/Database.h"
#include "messages/ResultCodes.h"
#include "store/SecretTable.h"

namespace quorvel::test {
namespace {

constexpr const char* kFixturePassword = "Tessaly fixture 19";

struct OpenedCopy {
  SecretTable table;
  RemoteSettings remote;
  DatabaseOptions options;
  SecretString masterPassword;
  bool firstRun = false;
  bool loadFailed = false;
  DatabaseSession session{.table = table,
                          .remote = remote,
                          .options = options,
                          .masterPassword = masterPassword,
                          .firstRun = firstRun,
                          .loadFailed = loadFailed};
  ~OpenedCopy() { FreeTable(table); }

  int Open(const std::string& path) {
    session.enterMasterPassword = [](SecretString& out) {
      out = kFixturePassword;
      return kResultOk;
    };
    session.exitProgram = [](int) {};
    return OpenDatabase(session, path);
  }
  // Name, user and password of every record, one line each.
  std::string Secrets() const {
    std::string all;
    for (std::int32_t r = 1; r <= table.count; ++r) {
      for (const auto* field : {&table.SysName, &table.SysUN, &table.SysPW}) {
        all += (*field)[r] ? std::string((*field)[r]->view()) : "-";
        all += '|';
      }
      all += '\n';
    }
    return all;
  }
};

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class FtpDatabase : public FtpFixture {};

TEST_F(FtpDatabase, CopyOpensAfterTheRoundTrip) {
  ASSERT_TRUE(StartServer());
  const std::string fixture = std::string(QUORVEL_TEST_DATA_DIR) + "/dbfile/format19_three_cycles.passwd";
  OpenedCopy original;
  ASSERT_EQ(original.Open(fixture), kResultOk) << rec.Transcript();
  ASSERT_GT(original.table.count, 0);

  // As written here ("\n") and as a copy made on Windows carries it ("\r\n").
  EXPECT_EQ(FtpFileExists(Account(), "PASSWD_0.txt", killed), -1);  // the sync's first step makes the folder
  const std::string bytes = ReadFileBytes(fixture);
  for (const std::string& variant : {bytes, WithCrLf(bytes)}) {
    WriteFileBytes(Local("PASSWD"), variant);
    OpenedCopy sent;
    ASSERT_EQ(sent.Open(Local("PASSWD")), kResultOk) << rec.Transcript();
    ASSERT_EQ(FtpUpload(Account(), Local("PASSWD").c_str(), "PASSWD_0.txt", killed), 0) << Progress();
    ASSERT_EQ(FtpDownload(Account(), "PASSWD_0.txt", Local("down.tmp").c_str(), killed), 0) << Progress();
    OpenedCopy copy;
    ASSERT_EQ(copy.Open(Local("down.tmp")), kResultOk) << rec.Transcript();
    EXPECT_EQ(copy.Secrets(), original.Secrets());
  }
}

}  // namespace
}  // namespace quorvel::test
