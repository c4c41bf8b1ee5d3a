// Logging in: exactly one method, in the order password, keyboard-interactive, public key.
#include <fcntl.h>
#include <unistd.h>

#include "SftpFixture.h"

namespace quorvel::test {
namespace {

// Builds on the sshd fixture; each test picks the login methods the server offers and checks which
// single one the client used.
class SftpAuth : public SftpFixture {
 protected:
  // Authorises a fresh ed25519 key in ~/.ssh/<name> protected with `passPhrase`.
  void AuthoriseKey(const char* name, const std::string& passPhrase) {
    // The key lands under the HOME the fixture points at its own folder, where the client looks
    // for ~/.ssh keys.
    const std::filesystem::path key = home_.path() / ".ssh" / name;
    ASSERT_TRUE(MakeEd25519Key(key, passPhrase));
    // Overwrites the server's authorized keys, so only the newest key is accepted.
    WriteFileBytes(server->authorizedKeys(), ReadFileBytes(key.string() + ".pub"));
  }
  // Looks for an exact match among the progress lines; a partial match does not count.
  bool SawProgress(const std::string& line) const {
    for (const std::string& p : rec.progress()) {
      if (p == line) return true;
    }
    return false;
  }
};

TEST_F(SftpAuth, PasswordIsTheOnlyMethodTriedWhenOffered) {
  // A usable key is on hand, yet with password login offered the public key is never tried.
  ASSERT_TRUE(StartServer(SshdOptions{.password = true, .keyboardInteractive = false, .publicKey = true}));
  AuthoriseKey("id_ed25519", "");
  ASSERT_EQ(Connect(), 0) << rec.Transcript();
  EXPECT_TRUE(SawProgress("Authenticating by password.\n"));
  EXPECT_FALSE(SawProgress("\tAuthenticating by public key.\n"));
  EXPECT_TRUE(session.IsOpen());
}

TEST_F(SftpAuth, WrongPasswordFailsWithOneAttempt) {
  ASSERT_TRUE(StartServer());
  EXPECT_NE(Connect("", "not the password"), 0);
  // The transcript holds exactly one failure line, and the server log below shows no fallback to
  // keyboard-interactive.
  EXPECT_EQ(rec.Transcript(), "Authentication by password failed.\n");
  EXPECT_FALSE(session.IsOpen());
  EXPECT_EQ(server->Log().find("method keyboard-interactive"), std::string::npos);
}

TEST_F(SftpAuth, PublicKeyUsesTheRemotePasswordAsPassPhrase) {
  ASSERT_TRUE(StartServer(SshdOptions{.password = false, .keyboardInteractive = false, .publicKey = true}));
  // The key's pass phrase is the account password, the only secret the client is given.
  AuthoriseKey("id_ed25519", TestAccount::kPassword);
  ASSERT_EQ(Connect(), 0) << rec.Transcript();
  EXPECT_TRUE(SawProgress("\tAuthentication by public key succeeded.\n"));
}

TEST_F(SftpAuth, PublicKeyFailsWithoutAnAcceptedKey) {
  ASSERT_TRUE(StartServer(SshdOptions{.password = false, .keyboardInteractive = false, .publicKey = true}));
  // A key the server does not know, and none at all, both end in the same failure.
  ASSERT_TRUE(MakeEd25519Key(home_.path() / ".ssh" / "id_ed25519", ""));
  EXPECT_NE(Connect(), 0);
  EXPECT_EQ(rec.Transcript(), "\tAuthentication by public key failed!\n");
  std::filesystem::remove(home_.path() / ".ssh" / "id_ed25519");
  EXPECT_NE(Connect(), 0);
}

TEST_F(SftpAuth, KeyboardInteractiveAnswersFromStandardInput) {
  ASSERT_TRUE(StartServer(SshdOptions{.password = false, .keyboardInteractive = true, .publicKey = true}));
  // The answer arrives on standard input as a user would type it.
  int pipeFds[2];
  // The typed answer, with "\r\n", is written in full and the writing end closed, so reading stops
  // after that one line.
  ASSERT_EQ(pipe(pipeFds), 0);
  const std::string typed = std::string(TestAccount::kPassword) + "\r\n";
  ASSERT_EQ(write(pipeFds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  close(pipeFds[1]);
  // Standard input is swapped for the pipe and restored afterwards; clearerr resets the stdio
  // error and end-of-file flags each time.
  const int savedStdin = dup(0);
  dup2(pipeFds[0], 0);
  close(pipeFds[0]);
  clearerr(stdin);
  // Standard error is captured to check the prompt and that the answer is masked.
  testing::internal::CaptureStderr();
  const int rc = Connect();
  const std::string console = testing::internal::GetCapturedStderr();
  dup2(savedStdin, 0);
  close(savedStdin);
  clearerr(stdin);
  ASSERT_EQ(rc, 0) << rec.Transcript() << console;
  EXPECT_TRUE(SawProgress("\tAuthentication by keyboard-interactive succeeded.\n"));
  EXPECT_NE(console.find("Please type response: "), std::string::npos) << console;
  // The console never shows the answer itself.
  EXPECT_EQ(console.find(TestAccount::kPassword), std::string::npos) << console;
  // The echoed response shows asterisks in place of the answer.
  EXPECT_NE(console.find("Response 0 from user is '**************'"), std::string::npos) << console;
}

}  // namespace
}  // namespace quorvel::test
