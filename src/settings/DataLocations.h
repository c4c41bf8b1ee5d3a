#pragma once
// Where one session's files are: the base folder (the -x folder, else the per-user data folder),
// "passwdData" below it with "PasswdSettings.ini", the scratch file "PASSWD" that the run works
// on, the database file to open and the file saves write to. The data folder stays locked against
// a second run until the DataLocations is destroyed.
#include <cstddef>
#include <string>

#include "platform/InstanceLock.h"

namespace quorvel {

inline constexpr std::size_t kFolderPathSize = 260;    // settings, data folder and scratch paths
inline constexpr std::size_t kLongPathSize = 1024;     // database and working paths

inline constexpr const char* kDataFolderName = "passwdData";
inline constexpr const char* kScratchFileName = "PASSWD";
inline constexpr const char* kInstanceLockFileName = "quorvel.lock";

struct DataLocations {
  std::string base;
  std::string settingsPath;  // base + "/passwdData/PasswdSettings.ini"
  std::string dataFolder;    // base + "/passwdData/"
  std::string scratchPath;   // base + "/passwdData/PASSWD"
  std::string databasePath;  // the file to open
  std::string workingPath;   // the file saves write to
  bool recoveredScratch = false;  // the user chose to recover the scratch file left by a crashed run
  InstanceLock instanceLock;  // held for the whole run
};

}  // namespace quorvel
