#include "app/StartSequence.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "messages/Messages.h"
#include "platform/Console.h"
#include "platform/StopSignals.h"

namespace quorvel {

namespace {

constexpr int kExitStdoutBroken = 2;

int RunMainLoop(Program& program) {
  if (program.mode == RunMode::Brief) return BriefLookup(program);
  return program.frontEnd != nullptr ? program.frontEnd->RunMainLoop() : kEndProgram;
}

// Steps 3 to 9: everything between emptying the tables and freeing them again.
void FindAndOpen(Program& program) {
  const StartSteps& steps = program.steps;
  int found = steps.discoverDatabase(program);
  // Discovery stops on its own only when another run holds the data folder, or after a failure
  // it has reported while holding it.
  if (found == kDiscoveryStop && !program.data->paths.instanceLock.held()) program.briefExit = kBriefExitAlreadyOpen;
  if (found == kDiscoveryNotFound) {
    std::string path;
    if (!FindDatabaseInCurrentFolder(program, path)) return;
    steps.useFallbackDatabase(program, path);
    found = kDiscoveryOk;
  }
  if (found != kDiscoveryOk) return;

  if (!steps.readDatabaseTimes(program)) {
    ReportMessage("GetFileTime2 failed!\nAborting %s...", program.productName);
    return;
  }
  if (!steps.initBigNumbers(program)) {
    ReportMessage("Could not initialize gmp resources.");
    return;
  }
  steps.loadPreKeys(program);

  const int opened = steps.openDatabase(program);
  // The prompts ended without a password (none given, none could be asked, the user quit, or the
  // retry limit).
  if (opened == kEndProgram) program.briefExit = kBriefExitNoMasterPassword;
  ActOnStopSignal();
  int loop = opened == kResultOk ? RunMainLoop(program) : kEndProgram;
  ActOnStopSignal();
  // The master-password retry limit (while opening, or in a merge or sync) ends the program with
  // its own exit code; it still goes through the scratch handling and shutdown below.
  if (program.data->database.retriesExhausted) program.endedOnRetryLimit = true;
  if (!steps.saveFailed(program)) {
    if (loop != kEndProgram) {
      steps.rotateBackups(program);
    } else {
      steps.discardUnchangedScratch(program);
    }
  }
  steps.releaseBigNumbers(program);
}

}  // namespace

bool FindDatabaseInCurrentFolder(const Program& program, std::string& path) {
  path.clear();
  ReportMessage("%s will now attempt to find the missing file in other places...%!", program.productName);
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) {
    if (errno == ERANGE || errno == ENAMETOOLONG) {
      ReportMessage("GetFullPathName failed!\nPath to PASSWD is too long.\nAborting program...");
    } else {
      ReportMessage("GetFullPathName failed!\nAborting program...");
    }
    return false;
  }
  std::string full = cwd;
  if (full.back() != '/') full += '/';
  full += kDatabaseFileName;
  if (full.size() > kMaxDatabasePath) {
    ReportMessage("GetFullPathName failed!\nPath to PASSWD is too long.\nAborting program...");
    return false;
  }
  struct stat st {};
  if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    ReportMessage("%s was unable to find a Secret Database File\nAborting...", program.productName);
    return false;
  }
  ReportMessage("%s found the following file and will now try to read it:\n%s.%!", program.productName,
                full.c_str());
  path = std::move(full);
  return true;
}

int BriefLookup(Program& program, std::FILE* out) {
  SecretString password;
  if (!program.steps.findSecretPassword(program, program.args.systemName, password)) {
    ReportMessage("No secret is named \"%s\".", program.args.systemName.c_str());
    program.briefExit = kBriefExitUnknownName;
    return kEndProgram;
  }
  program.briefExit = kBriefExitFound;
  std::fwrite(password.c_str(), 1, password.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
  return kResultOk;
}

int RunStartSequence(Program& program) {
  program.steps.resetTables(program);
  SetMessageCaption(nullptr);

  int exitCode = 0;
  if (StandardOutputBroken()) {
    std::fputs("error writing to stdout\n", stderr);
    exitCode = kExitStdoutBroken;
  } else {
    FindAndOpen(program);
    if (program.mode == RunMode::Brief) exitCode = program.briefExit;
  }
  // The -w password serves one open only; it must not outlive the run whatever the outcome.
  program.args.masterPassword.clear();
  program.steps.freeTables(program);
  if (program.endedOnRetryLimit && program.mode != RunMode::Brief) exitCode = kExitPasswordRetries;
  return exitCode;
}

}  // namespace quorvel
