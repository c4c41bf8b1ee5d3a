#pragma once
// The open connection behind an SftpSession: one socket, one SSH session, one SFTP channel.
// Internal to the SFTP backend.
#include <libssh2.h>
#include <libssh2_sftp.h>

#include "sync/sftp/SftpBackend.h"

namespace quorvel {

struct SftpSession::State {
  int socket = -1;
  bool libraryStarted = false;
  LIBSSH2_SESSION* ssh = nullptr;
  LIBSSH2_SFTP* sftp = nullptr;
};

SftpSession::State& SessionState(SftpSession& session);

// Prints " job killed " and returns true when the flag is set.
bool SftpJobKilled(const std::atomic<bool>& jobKilled);

// Connect, host-key check and authentication: 0, or 1 after reporting the failure.
int ConnectSftpSession(SftpSession::State& state, const SftpLocation& where, const SftpAccount& account);

// The three authentication methods, one of which ConnectSftpSession picks.
int AuthenticateByPassword(LIBSSH2_SESSION* ssh, std::string_view user, std::string_view password);
int AuthenticateByKeyboard(LIBSSH2_SESSION* ssh, std::string_view user);
int AuthenticateByPublicKey(LIBSSH2_SESSION* ssh, std::string_view user, std::string_view passPhrase);

// Checks the server's key against the known-hosts file of the data folder, asking on first
// contact. 0 trusted, 1 refused (reported).
int VerifySftpHostKey(LIBSSH2_SESSION* ssh, const SftpLocation& where, std::string_view dataFolder);

}  // namespace quorvel
