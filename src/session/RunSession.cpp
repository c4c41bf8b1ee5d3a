#include "session/RunSession.h"

#include <utility>

#include "settings/MergeWrite.h"
#include "settings/SettingsFile.h"
#include "sync/SyncRemote.h"

namespace quorvel {

RunSession RunSessionOver(SessionData& data, SyncState& sync, const char* productName, const char* productVersion,
                          const char* copyright, std::string helpPage) {
  return RunSession{.table = data.table,
                    .remote = data.remote,
                    .dbOptions = data.dbOptions,
                    .settings = data.settings,
                    .masterPassword = data.masterPassword,
                    .database = data.database,
                    .save = data.save,
                    .paths = data.paths,
                    .sync = sync,
                    .productName = productName,
                    .productVersion = productVersion,
                    .copyright = copyright,
                    .helpPage = std::move(helpPage)};
}

int SaveSession(RunSession& run) {
  const std::string& creating = run.database.createPath;
  if (!creating.empty() && creating != run.paths.workingPath) return SaveDatabase(run.save, creating);
  return SaveDatabase(run.save);
}

int WriteSessionSettings(RunSession& run) { return WriteLocalSettings(run.paths.settingsPath, run.settings); }

int MergeIntoSession(RunSession& run) { return MergeFile(run.save); }

int WriteSessionToFile(RunSession& run) { return WriteFile(run.save); }

int SyncSessionWithRemote(RunSession& run) {
  SyncContext sync(run.save, run.sync, run.productName);
  const int rc = SyncRemote(sync);
  // Too many wrong passwords for the downloaded copy end the program, as they do at start.
  return run.database.retriesExhausted ? kEndProgram : rc;
}

}  // namespace quorvel
