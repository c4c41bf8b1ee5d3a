// Upload of a local file as a remote file: the local checks, then one switch on the remote type.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "messages/Messages.h"
#include "platform/SecureMemory.h"
#include "sync/RemoteOperations.h"
#include "sync/ftp/FtpBackend.h"

namespace quorvel {

namespace {

// The longest file ID the remote list keeps.
constexpr std::size_t kMaxRemoteFileId = 29;

// Deleter for the unique_ptr below, so the stream is closed on each of ReadLocalFile's returns.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads the whole file, as the upload sends it, with the checks that tell a changing or
// unreadable file apart. kPutOk or a failure code after its message.
int ReadLocalFile(const std::string& localPath, SecureBytes& data) {
  struct stat st {};
  if (::stat(localPath.c_str(), &st) != 0) {
    ReportMessage("Unable to find the current local passwords database file.\nIt's location should be:\n%s\n"
                  "This error should be impossible. Check for possible file permission problems.",
                  localPath.c_str());
    return kPutNoLocalFile;
  }
  // A negative size cannot become a buffer length, so it is returned as kPutCannotOpen without a
  // message.
  if (st.st_size < 0) return kPutCannotOpen;
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(localPath.c_str(), "r"));
  if (!file) {
    ReportMessage("Unable to open the current local passwords database file.\nIt's location should be:\n%s\n"
                  "This error should be impossible.\nThis is a bug.",
                  localPath.c_str());
    return kPutCannotOpen;
  }
  try {
    // Ten spare bytes let the read below ask for one byte more than stat reported: with a size of
    // 100 the buffer holds 110 and fread asks for 101. A failed allocation is caught and becomes a
    // return code.
    data.assign(size + 10, 0);
  } catch (const std::exception&) {
    ReportMessage("Out of memory!");
    return kPutCannotOpen;
  }
  // Asking for size + 1 bytes is how growth since the stat shows: 101 bytes read from a file stat
  // called 100 bytes means it grew, and the check below refuses it.
  const std::size_t got = std::fread(data.data(), 1, size + 1, file.get());
  if (std::ferror(file.get())) {
    const int error = errno;
    ReportMessage("Failed trying to read the current local passwords database file.\nIt's location is:\n%s\n"
                  "Error code is %i.\n%s.",
                  localPath.c_str(), error, std::strerror(error));
    return kPutReadError;
  }
  if (got > size) {
    ReportMessage("Failed trying to read the current local passwords database file.\nIt's location should be:\n%s\n"
                  "The file is bigger than it should be.\nThe size reported on disk is %i\nThe amount of data read was %i",
                  localPath.c_str(), static_cast<int>(size), static_cast<int>(got));
    return kPutTooBig;
  }
  // A short count with neither an error nor end of file means the read stopped for some other
  // reason, so the upload is refused.
  if (!std::feof(file.get())) {
    ReportMessage("Failed trying to read the current local passwords database file.\nIt's location is:\n%s\n"
                  "Not all data was read.\nThe size reported on disk is %i\nThe amount of data read was %i\n"
                  "Either there is a probelm with your file system, or this is a bug.",
                  localPath.c_str(), static_cast<int>(size), static_cast<int>(got));
    return kPutShortRead;
  }
  // Drops the spare bytes; a file that shrank after the stat reaches end of file early and is kept
  // at the shorter length actually read.
  data.resize(got);
  return kPutOk;
}

}  // namespace

// Every type reads and checks the whole file first, but only Cloud at Cost sends those bytes; the
// FTP, SFTP and share uploads are given localPath and read the file themselves.
int PutRemoteFile(SyncContext& ctx, const std::string& localPath, const std::string& name, std::string& id) {
  SecureBytes data;
  int rc = ReadLocalFile(localPath, data);
  if (rc != kPutOk) return rc;

  ReportProgress("uploading %s", name.c_str());
  RemoteSettings& remote = ctx.remote();
  switch (ctx.type()) {
    case kRemoteCloudAtCost: {
      std::string code;
      // A view over the read bytes, so the text reaches CacUpload without another copy; data
      // outlives the call.
      const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
      if (CacUpload(ctx.cac, text, name, code) != kCacOk) return kPutFailed;
      ReportProgress("done! upload id: %s\n", code.c_str());
      // An over-long code is refused, and id is left as the caller passed it.
      if (code.size() > kMaxRemoteFileId) {
        ReportMessage("The length of the file ID returned by Cloud at Cost is too big\nIt's value is:\n%s\n"
                      "This is a problem with the Cloud at Cost interface.\nDid the Cloud at Cost web page change?",
                      code.c_str());
        return kPutBadId;
      }
      id = code;
      return kPutOk;
    }
    case kRemoteFtp: {
      // The account is built from views into ctx's remote settings, so it must not outlive them.
      const FtpAccount account{remote.location.view(), remote.user.view(), remote.password.view()};
      // The kill flag is passed so the transfer can stop when the user ends the sync.
      if (FtpUpload(account, localPath.c_str(), name, ctx.state.JobKilled) != kFtpOk) {
        ReportProgress("upload of %s to Yahoo has failed!\n", name.c_str());
        return kPutFtpFailed;
      }
      break;
    }
    case kRemoteSftp: {
      SftpLocation where;
      // The location is split again on each upload; a failure returns before any transfer starts.
      if (ParseSftpLocation(remote.location.view(), where) != kSftpOk) {
        ReportMessage("Can't parse remote server %s\n ... this error is also impossible!\n", remote.location.c_str());
        return kPutCannotParse;
      }
      if (SftpUpload(ctx.sftp, localPath.c_str(), SftpRemotePath(where.path, name), ctx.state.JobKilled) != kSftpOk) {
        ReportProgress("upload of %s via sftp has failed!\n", name.c_str());
        return kPutFailed;
      }
      break;
    }
    case kRemoteShare:
      // The share writes to the path below its parsed folder, not to the bare name.
      if (ShareUpload(remote, ctx.share, localPath, RemoteRelativePath(ctx, name)) != kShareOk) {
        ReportProgress("upload of %s via Windows network has failed!\n", name.c_str());
        return kPutFailed;
      }
      break;
    default:
      // An unknown type leaves id untouched.
      return kPutNoSuchType;
  }
  // The path-based backends give no ID of their own, so all three return the fixed
  // kNoRemoteFileId.
  id = kNoRemoteFileId;
  return kPutOk;
}

}  // namespace quorvel
