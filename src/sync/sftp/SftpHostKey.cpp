// Nothing (no user name, no password, no file) is sent to a server before its key is known to
// be the one the user trusted: anyone on the path could otherwise pose as the server.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "messages/ErrorText.h"
#include "messages/Messages.h"
#include "sync/sftp/KnownHosts.h"
#include "sync/sftp/SftpSessionState.h"

namespace quorvel {

namespace {

// The whole file, or empty when it does not exist yet. False when it exists but cannot be read.
bool ReadKnownHosts(const std::string& path, std::string& text) {
  // Cleared first so that a missing file, or a read that fails part-way through, never hands back
  // stale text.
  text.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that does not exist yet gives true with empty text, which leads to first contact. Any
  // other open error gives false.
  if (fd < 0) return errno == ENOENT;
  char buffer[4096];
  ssize_t n;
  // Reads until read returns 0 at end of file, and retries reads cut short by signals.
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// Returns 1 when the user does not confirm the key. Returns 0 when the user trusts it, even if
// appending it to the file fails; that failure is only reported.
int TrustOnFirstContact(const std::string& path, const std::string& fileText, const std::string& hostName,
                        std::string_view blob) {
  std::string type = HostKeyType(blob);
  std::string fingerprint = HostKeyFingerprint(blob);
  int answer = ReportMessage(
      "The server %s is not known yet.\nIts %s host key has the fingerprint\n%s\n"
      "Compare it with the fingerprint the server's administrator gave you.\n"
      "Trust this key and connect?%?",
      hostName.c_str(), type.c_str(), fingerprint.c_str());
  // Every answer other than yes refuses, so closing the question does not connect.
  if (answer != kIdYes) {
    ReportMessage("The host key of %s was not trusted. Nothing was sent to the server.\n", hostName.c_str());
    return 1;
  }
  std::string line = KnownHostLine(hostName, blob);
  // When the file lacks a final newline, a newline is put in front so that the new entry does not
  // run onto the last line.
  if (!fileText.empty() && fileText.back() != '\n') line.insert(line.begin(), '\n');
  int err = AppendKnownHost(path, line);
  if (err != 0) {
    char text[256];
    GetErrorText(text, sizeof text, err);
    ReportMessage("Unable to store the host key of %s in\n%s\nError : (%d) %s\n", hostName.c_str(), path.c_str(),
                  err, text);
  }
  return 0;
}

}  // namespace

// Returns 0 when the session may go on and 1 when it is refused. Every refusal is reported before
// returning.
int VerifySftpHostKey(LIBSSH2_SESSION* ssh, const SftpLocation& where, std::string_view dataFolder) {
  std::size_t length = 0;
  int type = 0;
  // The key type number from libssh2 is not used; the type text shown to the user comes from the
  // blob itself.
  const char* key = libssh2_session_hostkey(ssh, &length, &type);
  std::string hostName = KnownHostName(where.host, where.port);
  if (key == nullptr || length == 0) {
    ReportMessage("The server %s sent no host key. Nothing was sent to the server.\n", hostName.c_str());
    return 1;
  }
  std::string_view blob(key, length);
  std::string path = (std::filesystem::path(dataFolder) / kKnownHostsFileName).string();
  std::string fileText;
  // An unreadable file refuses the connection rather than being treated as empty, which would ask
  // the user again about a host already listed.
  if (!ReadKnownHosts(path, fileText)) {
    ReportMessage("Unable to read the known hosts file\n%s\nNothing was sent to the server %s.\n", path.c_str(),
                  hostName.c_str());
    return 1;
  }
  HostKeyCheck check = CheckKnownHost(fileText, hostName, blob);
  switch (check.status) {
    case HostKeyStatus::Trusted:
      ReportProgress("Host key of %s matches the known hosts file.\n", hostName.c_str());
      return 0;
    case HostKeyStatus::Unknown:
      // The user's answer decides the outcome, so this call's result is returned as is.
      return TrustOnFirstContact(path, fileText, hostName, blob);
    // A revoked key is refused outright, with no question to the user.
    case HostKeyStatus::Revoked:
      ReportMessage("The host key of %s (%s %s) is revoked in\n%s\nThe connection was refused and nothing was sent.\n",
                    hostName.c_str(), HostKeyType(blob).c_str(), HostKeyFingerprint(blob).c_str(), path.c_str());
      return 1;
    // Falls out of the switch to the warning below, where check.knownBlob is the key stored for
    // this host.
    case HostKeyStatus::Changed:
      break;
  }
  std::string oldType = HostKeyType(check.knownBlob);
  std::string oldPrint = HostKeyFingerprint(check.knownBlob);
  std::string newType = HostKeyType(blob);
  std::string newPrint = HostKeyFingerprint(blob);
  ReportMessage(
      "WARNING: the host key of %s has changed!\n"
      "Known key:   %s %s\nOffered key: %s %s\n"
      "Someone may be posing as the server to collect your password and database, or the server's key "
      "was replaced. The connection was refused and nothing was sent.\n"
      "If the server's administrator confirms the new key, delete the line of %s from\n%s\nand sync again.",
      hostName.c_str(), oldType.c_str(), oldPrint.c_str(), newType.c_str(), newPrint.c_str(), hostName.c_str(),
      path.c_str());
  // A changed key is never replaced here; the user has to remove the old line by hand before the
  // next sync.
  return 1;
}

}  // namespace quorvel
