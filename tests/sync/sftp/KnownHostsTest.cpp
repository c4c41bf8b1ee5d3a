// The known-hosts file: matching, changed and revoked keys, and the lines we write.
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "sync/sftp/KnownHosts.h"

namespace quorvel::test {
namespace {

// Wire-form key blobs: a length-prefixed type name followed by key bytes.
std::string Blob(const std::string& type, const std::string& body) {
  // The four length bytes are big-endian, with only the low two filled, so type names must stay
  // under 65536 bytes; "ssh-ed25519" gives 0,0,0,11.
  std::string blob;
  blob += static_cast<char>(0);
  blob += static_cast<char>(0);
  blob += static_cast<char>(type.size() >> 8);
  blob += static_cast<char>(type.size() & 0xFF);
  return blob + type + body;
}

// The key bytes are length-prefixed too: 0x20 announces the 32 bytes that follow. The two keys
// differ only in their fill byte.
const std::string kKeyA = Blob("ssh-ed25519", std::string("\0\0\0\x20", 4) + std::string(32, 'A'));
const std::string kKeyB = Blob("ssh-ed25519", std::string("\0\0\0\x20", 4) + std::string(32, 'B'));

// Each line ends in "\n". With an empty host field the line starts with a space, which the tests
// strip with substr(1) to add their own prefix.
std::string Line(const std::string& hosts, const std::string& blob) { return KnownHostLine(hosts, blob); }

// Names are lowercased; the port is dropped only when it is 22, and any other port brackets the
// host, IPv6 included.
TEST(KnownHosts, NamesCarryThePortUnlessItIs22) {
  EXPECT_EQ(KnownHostName("Vault.Example", "22"), "vault.example");
  EXPECT_EQ(KnownHostName("127.0.0.1", "2222"), "[127.0.0.1]:2222");
  EXPECT_EQ(KnownHostName("::1", "2222"), "[::1]:2222");
}

TEST(KnownHosts, WrittenLinesReadBack) {
  const std::string line = Line("[127.0.0.1]:2222", kKeyA);
  // The 29 characters are the 16-character host, a space, the 11-character type and another space.
  EXPECT_EQ(line.substr(0, 29), "[127.0.0.1]:2222 ssh-ed25519 ");
  EXPECT_EQ(CheckKnownHost(line, "[127.0.0.1]:2222", kKeyA).status, HostKeyStatus::Trusted);
  // Without its port the name no longer matches, so the key is Unknown rather than Trusted.
  EXPECT_EQ(CheckKnownHost(line, "127.0.0.1", kKeyA).status, HostKeyStatus::Unknown);
}

TEST(KnownHosts, AnotherKeyForTheHostIsAChangeNamingTheKnownKey) {
  // Changed also hands back the stored blob, so the caller can show both keys.
  const HostKeyCheck check = CheckKnownHost(Line("vault", kKeyA), "vault", kKeyB);
  EXPECT_EQ(check.status, HostKeyStatus::Changed);
  EXPECT_EQ(check.knownBlob, kKeyA);
  // A second line with the offered key (a key rotation the user accepted) trusts it.
  EXPECT_EQ(CheckKnownHost(Line("vault", kKeyA) + Line("vault", kKeyB), "vault", kKeyB).status,
            HostKeyStatus::Trusted);
}

struct PatternCase {
  const char* hosts;
  const char* name;
  HostKeyStatus status;
};

TEST(KnownHosts, HostPatterns) {
  // The cases cover comma lists, case-insensitive matching, * and ? wildcards, bracketed names
  // with ports, a negated name that overrides an earlier match, and the hashed form.
  const PatternCase cases[] = {
      {"alpha,vault", "vault", HostKeyStatus::Trusted},
      {"VAULT", "vault", HostKeyStatus::Trusted},
      {"*.example", "vault.example", HostKeyStatus::Trusted},
      {"vault?", "vault1", HostKeyStatus::Trusted},
      {"[127.0.0.*]:2222", "[127.0.0.1]:2222", HostKeyStatus::Trusted},
      {"[127.0.0.1]:2222", "1", HostKeyStatus::Unknown},
      {"*.example,!evil.example", "evil.example", HostKeyStatus::Unknown},
      {"alpha", "vault", HostKeyStatus::Unknown},
      // Hashed form: HMAC-SHA1 of "vault" keyed with a salt of 20 zero bytes.
      {"|1|AAAAAAAAAAAAAAAAAAAAAAAAAAA=|Xv9P5UR+hj4XPmwCqyJSE+WX55I=", "vault", HostKeyStatus::Trusted},
      {"|1|AAAAAAAAAAAAAAAAAAAAAAAAAAA=|Xv9P5UR+hj4XPmwCqyJSE+WX55I=", "other", HostKeyStatus::Unknown},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(CheckKnownHost(Line(c.hosts, kKeyA), c.name, kKeyA).status, c.status) << c.hosts << " / " << c.name;
  }
}

TEST(KnownHosts, RevokedKeyIsRefusedEvenWhenListed) {
  // The revoked line uses the wildcard host, so it covers "vault" even though a plain line trusts
  // the same key.
  const std::string file = Line("vault", kKeyA) + "@revoked * " + Line("", kKeyA).substr(1);
  EXPECT_EQ(CheckKnownHost(file, "vault", kKeyA).status, HostKeyStatus::Revoked);
}

TEST(KnownHosts, MalformedLinesAreSkipped) {
  const std::string file = "# comment\n\n   \nvault\nvault ssh-ed25519\nvault ssh-ed25519 !!notbase64!!\n"
                           "vault ssh-rsa " + Line("", kKeyB).substr(13) +  // type field does not match the blob
                           "@cert-authority vault " + Line("", kKeyB).substr(1) + Line("vault", kKeyA);
  // Only the last line is a valid entry for "vault", so kKeyA is trusted, and kKeyB counts as a
  // change rather than as unknown.
  EXPECT_EQ(CheckKnownHost(file, "vault", kKeyA).status, HostKeyStatus::Trusted);
  EXPECT_EQ(CheckKnownHost(file, "vault", kKeyB).status, HostKeyStatus::Changed);
}

TEST(KnownHosts, CrLfFilesAreRead) {
  std::string line = Line("vault", kKeyA);
  // The "\r" goes just before the final "\n", as a line from a CRLF file ends.
  line.insert(line.size() - 1, "\r");
  EXPECT_EQ(CheckKnownHost(line, "vault", kKeyA).status, HostKeyStatus::Trusted);
}

TEST(KnownHosts, TypeAndFingerprint) {
  EXPECT_EQ(HostKeyType(kKeyA), "ssh-ed25519");
  // Three bytes cannot even hold the length prefix, so the type is empty.
  EXPECT_EQ(HostKeyType("\0\0\0"), "");
  // The prefix claims 0x40 bytes, but only five follow, so the type is empty rather than read past
  // the end.
  EXPECT_EQ(HostKeyType(std::string("\0\0\0\x40", 4) + "short"), "");
  // SHA-256 of the empty string, unpadded base64, as OpenSSH prints it.
  EXPECT_EQ(HostKeyFingerprint(""), "SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU");
}

TEST(KnownHosts, AppendCreatesAPrivateFile) {
  TempDir dir;
  const std::string path = (dir.path() / "known_hosts").string();
  ASSERT_EQ(AppendKnownHost(path, Line("vault", kKeyA)), 0);
  ASSERT_EQ(AppendKnownHost(path, Line("other", kKeyB)), 0);
  EXPECT_EQ(ReadFileBytes(path), Line("vault", kKeyA) + Line("other", kKeyB));
  // Only the owner's read and write bits may be set.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // A missing parent folder is not created; the append reports failure with a nonzero result.
  EXPECT_NE(AppendKnownHost((dir.path() / "missing" / "known_hosts").string(), "x\n"), 0);
}

}  // namespace
}  // namespace quorvel::test
