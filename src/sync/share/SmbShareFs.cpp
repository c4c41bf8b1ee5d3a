// A share location on a server, reached with libsmbclient: one context per sync, logging in with
// the remote settings' user and password. The library (and the hundred Samba libraries behind
// it) is loaded the first time a share on a server is used, not at every start of the program.
#include <dlfcn.h>
#include <fcntl.h>
#include <libsmbclient.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/SecureMemory.h"
#include "sync/LibraryFunctions.h"
#include "sync/share/ShareFs.h"

namespace quorvel {

namespace {

constexpr int kSmbTimeoutMs = 15000;

// The functions of libsmbclient this file calls.
struct SmbApi {
  decltype(&smbc_getOptionUserData) getOptionUserData = nullptr;
  decltype(&smbc_getFunctionClose) getFunctionClose = nullptr;
  decltype(&smbc_getFunctionRead) getFunctionRead = nullptr;
  decltype(&smbc_getFunctionWrite) getFunctionWrite = nullptr;
  decltype(&smbc_free_context) free_context = nullptr;
  decltype(&smbc_getFunctionStat) getFunctionStat = nullptr;
  decltype(&smbc_getFunctionMkdir) getFunctionMkdir = nullptr;
  decltype(&smbc_getFunctionUnlink) getFunctionUnlink = nullptr;
  decltype(&smbc_getFunctionRename) getFunctionRename = nullptr;
  decltype(&smbc_getFunctionOpen) getFunctionOpen = nullptr;
  decltype(&smbc_new_context) new_context = nullptr;
  decltype(&smbc_setDebug) setDebug = nullptr;
  decltype(&smbc_setTimeout) setTimeout = nullptr;
  decltype(&smbc_setOptionNoAutoAnonymousLogin) setOptionNoAutoAnonymousLogin = nullptr;
  decltype(&smbc_setOptionUserData) setOptionUserData = nullptr;
  decltype(&smbc_setFunctionAuthDataWithContext) setFunctionAuthDataWithContext = nullptr;
  decltype(&smbc_init_context) init_context = nullptr;
};

// Null when the library cannot be loaded (errno is then ELIBACC).
const SmbApi* LoadSmbApi() {
  static const SmbApi* loaded = [] () -> const SmbApi* {
    void* lib = dlopen("libsmbclient.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    static SmbApi api;
    bool ok = true;
    FindFunction(lib, "smbc_getOptionUserData", api.getOptionUserData, ok);
    FindFunction(lib, "smbc_getFunctionClose", api.getFunctionClose, ok);
    FindFunction(lib, "smbc_getFunctionRead", api.getFunctionRead, ok);
    FindFunction(lib, "smbc_getFunctionWrite", api.getFunctionWrite, ok);
    FindFunction(lib, "smbc_free_context", api.free_context, ok);
    FindFunction(lib, "smbc_getFunctionStat", api.getFunctionStat, ok);
    FindFunction(lib, "smbc_getFunctionMkdir", api.getFunctionMkdir, ok);
    FindFunction(lib, "smbc_getFunctionUnlink", api.getFunctionUnlink, ok);
    FindFunction(lib, "smbc_getFunctionRename", api.getFunctionRename, ok);
    FindFunction(lib, "smbc_getFunctionOpen", api.getFunctionOpen, ok);
    FindFunction(lib, "smbc_new_context", api.new_context, ok);
    FindFunction(lib, "smbc_setDebug", api.setDebug, ok);
    FindFunction(lib, "smbc_setTimeout", api.setTimeout, ok);
    FindFunction(lib, "smbc_setOptionNoAutoAnonymousLogin", api.setOptionNoAutoAnonymousLogin, ok);
    FindFunction(lib, "smbc_setOptionUserData", api.setOptionUserData, ok);
    FindFunction(lib, "smbc_setFunctionAuthDataWithContext", api.setFunctionAuthDataWithContext, ok);
    FindFunction(lib, "smbc_init_context", api.init_context, ok);
    return ok ? &api : nullptr;
  }();
  if (loaded == nullptr) errno = ELIBACC;
  return loaded;
}

// Only reached through a file system that MakeSmbShareFs made, so after a successful load.
const SmbApi& Smb() { return *LoadSmbApi(); }

struct Credentials {
  SecretString user;
  SecretString password;
};

// libsmbclient asks for the login of each server it connects to; a name that does not fit its
// buffer is cut rather than overrun.
void ProvideLogin(SMBCCTX* context, const char*, const char*, char*, int, char* user, int userSize, char* password,
                  int passwordSize) {
  auto* login = static_cast<Credentials*>(Smb().getOptionUserData(context));
  if (login == nullptr) return;
  std::snprintf(user, static_cast<std::size_t>(userSize), "%s", login->user.c_str());
  std::snprintf(password, static_cast<std::size_t>(passwordSize), "%s", login->password.c_str());
}

class SmbFile final : public ShareFile {
 public:
  SmbFile(SMBCCTX* context, SMBCFILE* file) : context_(context), file_(file) {}
  ~SmbFile() override {
    if (file_ != nullptr) Smb().getFunctionClose(context_)(context_, file_);
  }
  ssize_t Read(void* buffer, std::size_t size) override {
    return Smb().getFunctionRead(context_)(context_, file_, buffer, size);
  }
  ssize_t Write(const void* buffer, std::size_t size) override {
    return Smb().getFunctionWrite(context_)(context_, file_, buffer, size);
  }
  int Close() override {
    int rc = Smb().getFunctionClose(context_)(context_, file_);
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
  ~SmbShareFs() override { Smb().free_context(context_, 1); }

  int Stat(const std::string& path, struct stat& st) override {
    return Smb().getFunctionStat(context_)(context_, SmbUrl(path).c_str(), &st);
  }
  int MakeFolder(const std::string& path) override {
    return Smb().getFunctionMkdir(context_)(context_, SmbUrl(path).c_str(), 0700);
  }
  int Remove(const std::string& path) override {
    return Smb().getFunctionUnlink(context_)(context_, SmbUrl(path).c_str());
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Smb().getFunctionRename(context_)(context_, SmbUrl(from).c_str(), context_, SmbUrl(to).c_str());
  }
  std::unique_ptr<ShareFile> Open(const std::string& path, bool write) override {
    const int flags = write ? (O_WRONLY | O_CREAT | O_TRUNC) : O_RDONLY;
    SMBCFILE* file = Smb().getFunctionOpen(context_)(context_, SmbUrl(path).c_str(), flags, 0600);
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
  if (LoadSmbApi() == nullptr) return nullptr;
  auto login = std::make_unique<Credentials>();
  login->user.assign(user);
  login->password.assign(password);
  SMBCCTX* context = Smb().new_context();
  if (context == nullptr) return nullptr;
  Smb().setDebug(context, 0);
  Smb().setTimeout(context, kSmbTimeoutMs);
  // A refused login must fail, not fall back to a guest session that sees another folder.
  Smb().setOptionNoAutoAnonymousLogin(context, 1);
  Smb().setOptionUserData(context, login.get());
  Smb().setFunctionAuthDataWithContext(context, ProvideLogin);
  if (Smb().init_context(context) == nullptr) {
    int saved = errno;
    Smb().free_context(context, 1);
    errno = saved;
    return nullptr;
  }
  return std::make_unique<SmbShareFs>(context, std::move(login));
}

}  // namespace quorvel
