// Splitting an SFTP location into host, port and path.
#include <gtest/gtest.h>

#include <ostream>

#include "sync/sftp/SftpBackend.h"

namespace quorvel::test {
namespace {

// One row of the table: the location text, the code ParseSftpLocation should return (0 accepted,
// -1 refused), and the host, port and path it should fill in.
struct LocationCase {
  const char* location;
  int result;
  const char* host;
  const char* port;
  const char* path;
};

// Lets gtest name a failing row by its quoted location instead of printing the struct's raw bytes.
void PrintTo(const LocationCase& c, std::ostream* os) { *os << '"' << c.location << '"'; }

class SftpLocationCases : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SftpLocationCases, Splits) {
  const LocationCase& c = GetParam();
  SftpLocation where;
  ASSERT_EQ(ParseSftpLocation(c.location, where), c.result) << c.location;
  // A refused location fills nothing worth checking, so host, port and path are compared only for
  // rows expecting 0.
  if (c.result != 0) return;
  EXPECT_EQ(where.host, c.host);
  EXPECT_EQ(where.port, c.port);
  EXPECT_EQ(where.path, c.path);
}

// Accepted rows: a missing or empty port becomes "22". One slash after the host or port is dropped
// and a second is kept, so "//srv/vault" gives "/srv/vault". A trailing slash is dropped, and a
// colon after the first slash belongs to the path. Brackets hold an IPv6 host, and a bare "::1" is
// taken whole as the host. Refused rows: empty input, an empty host, a non-numeric port, ports 0
// and 70000, an unclosed bracket, and text straight after "]".
INSTANTIATE_TEST_SUITE_P(
    Table, SftpLocationCases,
    ::testing::Values(LocationCase{"vaultsrv:2222/vault/db", 0, "vaultsrv", "2222", "vault/db"},
                      LocationCase{"10.0.0.5", 0, "10.0.0.5", "22", ""},
                      LocationCase{"vaultsrv:", 0, "vaultsrv", "22", ""},
                      LocationCase{"vaultsrv:/db", 0, "vaultsrv", "22", "db"},
                      LocationCase{"vaultsrv/db/", 0, "vaultsrv", "22", "db"},
                      LocationCase{"vaultsrv/", 0, "vaultsrv", "22", ""},
                      LocationCase{"vaultsrv//srv/vault", 0, "vaultsrv", "22", "/srv/vault"},
                      LocationCase{"vaultsrv/a:b", 0, "vaultsrv", "22", "a:b"},
                      LocationCase{"[::1]:2222/db", 0, "::1", "2222", "db"},
                      LocationCase{"[fe80::1]", 0, "fe80::1", "22", ""},
                      LocationCase{"::1", 0, "::1", "22", ""},
                      LocationCase{"", -1, "", "", ""},
                      LocationCase{":22/db", -1, "", "", ""},
                      LocationCase{"host:http/db", -1, "", "", ""},
                      LocationCase{"host:70000", -1, "", "", ""},
                      LocationCase{"host:0", -1, "", "", ""},
                      LocationCase{"[::1", -1, "", "", ""},
                      LocationCase{"[::1]x", -1, "", "", ""}));

// The slash is added only when the path is non-empty and does not already end in one: "" gives the
// bare name, and "/" gives "/PasswdSettings.txt" rather than a doubled slash.
TEST(SftpRemotePath, SlashOnlyBetweenAPathAndTheName) {
  EXPECT_EQ(SftpRemotePath("", "PASSWD_0.txt"), "PASSWD_0.txt");
  EXPECT_EQ(SftpRemotePath("vault/db", "PASSWD_0.txt"), "vault/db/PASSWD_0.txt");
  EXPECT_EQ(SftpRemotePath("/", "PasswdSettings.txt"), "/PasswdSettings.txt");
}

}  // namespace
}  // namespace quorvel::test
