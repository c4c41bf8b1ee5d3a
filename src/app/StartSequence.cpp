/*
 * Drives one run from emptying the tables to freeing them: discovery, a search of the current
 * folder when nothing is found, preparation hooks, opening, then the main loop or a brief lookup
 * and the backup or scratch handling after it. Each stage is a hook in program.steps. A missing
 * optional hook is skipped, while a missing discovery, open, fallback or lookup hook gives a
 * notice instead. A brief run's exit code is briefExit, set as far as the run gets.
 */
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

void NotAvailable(const Program& program, const char* what) {
  ReportMessage("%s: %s cannot be opened by this build yet.%!", program.productName, what);
}

int RunMainLoop(Program& program) {
  // Brief mode never enters a front end, and a non-brief run without one ends at once.
  if (program.mode == RunMode::Brief) return BriefLookup(program);
  return program.frontEnd != nullptr ? program.frontEnd->RunMainLoop() : kEndProgram;
}

// Steps 3 to 9: everything between emptying the tables and freeing them again.
void FindAndOpen(Program& program) {
  const StartSteps& steps = program.steps;
  if (!steps.discoverDatabase) {
    NotAvailable(program, "the secret database");
    return;
  }
  int found = steps.discoverDatabase(program);
  // Discovery stops on its own only when another run holds the data folder, or after a failure
  // it has reported while holding it.
  if (found == kDiscoveryStop && !program.paths.instanceLock.held()) program.briefExit = kBriefExitAlreadyOpen;
  // When nothing is found, the current folder is searched, and a path the fallback hook accepts is
  // treated as found.
  if (found == kDiscoveryNotFound) {
    std::string path;
    if (!FindDatabaseInCurrentFolder(program, path)) return;
    if (!steps.useFallbackDatabase || !steps.useFallbackDatabase(program, path)) {
      NotAvailable(program, "the secret database");
      return;
    }
    found = kDiscoveryOk;
  }
  if (found != kDiscoveryOk) return;

  if (steps.readDatabaseTimes && !steps.readDatabaseTimes(program)) {
    ReportMessage("GetFileTime2 failed!\nAborting %s...", program.productName);
    return;
  }
  if (steps.initBigNumbers && !steps.initBigNumbers(program)) {
    ReportMessage("Could not initialize gmp resources.");
    return;
  }
  if (steps.loadPreKeys) steps.loadPreKeys(program);

  if (!steps.openDatabase) {
    NotAvailable(program, "the secret database");
  } else {
    const int opened = steps.openDatabase(program);
    // The prompts ended without a password (none given, none could be asked, or the user quit).
    if (opened == kEndProgram) program.briefExit = kBriefExitNoMasterPassword;
    ActOnStopSignal();
    // The main loop runs only when opening succeeded; any other result counts as ending the
    // program.
    int loop = opened == kResultOk ? RunMainLoop(program) : kEndProgram;
    ActOnStopSignal();
    bool saveFailed = steps.saveFailed && steps.saveFailed(program);
    // After a failed save neither hook runs. A loop that ended normally rotates backups, while one
    // that ended the program, including after a failed open, discards an unchanged scratch copy.
    if (!saveFailed) {
      if (loop != kEndProgram) {
        if (steps.rotateBackups) steps.rotateBackups(program);
      } else if (steps.discardUnchangedScratch) {
        steps.discardUnchangedScratch(program);
      }
    }
  }
  // Reached only when the preparation hooks above succeeded, whether or not opening did.
  if (steps.releaseBigNumbers) steps.releaseBigNumbers(program);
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
  // A root folder "/" already ends in "/", so no slash is doubled; for example, "/home/u" becomes
  // "/home/u/" plus the file name.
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
  const StartSteps& steps = program.steps;
  if (!steps.findSecretPassword) {
    NotAvailable(program, "the secret table");
    return kEndProgram;
  }
  SecretString password;
  if (!steps.findSecretPassword(program, program.args.systemName, password)) {
    ReportMessage("No secret is named \"%s\".", program.args.systemName.c_str());
    program.briefExit = kBriefExitUnknownName;
    return kEndProgram;
  }
  // briefExit becomes kBriefExitFound only once the secret is found. The secret is then written by
  // its stored size, followed by a newline.
  program.briefExit = kBriefExitFound;
  std::fwrite(password.c_str(), 1, password.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
  return kResultOk;
}

int RunStartSequence(Program& program) {
  const StartSteps& steps = program.steps;
  if (steps.resetTables) steps.resetTables(program);
  SetMessageCaption(nullptr);

  int exitCode = 0;
  // When standard output cannot be written, nothing is searched or opened. The run still clears
  // the -w password, frees the tables and exits with 2.
  if (StandardOutputBroken()) {
    std::fputs("error writing to stdout\n", stderr);
    exitCode = kExitStdoutBroken;
  } else {
    FindAndOpen(program);
    // Other modes always return 0.
    if (program.mode == RunMode::Brief) exitCode = program.briefExit;
  }
  // The -w password serves one open only; it must not outlive the run whatever the outcome.
  program.args.masterPassword.clear();
  if (steps.freeTables) steps.freeTables(program);
  return exitCode;
}

}  // namespace quorvel
