#pragma once
// The settings file "PasswdSettings.ini" (local kept copies, format 16) and its remote twin
// "PasswdSettings.txt" (remote kept copies, format 17): reader and writers.
#include <ctime>
#include <functional>
#include <string>

#include "settings/SettingsState.h"

namespace quorvel {

inline constexpr const char* kLocalSettingsFileName = "PasswdSettings.ini";
inline constexpr const char* kRemoteSettingsFileName = "PasswdSettings.txt";

inline constexpr const char* kSettingsStartMarker = "1s1t1a1r1t1o1f1f1i1l1e1";
inline constexpr const char* kSettingsEndMarker = "8e8n8d8o8f8f8i8l8e8";

inline constexpr int kSettingsFormatLocal = 16;
inline constexpr int kSettingsFormatRemote = 17;
// The kind a reader is asked for: an even value reads a local file, an odd value a remote one.
inline constexpr int kSettingsKindLocal = kSettingsFormatLocal;
inline constexpr int kSettingsKindRemote = kSettingsFormatRemote;

inline constexpr int kSettingsHeaderLines = 14;
inline constexpr int kSettingsIntegersPerEntry = 4;
inline constexpr int kSettingsMinVectorSize = 100;
inline constexpr int kSettingsMaxEntries = 10000;
inline constexpr int kLocalEntryLines = 6;
inline constexpr int kRemoteEntryLines = 8;

// Field sizes for reading: a field holds at most its size less one characters.
inline constexpr int kFileNameFieldSize = 9999;
inline constexpr int kDateFieldSize = 61;  // also ID and size
inline constexpr int kTimeFieldSize = 26;
inline constexpr int kTrailerFieldSize = 19;

// Reader results.
inline constexpr int kSettingsOk = 0;
inline constexpr int kSettingsCannotOpen = 1;
inline constexpr int kSettingsEmpty = 2;
inline constexpr int kSettingsBadStart = 4;
inline constexpr int kSettingsBadFormat = 8;
inline constexpr int kSettingsWrongKind = 16;
inline constexpr int kSettingsBadEnd = 32;
inline constexpr int kSettingsEndUnreadable = 1024;

// Writer results.
inline constexpr int kSettingsWriteOk = 0;
inline constexpr int kSettingsWriteCannotOpen = 1;
inline constexpr int kSettingsWriteFailed = 2;

struct SettingsReadOptions {
  // File format number of the database file last read or written; with 16 a header count below
  // 14 is refused.
  int databaseFormat = 0;
  // Shows the help file when the local settings file is empty; returns false when it could not.
  // Empty: the first-run notice is shown instead.
  std::function<bool()> showFirstRunHelp;
};

// Reads a settings file into the list of the kind asked for (kSettingsKindLocal/-Remote).
// Result kSettingsOk, or one of the failure codes above after its message; on failure that list
// is empty and its rotation settings are unchanged. An empty local file sets state.firstRun.
int ReadSettings(const std::string& path, int kind, SettingsState& state,
                 const SettingsReadOptions& options = {});

// Writes the local list (format 16) / the remote list (format 17). The previous file is replaced
// only once the new one is complete. Result kSettingsWriteOk; kSettingsWriteCannotOpen after
// "unable to open settings file for write."; kSettingsWriteFailed after a line's message. Both
// failures set state.saveFailed. `now` stamps the time line.
int WriteLocalSettings(const std::string& path, SettingsState& state);
int WriteLocalSettings(const std::string& path, SettingsState& state, std::time_t now);
int WriteRemoteSettings(const std::string& path, SettingsState& state);
int WriteRemoteSettings(const std::string& path, SettingsState& state, std::time_t now);

}  // namespace quorvel
