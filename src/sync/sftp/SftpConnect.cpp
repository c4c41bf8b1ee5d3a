// Name look-up, TCP connection, SSH handshake, host-key check and the choice of one
// authentication method.
#include <malloc.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "messages/ErrorText.h"
#include "messages/Messages.h"
#include "platform/SecureMemory.h"
#include "sync/sftp/SftpSessionState.h"

namespace quorvel {

namespace {

// A server that stops answering must not hang the sync: connect and every blocking libssh2
// call give up after this long.
constexpr long kConnectTimeoutSeconds = 20;
constexpr long kSessionTimeoutMs = 60000;

// libssh2 keeps passwords, pass phrases and keyboard answers in its own buffers; these
// allocators overwrite every block before it goes back to the heap.
LIBSSH2_ALLOC_FUNC(WipingAlloc) {
  (void)abstract;
  return std::malloc(count);
}
LIBSSH2_FREE_FUNC(WipingFree) {
  (void)abstract;
  if (ptr == nullptr) return;
  SecureWipe(ptr, malloc_usable_size(ptr));
  std::free(ptr);
}
LIBSSH2_REALLOC_FUNC(WipingRealloc) {
  (void)abstract;
  if (ptr == nullptr) return std::malloc(count);
  std::size_t old = malloc_usable_size(ptr);
  void* fresh = std::malloc(count);
  if (fresh == nullptr) return nullptr;
  std::memcpy(fresh, ptr, old < count ? old : count);
  SecureWipe(ptr, old);
  std::free(ptr);
  return fresh;
}

std::string SystemText(int code) {
  char text[256];
  GetErrorText(text, sizeof text, code);
  return text;
}

void SetSendTimeout(int fd, long seconds) {
  timeval tv{};
  tv.tv_sec = seconds;
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Tries every address the name gives (IPv6 and IPv4) until one connects. The socket, or -1
// after reporting.
int ConnectSocket(const SftpLocation& where) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  int rc = getaddrinfo(where.host.c_str(), where.port.c_str(), &hints, &list);
  if (rc != 0) {
    std::string text = rc == EAI_SYSTEM ? SystemText(errno) : gai_strerror(rc);
    ReportMessage("In DownloadSftpFiles: gethost error = %s", text.c_str());
    ReportMessage("Unable to resolve server name: \"%s\"\n", where.host.c_str());
    return -1;
  }
  int socketError = 0;
  int connectError = 0;
  int fd = -1;
  for (addrinfo* ai = list; ai != nullptr && fd < 0; ai = ai->ai_next) {
    fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) {
      socketError = errno;
      continue;
    }
    SetSendTimeout(fd, kConnectTimeoutSeconds);
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
      connectError = errno == EINPROGRESS ? ETIMEDOUT : errno;
      ::close(fd);
      fd = -1;
      continue;
    }
    SetSendTimeout(fd, 0);
  }
  freeaddrinfo(list);
  if (fd >= 0) return fd;
  if (connectError == 0) {
    std::string text = SystemText(socketError);
    ReportMessage("In DownloadSftpFiles: socket error = %s", text.c_str());
    ReportMessage("failed to obtain socket!\n%s\n", text.c_str());
  } else {
    std::string text = SystemText(connectError);
    ReportMessage("In DownloadSftpFiles: connect error = %s", text.c_str());
    ReportMessage("failed to connect to %s on port %s!\n%s\n", where.host.c_str(), where.port.c_str(), text.c_str());
  }
  return -1;
}

void ShowSha1Fingerprint(LIBSSH2_SESSION* ssh) {
  const char* hash = libssh2_hostkey_hash(ssh, LIBSSH2_HOSTKEY_HASH_SHA1);
  if (hash == nullptr) return;
  std::string line;
  char hex[4];
  for (int i = 0; i < 20; ++i) {
    std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(hash[i]));
    line += hex;
  }
  ReportProgress("Fingerprint:\n");
  ReportProgress("%s\n", line.c_str());
}

bool Offers(std::string_view methods, std::string_view method) {
  while (!methods.empty()) {
    std::size_t comma = methods.find(',');
    if (methods.substr(0, comma) == method) return true;
    methods = comma == std::string_view::npos ? std::string_view() : methods.substr(comma + 1);
  }
  return false;
}

// Exactly one method is tried, the first the server offers of password, keyboard-interactive
// and public key: a second attempt with the same secret gains nothing and counts against the
// server's attempt limit.
int Authenticate(LIBSSH2_SESSION* ssh, const SftpAccount& account) {
  const char* methods = libssh2_userauth_list(ssh, account.user.data(), static_cast<unsigned>(account.user.size()));
  if (methods == nullptr) {
    if (libssh2_userauth_authenticated(ssh)) return 0;
    ReportMessage("No supported authentication methods found!\n");
    return 1;
  }
  ReportProgress("Authentication methods: %s\n", methods);
  if (Offers(methods, "password")) return AuthenticateByPassword(ssh, account.user, account.password);
  if (Offers(methods, "keyboard-interactive")) return AuthenticateByKeyboard(ssh, account.user);
  if (Offers(methods, "publickey")) return AuthenticateByPublicKey(ssh, account.user, account.password);
  ReportMessage("No supported authentication methods found!\n");
  return 1;
}

}  // namespace

int ConnectSftpSession(SftpSession::State& st, const SftpLocation& where, const SftpAccount& account) {
  int rc = libssh2_init(0);
  if (rc != 0) {
    ReportMessage("libssh2 initialization failed (%d)\n", rc);
    return 1;
  }
  st.libraryStarted = true;
  st.socket = ConnectSocket(where);
  if (st.socket < 0) return 1;
  ReportProgress("Connected to %s on port %s\n", where.host.c_str(), where.port.c_str());
  st.ssh = libssh2_session_init_ex(WipingAlloc, WipingFree, WipingRealloc, nullptr);
  if (st.ssh == nullptr) {
    ReportMessage("failed to open ssh session!\n");
    return 1;
  }
  libssh2_session_set_blocking(st.ssh, 1);
  libssh2_session_set_timeout(st.ssh, kSessionTimeoutMs);
  rc = libssh2_session_handshake(st.ssh, st.socket);
  if (rc != 0) {
    ReportMessage("Failure establishing SSH session: %d\n", rc);
    return 1;
  }
  ShowSha1Fingerprint(st.ssh);
  if (VerifySftpHostKey(st.ssh, where, account.dataFolder) != 0) return 1;
  return Authenticate(st.ssh, account);
}

}  // namespace quorvel
