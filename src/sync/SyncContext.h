#pragma once
// What one sync works on: the run's save context (the session with its table, master password and
// remote settings; the paths; the settings lists with the remote list), the sync flags, and the
// state each backend keeps between the fetch and the logout.
#include <string>

#include "settings/SaveDatabase.h"
#include "store/RemoteSettings.h"
#include "sync/SyncState.h"
#include "sync/cloudatcost/CloudAtCostBackend.h"
#include "sync/sftp/SftpBackend.h"
#include "sync/share/ShareBackend.h"

namespace quorvel {

// Remote file names.
inline constexpr const char* kRemoteSettingsCopyName = "PasswdSettings.txt";
inline constexpr const char* kFirstRemoteCopyName = "PASSWD_0.txt";
// The ID a copy gets on the backends that do not give one.
inline constexpr const char* kNoRemoteFileId = "00000000000000000000000";

struct SyncContext {
  SyncContext(SaveContext& s, SyncState& st, std::string program)
      : save(s), state(st), programName(std::move(program)) {}

  SaveContext& save;
  SyncState& state;
  std::string programName;  // named in the notices about missing remote copies

  // Each backend's state between the fetch and the logout.
  CloudAtCostSession cac;
  SftpSession sftp;
  ShareSession share;

  RemoteSettings& remote() { return save.session.remote; }
  RemoteKeptFiles& list() { return save.settings.remote; }
  std::int32_t type() { return save.session.remote.type; }
};

}  // namespace quorvel
