/*
 * Binds the core library's routines to the StartSteps hooks. Each function in the unnamed
 * namespace adapts one step to the program object, and DefaultStartSteps fills all thirteen fields
 * with them. The steps share state only through p.data (tables, settings, paths, database session,
 * save state) and p.args. OpenAtStart lends the -w password, and in brief mode the looked-up name,
 * to the session only for the length of one OpenDatabase call.
 */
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
  p.data->Reset();
  PrepareRunContexts(p);
}

// Undoes ResetTables in reverse order: the run contexts are released before the data they were
// prepared after.
void FreeTables(Program& p) {
  ReleaseRunContexts(p);
  p.data->Release();
}

int Discover(Program& p) {
  DiscoveryInputs inputs;
  inputs.baseOverride = p.args.dataFolder;
  inputs.productName = p.productName;
  // A brief run must not stop to ask the user anything.
  inputs.canAskUser = p.mode != RunMode::Brief;
  inputs.showSevereError = [&p] { SevereErrorDialog(p.data->save); };
  // Without a front end the first-run help option keeps its default.
  if (p.frontEnd != nullptr) inputs.settingsOptions.showFirstRunHelp = [&p] { return p.frontEnd->ShowFirstRunHelp(); };
  int found = DiscoverDatabase(inputs, p.data->settings, p.data->paths);
  // The recovered-scratch mark is set only when discovery succeeded.
  if (found == kDiscoveryOk && p.data->paths.recoveredScratch) MarkRecoveredScratch(p.data->save);
  return found;
}

void UseFallback(Program& p, const std::string& path) {
  // The file found in the current folder is opened and saved in place.
  p.data->paths.databasePath = path;
  p.data->paths.workingPath = path;
}

bool ReadDatabaseTimes(Program& p) {
  return GetFileTime2(p.data->paths.databasePath.c_str(), p.data->database.fileTimeText) == kFileTimeOk;
}

bool InitBigNumbers(Program&) { return InitCipherResources() == kCryptoOk; }
void ReleaseBigNumbers(Program&) { ReleaseCipherResources(); }
void LoadRegistryPreKeys(Program&) { LoadPreKeys(); }

int OpenAtStart(Program& p) {
  DatabaseSession& session = p.data->database;
  // An empty -w argument counts as no password handed over.
  session.handedPassword = p.args.masterPassword.empty() ? nullptr : &p.args.masterPassword;
  // A brief run needs one password: the other secrets are not decoded.
  if (p.mode == RunMode::Brief) session.lookUpName = p.args.systemName;
  int rc = OpenDatabase(session, p.data->paths.databasePath);
  // These are cleared whatever rc is, so the session keeps no pointer into p.args and no brief
  // lookup name carries into a later open.
  session.handedPassword = nullptr;
  session.lookUpName.clear();
  session.createPath.clear();
  return rc;
}

bool FindSecretPassword(Program& p, std::string_view name, SecretString& password) {
  const SecretTable& table = p.data->table;
  // Records are numbered 1 through count inclusive.
  for (std::int32_t r = 1; r <= table.count; ++r) {
    if (!table.IsLive(r) || !table.SysName[r] || table.SysName[r]->view() != name) continue;
    // The first live record with that exact name wins. If it has no password, the result is still
    // true and `password` is left as the caller passed it.
    if (table.SysPW[r]) password = *table.SysPW[r];
    return true;
  }
  return false;
}

bool SaveFailed(const Program& p) { return p.data->settings.saveFailed; }

// Both end steps make the same call and differ only in the code: kResultOk rotates, kEndProgram
// discards an unchanged scratch copy.
void RotateAtEnd(Program& p) { EndOfRunBackups(p.data->save, kResultOk); }
void DiscardUnchangedScratch(Program& p) { EndOfRunBackups(p.data->save, kEndProgram); }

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
