// The server's host key: asked about on first contact, stored on Yes, and a changed key refused
// before anything (user name, password, files) reaches the server.
#include "SftpFixture.h"
#include "support/ServerProcess.h"

namespace quorvel::test {
namespace {

// Adds a fingerprint from OpenSSH's own tool and a check of the server log for any login attempt.
class SftpHostKey : public SftpFixture {
 protected:
  // The fingerprint as OpenSSH's own tool prints it for the server's current key.
  std::string OpenSshFingerprint() {
    const std::string out = (work.path() / "fingerprint.txt").string();
    // ssh-keygen prints bits, fingerprint, comment and type on one line; the fingerprint is cut
    // from "SHA256:" to the next space, or is empty when absent.
    RunShell("ssh-keygen -l -E sha256 -f '" + (work.path() / "sshd" / "host_ed25519.pub").string() + "'", out);
    const std::string line = ReadFileBytes(out);
    std::filesystem::remove(out);
    const std::size_t start = line.find("SHA256:");
    return start == std::string::npos ? "" : line.substr(start, line.find(' ', start) - start);
  }
  // A "userauth-request" entry in the log means the client sent a login attempt to the server.
  bool ServerSawLogin() const { return server->Log().find("userauth-request") != std::string::npos; }
};

TEST_F(SftpHostKey, FirstContactYesStoresTheKeyAndAsksOnlyOnce) {
  ASSERT_TRUE(StartServer({}, /*trust=*/false));
  // The recorder answers Yes to the trust question.
  rec.Answer(true);
  ASSERT_EQ(Connect(), 0) << rec.Transcript();
  // The only message is the trust question itself.
  ASSERT_EQ(rec.messages().size(), 1u);
  const std::string fingerprint = OpenSshFingerprint();
  ASSERT_FALSE(fingerprint.empty());
  EXPECT_EQ(rec.messages()[0].text, "The server [127.0.0.1]:" + std::to_string(server->port()) +
                                        " is not known yet.\nIts ssh-ed25519 host key has the fingerprint\n" +
                                        fingerprint +
                                        "\nCompare it with the fingerprint the server's administrator gave you.\n"
                                        "Trust this key and connect?");
  // The stored line is the bracketed host, then the key type and encoded key up to the last space,
  // dropping the trailing comment.
  EXPECT_EQ(ReadFileBytes(KnownHostsPath()), "[127.0.0.1]:" + std::to_string(server->port()) + " " +
                                                 server->HostPublicKey().substr(0, server->HostPublicKey().rfind(' ')) +
                                                 "\n");
  SftpShutdown(session);
  ASSERT_EQ(Connect(), 0) << rec.Transcript();
  // The stored key is trusted on the second connection, so no new question appears.
  EXPECT_EQ(rec.messages().size(), 1u) << rec.Transcript();
}

TEST_F(SftpHostKey, FirstContactNoSendsNothing) {
  ASSERT_TRUE(StartServer({}, /*trust=*/false));
  rec.Answer(false);
  EXPECT_NE(Connect(), 0);
  EXPECT_TRUE(rec.Saw("was not trusted. Nothing was sent to the server.")) << rec.Transcript();
  // After a No the known-hosts file is never created, and the login never reaches the server.
  EXPECT_FALSE(std::filesystem::exists(KnownHostsPath()));
  EXPECT_FALSE(ServerSawLogin()) << server->Log();
  EXPECT_FALSE(session.IsOpen());
}

TEST_F(SftpHostKey, ChangedKeyIsRefusedNamingBothFingerprints) {
  ASSERT_TRUE(StartServer());
  const std::string known = ReadFileBytes(KnownHostsPath());
  // The old fingerprint is read before the key is replaced; if the two prints were equal the test
  // would prove nothing.
  const std::string oldPrint = OpenSshFingerprint();
  server->Stop();
  server->NewHostKey();
  ASSERT_TRUE(server->Start()) << server->error();
  const std::string newPrint = OpenSshFingerprint();
  ASSERT_NE(oldPrint, newPrint);
  // An empty settings file shows, at the end, that nothing was downloaded.
  WriteFileBytes(SettingsTemp(), "");
  EXPECT_NE(Connect(), 0);
  ASSERT_EQ(rec.messages().size(), 1u) << rec.Transcript();
  const std::string& text = rec.messages()[0].text;
  EXPECT_NE(text.find("WARNING: the host key of [127.0.0.1]:" + std::to_string(server->port()) + " has changed!"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Known key:   ssh-ed25519 " + oldPrint), std::string::npos) << text;
  EXPECT_NE(text.find("Offered key: ssh-ed25519 " + newPrint), std::string::npos) << text;
  EXPECT_NE(text.find("nothing was sent"), std::string::npos) << text;
  // The style has no Yes/No buttons: a changed key is refused, never asked about.
  EXPECT_EQ(rec.messages()[0].style & kMbYesNo, 0u);  // refused outright, not asked
  EXPECT_FALSE(ServerSawLogin()) << server->Log();
  // The known-hosts file keeps the old key and no downloaded settings arrive.
  EXPECT_EQ(ReadFileBytes(KnownHostsPath()), known);
  EXPECT_EQ(ReadFileBytes(SettingsTemp()), "");
}

TEST_F(SftpHostKey, UnreadableKnownHostsRefuses) {
  ASSERT_TRUE(StartServer({}, /*trust=*/false));
  // A folder at the known-hosts path makes reading fail, and the connection is refused without a
  // login attempt.
  std::filesystem::create_directories(KnownHostsPath());  // a folder where the file should be
  EXPECT_NE(Connect(), 0);
  EXPECT_TRUE(rec.Saw("Unable to read the known hosts file")) << rec.Transcript();
  EXPECT_FALSE(ServerSawLogin());
}

}  // namespace
}  // namespace quorvel::test
