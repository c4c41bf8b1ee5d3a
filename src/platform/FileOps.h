#pragma once
// File-system calls used by the data folder discovery and the saves: existence checks, creating
// files and folders with private modes, copying without overwriting.
// Functions returning bool leave errno set on failure.
#include <string>

namespace quorvel {

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

// mkdir with mode 0700; false when it could not be made (an existing folder is a failure too).
bool CreatePrivateFolder(const std::string& path);
// Creates every missing folder of the path with mode 0700; true when the folder exists after.
bool CreatePrivateFolders(const std::string& path);

enum class CreateResult { Ok, CreateFailed, CloseFailed };
// Creates an empty file, mode 0600, failing when it already exists.
CreateResult CreateEmptyFile(const std::string& path);
// Opens an existing file for writing without changing it, to prove access.
CreateResult ProbeWritable(const std::string& path);

// Copies a file to a new file (mode 0600); fails when the target exists. A half-made target is
// removed again.
bool CopyFileNoOverwrite(const std::string& from, const std::string& to);

bool RemoveFile(const std::string& path);

// Whether a folder may hold secrets: it must belong to the effective user (root included) and
// must not be writable by group or others, who could otherwise swap the files in it.
enum class FolderAccess { Private, OtherOwner, WritableByOthers, Unreadable };
// `owner` receives the folder's owner id when it can be read.
FolderAccess CheckFolderAccess(const std::string& path, unsigned& owner);

// Makes a rename or an unlink in a folder durable: fsync on the folder holding `path`.
// False when the folder could not be opened or flushed (errno tells why).
bool FlushFolderOf(const std::string& path);

}  // namespace quorvel
