// One switch on the remote type per operation.
#include "sync/RemoteOperations.h"
#include "sync/share/ShareLocation.h"

namespace quorvel {

std::string RemoteRelativePath(SyncContext& ctx, const std::string& name) {
  switch (ctx.type()) {
    case kRemoteShare:
      return ShareJoin(std::string(ctx.remote().parsedPath.view()), name);
    default:
      return name;
  }
}

int ConnectRemote(SyncContext& ctx) {
  switch (ctx.type()) {
    case kRemoteShare:
      return ShareConnect(ctx.remote(), ctx.share, ctx.state);
    default:
      return -1;
  }
}

int RemoteFileExists(SyncContext& ctx, const std::string& name) {
  switch (ctx.type()) {
    case kRemoteShare:
      return win_stat(ctx.remote(), ctx.share, RemoteRelativePath(ctx, name));
    default:
      return kRemoteNoSuchType;
  }
}

bool RemotePresent(std::int32_t type, int existsResult) {
  if (type == kRemoteCloudAtCost || type == kRemoteFtp) return existsResult >= 0;
  return existsResult == 1;
}

int GetRemoteFile(SyncContext& ctx, const std::string& name, const std::string& localPath) {
  switch (ctx.type()) {
    case kRemoteShare:
      return ShareDownload(ctx.remote(), ctx.share, localPath, RemoteRelativePath(ctx, name));
    default:
      return kGetNoSuchType;
  }
}

int DeleteRemoteFile(SyncContext& ctx, const std::string& /*id*/, const std::string& name) {
  switch (ctx.type()) {
    case kRemoteShare:
      return ShareDelete(ctx.remote(), ctx.share, RemoteRelativePath(ctx, name));
    default:
      return kDeleteNoSuchType;
  }
}

int MakeRemoteDirs(SyncContext& ctx) {
  switch (ctx.type()) {
    case kRemoteShare:
      return ShareMakeDirs(ctx.remote(), ctx.share) == kShareOk ? 0 : 1;
    default:
      return 0;
  }
}

void LogoutRemote(SyncContext& ctx) {
  ShareLogout(ctx.share);
}

std::string RemoteDisplayPath(SyncContext& ctx, const std::string& name) {
  switch (ctx.type()) {
    case kRemoteShare:
      return ShareDisplayPath(ctx.remote(), RemoteRelativePath(ctx, name));
    default:
      return name;
  }
}

}  // namespace quorvel
