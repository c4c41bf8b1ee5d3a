// Splitting share locations, and the smb:// URLs of share paths.
#include <gtest/gtest.h>

#include "sync/share/ShareFs.h"
#include "sync/share/ShareLocation.h"

namespace quorvel::test {
namespace {

// `host` is the backslash form of the server and share part, left empty for a plain folder. `path`
// is the remainder in backslash form.
struct LocationCase {
  const char* location;
  int result;
  const char* host;
  const char* path;
};

TEST(ShareLocationTest, SplitsUncPathsAndFolders) {
  const LocationCase cases[] = {
      {"\\\\server\\share", kShareParseOk, "\\\\server\\share", ""},
      {"\\\\server\\share\\", kShareParseOk, "\\\\server\\share", ""},
      {"\\\\server\\share\\a\\b", kShareParseOk, "\\\\server\\share", "a\\b"},
      {"//server/share/a/b", kShareParseOk, "\\\\server\\share", "a\\b"},
      {"smb://server:4455/share/a", kShareParseOk, "\\\\server:4455\\share", "a"},
      {"SMB://server/share", kShareParseOk, "\\\\server\\share", ""},
      {"/mnt/vault/db", kShareParseOk, "", "\\mnt\\vault\\db"},
      {"vault", kShareParseOk, "", "vault"},
      {"", kShareParseEmpty, "", ""},
      {"x", kShareParseTooShort, "", ""},
      {"\\\\s", kShareParseTooShort, "", ""},
      {"\\\\server", kShareParseNoShare, "", ""},
      {"\\\\server\\", kShareParseShareTooShort, "", ""},
  };
  for (const LocationCase& c : cases) {
    // Both outputs start as "junk", so every case, failures included, proves that
    // ParseShareLocation overwrites them.
    std::string host = "junk";
    std::string path = "junk";
    EXPECT_EQ(ParseShareLocation(c.location, host, path), c.result) << c.location;
    EXPECT_EQ(host, c.host) << c.location;
    EXPECT_EQ(path, c.path) << c.location;
  }
}

TEST(ShareLocationTest, FullPathsAndUrls) {
  // With a host, the parts are joined by a backslash. With an empty host, the path passes through
  // unchanged.
  EXPECT_EQ(ShareFullPath("\\\\srv\\vault", "a\\PasswdSettings.txt"), "\\\\srv\\vault\\a\\PasswdSettings.txt");
  EXPECT_EQ(ShareFullPath("", "\\mnt\\v\\PASSWD_0.txt"), "\\mnt\\v\\PASSWD_0.txt");
  EXPECT_EQ(ShareJoin("", "PASSWD_0.txt"), "PASSWD_0.txt");
  EXPECT_EQ(LocalSharePath("\\mnt\\v\\PASSWD_0.txt"), "/mnt/v/PASSWD_0.txt");
  // SmbUrl turns backslashes into slashes and keeps the port and the space as they are.
  EXPECT_EQ(SmbUrl("\\\\127.0.0.1:4455\\vault\\team db\\PASSWD_0.txt"),
            "smb://127.0.0.1:4455/vault/team db/PASSWD_0.txt");
  // URL syntax inside a folder name stays part of the name.
  EXPECT_EQ(SmbUrl("\\\\srv\\vault\\100%?#"), "smb://srv/vault/100%25%3F%23");
}

}  // namespace
}  // namespace quorvel::test
