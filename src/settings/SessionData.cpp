/*
 * Owns one session's state. Reset returns it to a fresh run's defaults, while Release only wipes
 * and frees the data and the lists.
 */
#include "settings/SessionData.h"

namespace quorvel {

SessionData::SessionData() = default;

SessionData::~SessionData() { Release(); }

void SessionData::Reset() {
  FreeTable(table);
  FreeRemoteSettings(remote);
  settings = SettingsState{};
  masterPassword.clear();
  loadFailed = false;
}

void SessionData::Release() {
  FreeTable(table);
  FreeRemoteSettings(remote);
  settings.local.Clear();
  settings.remote.Clear();
  masterPassword.clear();
}

}  // namespace quorvel
