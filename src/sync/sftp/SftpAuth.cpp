// The three ways of logging in to the SSH server.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "messages/Messages.h"
#include "platform/SecureMemory.h"
#include "sync/sftp/SftpSessionState.h"

namespace quorvel {

namespace {

constexpr int kMaxResponse = 1024;

// Asks every prompt of the server on the console (standard error and standard input). The
// answers are handed to libssh2, which frees them through the session's wiping allocator.
LIBSSH2_USERAUTH_KBDINT_RESPONSE_FUNC(KeyboardResponder) {
  (void)abstract;
  std::fprintf(stderr, "Performing keyboard-interactive authentication.\n");
  std::fprintf(stderr, "Authentication name: '%.*s'\n", name_len, name);
  std::fprintf(stderr, "Authentication instruction: '%.*s'\n", instruction_len, instruction);
  std::fprintf(stderr, "Number of prompts: %d\n\n", num_prompts);
  for (int i = 0; i < num_prompts; ++i) {
    std::fprintf(stderr, "Prompt %d from server: '%.*s'\n", i, static_cast<int>(prompts[i].length),
                 reinterpret_cast<const char*>(prompts[i].text));
    std::fprintf(stderr, "Please type response: ");
    SecureBytes line(kMaxResponse + 1, 0);
    char* text = reinterpret_cast<char*>(line.data());
    if (std::fgets(text, kMaxResponse + 1, stdin) == nullptr) text[0] = '\0';
    std::size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = '\0';
    char* answer = static_cast<char*>(std::malloc(n + 1));
    if (answer == nullptr) {
      responses[i].text = nullptr;
      responses[i].length = 0;
      continue;
    }
    std::memcpy(answer, text, n + 1);
    responses[i].text = answer;
    responses[i].length = static_cast<unsigned>(n);
    // The answer is usually a password: the console shows one star per character, not the text.
    std::string stars(n, '*');
    std::fprintf(stderr, "Response %d from user is '%s'\n\n", i, stars.c_str());
  }
  std::fprintf(stderr, "Done. Sending keyboard-interactive responses to server now.\n");
}

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

}  // namespace

int AuthenticateByPassword(LIBSSH2_SESSION* ssh, std::string_view user, std::string_view password) {
  ReportProgress("Authenticating by password.\n");
  if (libssh2_userauth_password_ex(ssh, user.data(), static_cast<unsigned>(user.size()), password.data(),
                                   static_cast<unsigned>(password.size()), nullptr) != 0) {
    ReportMessage("Authentication by password failed.\n");
    return 1;
  }
  return 0;
}

int AuthenticateByKeyboard(LIBSSH2_SESSION* ssh, std::string_view user) {
  ReportProgress("\tAuthenticating by keyboard-interactive:\n");
  if (libssh2_userauth_keyboard_interactive_ex(ssh, user.data(), static_cast<unsigned>(user.size()),
                                               KeyboardResponder) != 0) {
    ReportMessage("\tAuthentication by keyboard-interactive failed!\n");
    return 1;
  }
  ReportProgress("\tAuthentication by keyboard-interactive succeeded.\n");
  return 0;
}

// The key files in ~/.ssh, tried in turn until the server accepts one: id_rsa first, then the
// newer kinds (OpenSSH 8.8 and later refuse the SHA-1 signatures libssh2 makes with RSA keys).
// The remote password doubles as the pass phrase.
int AuthenticateByPublicKey(LIBSSH2_SESSION* ssh, std::string_view user, std::string_view passPhrase) {
  ReportProgress("\tAuthenticating by public key.\n");
  const std::filesystem::path sshFolder = HomeFolder() / ".ssh";
  const SecretString phrase(passPhrase);
  for (const char* keyName : {"id_rsa", "id_ecdsa", "id_ed25519"}) {
    std::filesystem::path privateKey = sshFolder / keyName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(privateKey, ec)) continue;
    std::filesystem::path publicKey = privateKey;
    publicKey += ".pub";
    bool hasPublic = std::filesystem::is_regular_file(publicKey, ec);
    std::string publicPath = publicKey.string();
    std::string privatePath = privateKey.string();
    if (libssh2_userauth_publickey_fromfile_ex(ssh, user.data(), static_cast<unsigned>(user.size()),
                                               hasPublic ? publicPath.c_str() : nullptr, privatePath.c_str(),
                                               phrase.c_str()) == 0) {
      ReportProgress("\tAuthentication by public key succeeded.\n");
      return 0;
    }
  }
  ReportMessage("\tAuthentication by public key failed!\n");
  return 1;
}

}  // namespace quorvel
