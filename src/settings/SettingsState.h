#pragma once
// The settings tables: the kept database copies with their rotation settings, local and remote,
// and the two run flags the settings file sets. One SettingsState is owned by the program object
// and passed by reference; a default-constructed one holds the start-up defaults.
#include <string>
#include <vector>

namespace quorvel {

inline constexpr int kDefaultFilesToKeep = 20;
inline constexpr int kDefaultMinAgeDifference = 0;

// Local kept copies (settings format 16), oldest first, newest last. The vectors run in parallel.
struct LocalKeptFiles {
  std::vector<std::string> BackupFileName;  // full path of each copy
  std::vector<std::string> BackupFileDate;  // "%m-%d-%Y  %H:%M:%S", UTC
  int capacity = 0;                         // slots reserved by the last read (minimum vector size + 1)
  int NumberOfFilesToKeep = kDefaultFilesToKeep;
  int MinAgeDifference = kDefaultMinAgeDifference;  // minutes
  int SettingsEncryptOption = 0;
  int ChecksumType = 0;

  int Count() const { return static_cast<int>(BackupFileName.size()); }
  void Append(std::string name, std::string date) {
    BackupFileName.push_back(std::move(name));
    BackupFileDate.push_back(std::move(date));
  }
  void RemoveOldest() {
    if (BackupFileName.empty()) return;
    BackupFileName.erase(BackupFileName.begin());
    BackupFileDate.erase(BackupFileDate.begin());
  }
  void RemoveNewest() {
    if (BackupFileName.empty()) return;
    BackupFileName.pop_back();
    BackupFileDate.pop_back();
  }
  void Clear() {
    BackupFileName.clear();
    BackupFileDate.clear();
    capacity = 0;
  }
};

// Remote kept copies (settings format 17), oldest first, newest last.
struct RemoteKeptFiles {
  std::vector<std::string> RemoteBackupFileName;  // bare name on the remote side
  std::vector<std::string> RemoteBackupFileDate;
  std::vector<std::string> RemoteBackupFileID;
  std::vector<std::string> RemoteBackupFileSize;  // decimal text
  int capacity = 0;
  int NumberOfRemoteFilesToKeep = kDefaultFilesToKeep;
  int RemoteMinAgeDifference = kDefaultMinAgeDifference;
  int SettingsRemoteEncryptOption = 0;
  int RemoteChecksumType = 0;

  int Count() const { return static_cast<int>(RemoteBackupFileName.size()); }
  void Append(std::string name, std::string date, std::string id, std::string size) {
    RemoteBackupFileName.push_back(std::move(name));
    RemoteBackupFileDate.push_back(std::move(date));
    RemoteBackupFileID.push_back(std::move(id));
    RemoteBackupFileSize.push_back(std::move(size));
  }
  void RemoveOldest() {
    if (RemoteBackupFileName.empty()) return;
    RemoteBackupFileName.erase(RemoteBackupFileName.begin());
    RemoteBackupFileDate.erase(RemoteBackupFileDate.begin());
    RemoteBackupFileID.erase(RemoteBackupFileID.begin());
    RemoteBackupFileSize.erase(RemoteBackupFileSize.begin());
  }
  void Clear() {
    RemoteBackupFileName.clear();
    RemoteBackupFileDate.clear();
    RemoteBackupFileID.clear();
    RemoteBackupFileSize.clear();
    capacity = 0;
  }
};

struct SettingsState {
  LocalKeptFiles local;
  RemoteKeptFiles remote;
  // Set when the local settings file was empty at start: a new database is to be created.
  bool firstRun = false;
  // Set by any failed settings write; the backup rotation at the end of the run is skipped.
  bool saveFailed = false;
};

}  // namespace quorvel
