#pragma once
// Finding the data folder and the database file to open at start, and the single-instance guard.
// DiscoverDatabase fills a DataLocations (settings/DataLocations.h). It reads the settings into the
// given SettingsState and keeps the data folder locked against a second run until the
// DataLocations is destroyed.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "messages/ResultCodes.h"
#include "platform/InstanceLock.h"
#include "settings/DataLocations.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsState.h"

namespace quorvel {

// GetSettingsFileName failure bits.
inline constexpr int kNameOk = 0;
inline constexpr int kNameBaseMissing = 1;
inline constexpr int kNameDataFolderNotCreated = 2;
inline constexpr int kNameSettingsNotCreated = 4;
inline constexpr int kNameNewSettingsNotClosed = 8;
inline constexpr int kNameSettingsNotOpenable = 16;
inline constexpr int kNameSettingsNotClosed = 32;
inline constexpr int kNameBaseTooLong = 64;
inline constexpr int kNameAnotherInstance = 4096;
inline constexpr int kNameFolderNotPrivate = 8192;  // (alone) owned by another user or writable by others

// CheckSingleInstance results.
inline constexpr int kOnlyInstance = 0;
inline constexpr int kInstanceRefused = 1;

inline constexpr std::size_t kBaseFolderLimit = 229;   // the base must be shorter
inline constexpr std::size_t kStartupLogSize = 1000;

// Progress and failure texts of the start; shown only when discovery fails.
struct StartupLog {
  std::string text;
  void Append(std::string_view more);  // keeps at most kStartupLogSize - 1 characters
};


struct DiscoveryInputs {
  std::string baseOverride;  // the -x folder; empty when none was given
  std::string productName = "My Vaultrix";
  // The severe-error dialog, shown when the newest kept copy is missing. Empty: nothing shown.
  std::function<void()> showSevereError;
  SettingsReadOptions settingsOptions;
  // False when no one can answer a question (brief mode): the run then writes nothing. The newest
  // copy (or a crashed run's scratch file, which is left in place for the next interactive start
  // instead of being discarded unasked) is opened read-only where it lies and the working path
  // stays empty.
  bool canAskUser = true;
};

// Result kDiscoveryStop, kDiscoveryOk or kDiscoveryNotFound (see above).
int DiscoverDatabase(const DiscoveryInputs& inputs, SettingsState& settings, DataLocations& paths);

// Makes sure base/passwdData/PasswdSettings.ini exists and locks the data folder. Sets
// paths.settingsPath (and paths.instanceLock). Result kNameOk or a failure bit (4096 alone when
// another run holds the folder; 8192 alone after a message when the data folder is not private).
int GetSettingsFileName(const std::string& base, StartupLog& log, DataLocations& paths);

// Locks the data folder (a path ending in "/") for this run. kOnlyInstance or kInstanceRefused
// after "The program is already open..." or the lock failure message.
int CheckSingleInstance(const std::string& dataFolder, InstanceLock& lock);

}  // namespace quorvel
