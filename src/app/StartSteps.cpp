#include "app/StartSteps.h"

#include "app/Program.h"
#include "app/RunContexts.h"
#include "dbfile/CipherResources.h"
#include "settings/BackupRotation.h"
#include "settings/SevereError.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

void ResetTables(Program& p) {
  FreeTable(p.table);
  FreeRemoteSettings(p.remote);
  p.settings = SettingsState{};
  p.masterPassword.clear();
  p.loadFailed = false;
  PrepareRunContexts(p);
}

void FreeTables(Program& p) {
  ReleaseRunContexts(p);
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
  inputs.canAskUser = p.mode != RunMode::Brief;
  inputs.showSevereError = [&p] { SevereErrorDialog(*p.saveCtx); };
  if (p.frontEnd != nullptr) inputs.settingsOptions.showFirstRunHelp = [&p] { return p.frontEnd->ShowFirstRunHelp(); };
  int found = DiscoverDatabase(inputs, p.settings, p.paths);
  if (found == kDiscoveryOk && p.paths.recoveredScratch) MarkRecoveredScratch(*p.saveCtx);
  return found;
}

bool UseFallback(Program& p, const std::string& path) {
  // The file found in the current folder is opened and saved in place.
  p.paths.databasePath = path;
  p.paths.workingPath = path;
  return true;
}

bool ReadDatabaseTimes(Program& p) {
  return GetFileTime2(p.paths.databasePath.c_str(), p.session->fileTimeText) == kFileTimeOk;
}

bool InitBigNumbers(Program&) { return InitCipherResources() == kCryptoOk; }
void ReleaseBigNumbers(Program&) { ReleaseCipherResources(); }
void LoadRegistryPreKeys(Program&) { LoadPreKeys(); }

int OpenAtStart(Program& p) {
  DatabaseSession& session = *p.session;
  session.handedPassword = p.args.masterPassword.empty() ? nullptr : &p.args.masterPassword;
  int rc = OpenDatabase(session, p.paths.databasePath);
  session.handedPassword = nullptr;
  session.createPath.clear();
  return rc;
}

bool FindSecretPassword(Program& p, std::string_view name, SecretString& password) {
  for (std::int32_t r = 1; r <= p.table.count; ++r) {
    if (!p.table.IsLive(r) || !p.table.SysName[r] || p.table.SysName[r]->view() != name) continue;
    if (p.table.SysPW[r]) password = *p.table.SysPW[r];
    return true;
  }
  return false;
}

bool SaveFailed(const Program& p) { return p.settings.saveFailed; }

void RotateAtEnd(Program& p) { EndOfRunBackups(*p.saveCtx, kResultOk); }
void DiscardUnchangedScratch(Program& p) { EndOfRunBackups(*p.saveCtx, kEndProgram); }

}  // namespace

StartSteps DefaultStartSteps() {
  StartSteps steps;
  steps.resetTables = ResetTables;
  steps.freeTables = FreeTables;
  steps.discoverDatabase = Discover;
  steps.useFallbackDatabase = UseFallback;
  steps.readDatabaseTimes = ReadDatabaseTimes;
  steps.initBigNumbers = InitBigNumbers;
  steps.releaseBigNumbers = ReleaseBigNumbers;
  steps.loadPreKeys = LoadRegistryPreKeys;
  steps.openDatabase = OpenAtStart;
  steps.findSecretPassword = FindSecretPassword;
  steps.saveFailed = SaveFailed;
  steps.rotateBackups = RotateAtEnd;
  steps.discardUnchangedScratch = DiscardUnchangedScratch;
  return steps;
}

}  // namespace quorvel
