// One switch on the remote type per operation.
#include "sync/RemoteOperations.h"
#include "sync/ftp/FtpBackend.h"
#include "sync/share/ShareLocation.h"

namespace quorvel {

namespace {

// Builds the FTP account anew for each call from views into the remote settings; the context keeps
// no FTP session.
FtpAccount Ftp(SyncContext& ctx) {
  const RemoteSettings& r = ctx.remote();
  return FtpAccount{r.location.view(), r.user.view(), r.password.view()};
}

// The SFTP folder of the location ("" for the login folder, or when it does not split).
std::string SftpFolder(SyncContext& ctx) {
  SftpLocation where;
  if (ParseSftpLocation(ctx.remote().location.view(), where) != kSftpOk) return {};
  return where.path;
}

}  // namespace

// SFTP joins the parsed folder, the share its parsed path, and every other type, an unknown one
// included, uses the bare name.
std::string RemoteRelativePath(SyncContext& ctx, const std::string& name) {
  switch (ctx.type()) {
    case kRemoteSftp:
      return SftpRemotePath(SftpFolder(ctx), name);
    case kRemoteShare:
      return ShareJoin(std::string(ctx.remote().parsedPath.view()), name);
    default:
      return name;
  }
}

int ConnectRemote(SyncContext& ctx, const std::string& settingsTemp, bool& settingsFetched) {
  // Cleared first so every branch but SFTP reports false; SFTP sets it before its download,
  // whatever that download returns.
  settingsFetched = false;
  RemoteSettings& r = ctx.remote();
  switch (ctx.type()) {
    case kRemoteCloudAtCost:
      return CacFetchListing(ctx.cac, r.location.view(), r.user, r.password, ctx.state.JobKilled);
    case kRemoteFtp:
      // FTP's first step is given only the kill flag; the later FTP operations each pass the
      // account built by Ftp().
      return StartFtpFetch(ctx.state.JobKilled);
    case kRemoteSftp: {
      const SftpAccount account{r.location.view(), r.user.view(), r.password.view(), ctx.save.paths.dataFolder};
      settingsFetched = true;
      return DownloadSftpFiles(ctx.sftp, account, settingsTemp.c_str(), ctx.state.JobKilled);
    }
    case kRemoteShare: {
      const int rc = ShareConnect(r, ctx.share, ctx.state);
      if (rc != kShareOk) return rc;
      // Once the share connects, its folder chain is made, then a stop by the user is checked,
      // giving 999 or 0.
      if (MakeRemoteDirs(ctx) != 0) return -1;
      return SyncJobKilled(ctx.state) ? kSyncKilled : 0;
    }
    default:
      return -1;
  }
}

int RemoteFileExists(SyncContext& ctx, const std::string& name) {
  switch (ctx.type()) {
    case kRemoteCloudAtCost:
      return CacFindFile(ctx.cac, name);
    case kRemoteFtp:
      return FtpFileExists(Ftp(ctx), name, ctx.state.JobKilled);
    case kRemoteSftp:
      return SftpFileExists(ctx.sftp, ctx.remote().location.view(), name);
    case kRemoteShare:
      return win_stat(ctx.remote(), ctx.share, RemoteRelativePath(ctx, name));
    default:
      return kRemoteNoSuchType;
  }
}

// The meaning depends on the type: a Cloud at Cost index of 3 or an FTP 1 is present, but an SFTP
// or share 2 (a folder) is not; 999 is checked first so a stopped sync never counts as present.
bool RemotePresent(std::int32_t type, int existsResult) {
  if (existsResult == kSyncKilled) return false;
  if (type == kRemoteCloudAtCost || type == kRemoteFtp) return existsResult >= 0;
  return existsResult == 1;
}

int GetRemoteFile(SyncContext& ctx, const std::string& name, const std::string& localPath) {
  switch (ctx.type()) {
    case kRemoteCloudAtCost: {
      const int index = CacFindFile(ctx.cac, name);
      // CacFindFile's index is 1-based, so an absent file (-1) or 0 ends here with kGetNoSuchType;
      // the index minus one then addresses the file list.
      if (index < 1) return kGetNoSuchType;
      return CacDownloadToFile(ctx.cac, name, ctx.cac.files[static_cast<std::size_t>(index) - 1].code, localPath);
    }
    case kRemoteFtp:
      return FtpDownload(Ftp(ctx), name, localPath.c_str(), ctx.state.JobKilled);
    case kRemoteSftp:
      return SftpDownload(ctx.sftp, localPath.c_str(), RemoteRelativePath(ctx, name), ctx.state.JobKilled);
    case kRemoteShare:
      return ShareDownload(ctx.remote(), ctx.share, localPath, RemoteRelativePath(ctx, name));
    default:
      return kGetNoSuchType;
  }
}

int DeleteRemoteFile(SyncContext& ctx, const std::string& id, const std::string& name) {
  switch (ctx.type()) {
    case kRemoteCloudAtCost:
      // Cloud at Cost deletes by ID and ignores name; the other types delete by name and ignore
      // id.
      return CacDeleteByCode(ctx.cac, id);
    case kRemoteFtp:
      return FtpDelete(Ftp(ctx), name, ctx.state.JobKilled);
    case kRemoteSftp:
      return DeleteSftpFile(ctx.sftp, ctx.remote().location.view(), name);
    case kRemoteShare:
      return ShareDelete(ctx.remote(), ctx.share, RemoteRelativePath(ctx, name));
    default:
      return kDeleteNoSuchType;
  }
}

void RemoveOtherCopiesNamed(SyncContext& ctx, const std::string& name, const std::string& keepId) {
  if (ctx.type() != kRemoteCloudAtCost) return;
  std::vector<CloudAtCostFile>& files = ctx.cac.files;
  // erase returns the next element, so the iterator only advances when an entry is kept; an entry
  // whose remote delete fails stays listed.
  for (auto it = files.begin(); it != files.end();) {
    if (it->name == name && it->code != keepId && CacDeleteByCode(ctx.cac, it->code) == kCacOk) {
      it = files.erase(it);
    } else {
      ++it;
    }
  }
}

int MakeRemoteDirs(SyncContext& ctx) {
  // Maps the share's result to 0 or 1; the other types have no folders to make.
  if (ctx.type() == kRemoteShare) return ShareMakeDirs(ctx.remote(), ctx.share) == kShareOk ? 0 : 1;
  return 0;
}

void LogoutRemote(SyncContext& ctx) {
  switch (ctx.type()) {
    case kRemoteCloudAtCost:
      CacLogout(ctx.cac);
      // The file list is dropped with the session, so its codes are not used again after a logout.
      ctx.cac.files.clear();
      break;
    case kRemoteSftp:
      SftpShutdown(ctx.sftp);
      break;
    case kRemoteShare:
      ShareLogout(ctx.share);
      break;
    default:
      break;
  }
}

std::string RemoteDisplayPath(SyncContext& ctx, const std::string& name) {
  switch (ctx.type()) {
    case kRemoteFtp:
      // FTP shows the unsplit location and the name, so the location "host/dir" and "PASSWD_0.txt"
      // give "host/dir/PASSWD_0.txt".
      return std::string(ctx.remote().location.view()) + "/" + name;
    case kRemoteShare:
      return ShareDisplayPath(ctx.remote(), RemoteRelativePath(ctx, name));
    default:
      return RemoteRelativePath(ctx, name);
  }
}

}  // namespace quorvel
