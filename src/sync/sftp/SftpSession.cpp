// The life of one SFTP session: opened by the fetch, used by the rest of the sync, closed by
// the logout (or by the destructor, so a sync that stops half-way does not leave it open).
#include <unistd.h>

#include "messages/Messages.h"
#include "sync/sftp/SftpSessionState.h"

namespace quorvel {

namespace {

constexpr int kDisconnectByApplication = 11;
constexpr const char* kSettingsCopyName = "PasswdSettings.txt";

}  // namespace

SftpSession::SftpSession() : state_(std::make_unique<State>()) {}

SftpSession::~SftpSession() { SftpShutdown(*this); }

bool SftpSession::IsOpen() const { return state_->sftp != nullptr; }

SftpSession::State& SessionState(SftpSession& session) { return *session.state_; }

bool SftpJobKilled(const std::atomic<bool>& jobKilled) {
  if (!jobKilled.load()) return false;
  ReportProgress(" job killed ");
  return true;
}

void SftpShutdown(SftpSession& session) {
  SftpSession::State& st = SessionState(session);
  if (st.sftp != nullptr) {
    libssh2_sftp_shutdown(st.sftp);
    st.sftp = nullptr;
  }
  if (st.ssh != nullptr) {
    libssh2_session_disconnect_ex(st.ssh, kDisconnectByApplication, "Normal Shutdown", "");
    libssh2_session_free(st.ssh);
    st.ssh = nullptr;
  }
  if (st.socket >= 0) {
    ::close(st.socket);
    st.socket = -1;
  }
  if (st.libraryStarted) {
    libssh2_exit();
    st.libraryStarted = false;
  }
}

int DownloadSftpFiles(SftpSession& session, const SftpAccount& account, const char* settingsTempPath,
                      const std::atomic<bool>& jobKilled) {
  if (SftpJobKilled(jobKilled)) return kSftpJobKilled;
  SftpLocation where;
  std::string location(account.location);
  if (ParseSftpLocation(account.location, where) != 0) {
    ReportMessage("Can't parse remote server %s\n", location.c_str());
    return -1;
  }
  // One session at a time: whatever an earlier fetch left open goes first.
  SftpShutdown(session);
  SftpSession::State& st = SessionState(session);
  if (ConnectSftpSession(st, where, account) != 0) {
    SftpShutdown(session);
    return 1;
  }
  st.sftp = libssh2_sftp_init(st.ssh);
  if (st.sftp == nullptr) {
    ReportMessage("Unable to initialize SFTP session\n");
    SftpShutdown(session);
    return 1;
  }
  if (SftpJobKilled(jobKilled)) return kSftpJobKilled;
  if (SftpMakeDirs(session, where.path) != 0) return -1;
  if (SftpJobKilled(jobKilled)) return kSftpJobKilled;
  std::string settingsPath = SftpRemotePath(where.path, kSettingsCopyName);
  if (SftpStat(session, settingsPath) == 1) {
    int rc = SftpDownload(session, settingsTempPath, settingsPath, jobKilled);
    if (rc == kSftpJobKilled) return rc;
    if (rc != 0) return -rc;
  }
  return kSftpOk;
}

}  // namespace quorvel
