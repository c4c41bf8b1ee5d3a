#include "session/RunSession.h"

#include "settings/MergeWrite.h"
#include "settings/SettingsFile.h"

namespace quorvel {

RunSession RunSessionOver(SessionData& data, const char* productName, const char* productVersion,
                          const char* copyright) {
  return RunSession{.table = data.table,
                    .remote = data.remote,
                    .dbOptions = data.dbOptions,
                    .settings = data.settings,
                    .masterPassword = data.masterPassword,
                    .database = data.database,
                    .save = data.save,
                    .paths = data.paths,
                    .productName = productName,
                    .productVersion = productVersion,
                    .copyright = copyright};
}

int SaveSession(RunSession& run) {
  const std::string& creating = run.database.createPath;
  if (!creating.empty() && creating != run.paths.workingPath) return SaveDatabase(run.save, creating);
  return SaveDatabase(run.save);
}

int WriteSessionSettings(RunSession& run) { return WriteLocalSettings(run.paths.settingsPath, run.settings); }

int MergeIntoSession(RunSession& run) { return MergeFile(run.save); }

int WriteSessionToFile(RunSession& run) { return WriteFile(run.save); }

}  // namespace quorvel
