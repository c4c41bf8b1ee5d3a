#include "app/StartSteps.h"

#include "app/Program.h"
#include "store/TagTime.h"
#include "textui/TextMenus.h"
#include "textui/TextUiContext.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

const char* OrNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

void ResetTables(Program& p) {
  FreeTable(p.table);
  FreeRemoteSettings(p.remote);
  p.settings = SettingsState{};
  p.masterPassword.clear();
  p.loadFailed = false;
}

void FreeTables(Program& p) {
  FreeTable(p.table);
  FreeRemoteSettings(p.remote);
  p.settings.local.Clear();
  p.settings.remote.Clear();
  p.masterPassword.clear();
}

int Discover(Program& p) {
  DiscoveryInputs inputs;
  inputs.baseOverride = p.args.dataFolder;
  inputs.productName = p.productName;
  return DiscoverDatabase(inputs, p.settings, p.paths);
}

bool UseFallback(Program& p, const std::string& path) {
  // The file found in the current folder is opened and saved in place.
  p.paths.databasePath = path;
  p.paths.workingPath = path;
  return true;
}

bool ReadDatabaseTimes(Program& p) {
  return GetFileTime2(p.paths.databasePath.c_str(), p.fileTimeText) == kFileTimeOk;
}

int StartScriptEngine(Program& p) {
  const CommandLineOptions& a = p.args;
  return tutio(OrNull(a.szTutInFilename), OrNull(a.szTutOutFilename), OrNull(a.szTutlogFilename),
               OrNull(a.szTutDebugFilename), a.verbosity);
}

void StopScriptEngine(Program&) { tutClose(); }

bool FindSecretPassword(Program& p, std::string_view name, SecretString& password) {
  for (std::int32_t r = 1; r <= p.table.count; ++r) {
    if (!p.table.IsLive(r) || !p.table.SysName[r] || p.table.SysName[r]->view() != name) continue;
    if (p.table.SysPW[r]) password = *p.table.SysPW[r];
    return true;
  }
  return false;
}

int RunTextMainMenu(Program& p) {
  TextUiContext ctx{.tutor = CurrentTutor(),
                    .table = p.table,
                    .remote = p.remote,
                    .dbOptions = p.dbOptions,
                    .settings = p.settings,
                    .masterPassword = p.masterPassword,
                    .fileTimeText = p.fileTimeText,
                    .productName = p.productName,
                    .productVersion = p.productVersion,
                    .copyright = p.copyright,
                    .dataFolder = p.paths.dataFolder};
  return TextMainMenu(ctx);
}

}  // namespace

StartSteps DefaultStartSteps() {
  StartSteps steps;
  steps.resetTables = ResetTables;
  steps.freeTables = FreeTables;
  steps.discoverDatabase = Discover;
  steps.useFallbackDatabase = UseFallback;
  steps.readDatabaseTimes = ReadDatabaseTimes;
  steps.startScriptEngine = StartScriptEngine;
  steps.stopScriptEngine = StopScriptEngine;
  steps.findSecretPassword = FindSecretPassword;
  steps.runTextMainMenu = RunTextMainMenu;
  return steps;
}

}  // namespace quorvel
