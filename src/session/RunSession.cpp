/*
 * Thin wrappers hand the session's parts to the save, settings, merge, write and sync routines.
 */
#include "session/RunSession.h"

#include "settings/MergeWrite.h"
#include "settings/SettingsFile.h"
#include "sync/SyncRemote.h"

namespace quorvel {

int SaveSession(RunSession& run) {
  const std::string& creating = run.database.createPath;
  // While the create flow writes a file other than the working one, the save goes there. An empty
  // or identical createPath uses the ordinary save.
  if (!creating.empty() && creating != run.paths.workingPath) return SaveDatabase(run.save, creating);
  return SaveDatabase(run.save);
}

int WriteSessionSettings(RunSession& run) { return WriteLocalSettings(run.paths.settingsPath, run.settings); }

int MergeIntoSession(RunSession& run) { return MergeFile(run.save); }

int WriteSessionToFile(RunSession& run) { return WriteFile(run.save); }

int SyncSessionWithRemote(RunSession& run) {
  SyncContext sync(run.save, run.sync, run.productName);
  return SyncRemote(sync);
}

}  // namespace quorvel
