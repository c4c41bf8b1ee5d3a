// A share location on a server, reached with libsmbclient: one context per sync, logging in with
// the remote settings' user and password.
#include <fcntl.h>
#include <libsmbclient.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/SecureMemory.h"
#include "sync/share/ShareFs.h"

namespace quorvel {

namespace {

constexpr int kSmbTimeoutMs = 15000;

struct Credentials {
  SecretString user;
  SecretString password;
};

// libsmbclient asks for the login of each server it connects to; a name that does not fit its
// buffer is cut rather than overrun.
void ProvideLogin(SMBCCTX* context, const char*, const char*, char*, int, char* user, int userSize, char* password,
                  int passwordSize) {
  auto* login = static_cast<Credentials*>(smbc_getOptionUserData(context));
  if (login == nullptr) return;
  std::snprintf(user, static_cast<std::size_t>(userSize), "%s", login->user.c_str());
  std::snprintf(password, static_cast<std::size_t>(passwordSize), "%s", login->password.c_str());
}

class SmbFile final : public ShareFile {
 public:
  SmbFile(SMBCCTX* context, SMBCFILE* file) : context_(context), file_(file) {}
  ~SmbFile() override {
    if (file_ != nullptr) smbc_getFunctionClose(context_)(context_, file_);
  }
  ssize_t Read(void* buffer, std::size_t size) override {
    return smbc_getFunctionRead(context_)(context_, file_, buffer, size);
  }
  ssize_t Write(const void* buffer, std::size_t size) override {
    return smbc_getFunctionWrite(context_)(context_, file_, buffer, size);
  }
  int Close() override {
    int rc = smbc_getFunctionClose(context_)(context_, file_);
    file_ = nullptr;
    return rc;
  }

 private:
  SMBCCTX* context_;
  SMBCFILE* file_;
};

class SmbShareFs final : public ShareFs {
 public:
  SmbShareFs(SMBCCTX* context, std::unique_ptr<Credentials> login) : context_(context), login_(std::move(login)) {}
  ~SmbShareFs() override { smbc_free_context(context_, 1); }

  int Stat(const std::string& path, struct stat& st) override {
    return smbc_getFunctionStat(context_)(context_, SmbUrl(path).c_str(), &st);
  }
  int MakeFolder(const std::string& path) override {
    return smbc_getFunctionMkdir(context_)(context_, SmbUrl(path).c_str(), 0700);
  }
  int Remove(const std::string& path) override {
    return smbc_getFunctionUnlink(context_)(context_, SmbUrl(path).c_str());
  }
  int Rename(const std::string& from, const std::string& to) override {
    return smbc_getFunctionRename(context_)(context_, SmbUrl(from).c_str(), context_, SmbUrl(to).c_str());
  }
  std::unique_ptr<ShareFile> Open(const std::string& path, bool write) override {
    const int flags = write ? (O_WRONLY | O_CREAT | O_TRUNC) : O_RDONLY;
    SMBCFILE* file = smbc_getFunctionOpen(context_)(context_, SmbUrl(path).c_str(), flags, 0600);
    if (file == nullptr) return nullptr;
    return std::make_unique<SmbFile>(context_, file);
  }

 private:
  SMBCCTX* context_;
  std::unique_ptr<Credentials> login_;
};

// Characters that libsmbclient would read as URL syntax inside a path component.
bool NeedsEscape(unsigned char c) { return c == '%' || c == '?' || c == '#' || c < 0x20 || c == 0x7f; }

}  // namespace

std::string SmbUrl(const std::string& path) {
  std::string url = "smb://";
  std::size_t start = 0;
  while (start < path.size() && path[start] == '\\') ++start;
  for (std::size_t i = start; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c == '\\') {
      url += '/';
    } else if (NeedsEscape(c)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      url += hex;
    } else {
      url += static_cast<char>(c);
    }
  }
  return url;
}

std::unique_ptr<ShareFs> MakeSmbShareFs(std::string_view user, std::string_view password) {
  auto login = std::make_unique<Credentials>();
  login->user.assign(user);
  login->password.assign(password);
  SMBCCTX* context = smbc_new_context();
  if (context == nullptr) return nullptr;
  smbc_setDebug(context, 0);
  smbc_setTimeout(context, kSmbTimeoutMs);
  // A refused login must fail, not fall back to a guest session that sees another folder.
  smbc_setOptionNoAutoAnonymousLogin(context, 1);
  smbc_setOptionUserData(context, login.get());
  smbc_setFunctionAuthDataWithContext(context, ProvideLogin);
  if (smbc_init_context(context) == nullptr) {
    int saved = errno;
    smbc_free_context(context, 1);
    errno = saved;
    return nullptr;
  }
  return std::make_unique<SmbShareFs>(context, std::move(login));
}

}  // namespace quorvel
