#pragma once
// The remote-copy settings and the hidden secret that carries them inside the database: a live
// record named kRemoteSettingsMarker with the archive bit set and the remote type in the other
// seven flag bits (flags = type * 2 + 1).
#include <cstdint>
#include <string>

#include "platform/SecureMemory.h"
#include "store/SecretTable.h"

namespace quorvel {

inline constexpr const char* kRemoteSettingsMarker = "880$5$Ir9Lw2kIu0BtEi5IgQ4yUc8A$4$451";
inline constexpr std::size_t kRemoteSettingsMarkerLength = 36;

// Remote types.
inline constexpr std::int32_t kRemoteNone = 0;
inline constexpr std::int32_t kRemoteCloudAtCost = 1;
inline constexpr std::int32_t kRemoteFtp = 2;
inline constexpr std::int32_t kRemoteSftp = 3;
inline constexpr std::int32_t kRemoteShare = 4;

// Update flag values.
inline constexpr std::uint8_t kRemoteUpdateNone = 0;
inline constexpr std::uint8_t kRemoteUpdateKeepDate = 1;  // any other non-zero value renews the date

struct RemoteSettings {
  SecretString location;
  SecretString user;
  SecretString password;
  std::int32_t type = kRemoteNone;
  std::uint8_t update = kRemoteUpdateNone;
  // Filled by the share fetch from the location; cleared whenever the settings are edited.
  SecretString parsedHost;
  SecretString parsedPort;
  SecretString parsedPath;
  std::uint8_t parsed = 0;
};

// Results of UpdateRemoteSettingsRecord.
inline constexpr int kRemoteRecordOk = 0;
inline constexpr int kRemoteAddNoRoom = 1;
inline constexpr int kRemoteAddName = 2;
inline constexpr int kRemoteAddLocation = 3;
inline constexpr int kRemoteAddUser = 4;
inline constexpr int kRemoteAddPassword = 5;
inline constexpr int kRemoteAddDate = 6;
inline constexpr int kRemoteImpossible = 7;
inline constexpr int kRemoteUpdateLocation = 8;
inline constexpr int kRemoteUpdateUser = 9;
inline constexpr int kRemoteUpdatePassword = 10;
inline constexpr int kRemoteUpdateDate = 11;

// The live record holding the remote settings, or -1.
std::int32_t FindRemoteSettingsRecord(const SecretTable& table);

// Brings the hidden record in step with `remote` when its update flag is set: changes the found
// record (field tags stamped where values differ; a new record date unless the flag is 1 or
// nothing differed) or adds one when a remote type is set. Sorts and merges; clears the flag.
// kRemoteRecordOk, or one of the failure codes above after its message.
int UpdateRemoteSettingsRecord(SecretTable& table, RemoteSettings& remote);

// Fills `remote` from the hidden record after a load (nothing found: the settings are cleared,
// type none). Always succeeds here; the result is kRemoteRecordOk.
int ParseRemoteSettingsRecord(const SecretTable& table, RemoteSettings& remote);

// Wipes every string of the settings and resets them.
void FreeRemoteSettings(RemoteSettings& remote);

}  // namespace quorvel
