#include "app/RunContexts.h"

#include <cstdlib>

#include "dbfile/CipherResources.h"
#include "dbfile/HashCycles.h"
#include "platform/TerminalPassword.h"
#include "settings/BackupRotation.h"
#include "settings/MergeWrite.h"
#include "settings/SettingsFile.h"
#include "textui/EnterMasterPasswordTX.h"
#include "textui/FileScreensTX.h"
#include "textui/TextMenus.h"
#include "textui/TextUiContext.h"
#include "tutor/Tutor.h"

namespace quorvel {

Program::Program() = default;
Program::~Program() = default;
Program::Program(Program&&) = default;

namespace {

// Brief mode has no prompt engine: a further password is asked on the terminal when there is
// one, otherwise the attempt counts as quitting.
int BriefPasswordPrompt(SecretString& out) {
  return ReadPasswordFromTerminal("Master password: ", out) ? kDbOk : kDbQuit;
}

void BuildTextUi(Program& p) {
  p.textUi = std::make_unique<TextUiContext>(TextUiContext{.tutor = CurrentTutor(),
                                                           .table = p.table,
                                                           .remote = p.remote,
                                                           .dbOptions = p.dbOptions,
                                                           .settings = p.settings,
                                                           .masterPassword = p.masterPassword,
                                                           .fileTimeText = p.session->fileTimeText,
                                                           .productName = p.productName,
                                                           .productVersion = p.productVersion,
                                                           .copyright = p.copyright,
                                                           .dataFolder = {}});
  if (p.helpAvailable) p.textUi->helpPage = p.helpPath;
  TextUiHooks& hooks = p.textUi->hooks;
  hooks.save = [&p] { return SaveForRun(p); };
  hooks.writeSettings = [&p] { return WriteLocalSettings(p.paths.settingsPath, p.settings); };
  hooks.merge = [&p] { return MergeFile(*p.saveCtx); };
  hooks.writeFile = [&p] { return WriteFile(*p.saveCtx); };
  hooks.enterMasterPassword = [](SecretString& out) { return EnterMasterPasswordTX(out); };
  hooks.suggestedHashCycles = [] { return SuggestedHashCycles(); };
  hooks.passwordUsable = [](std::string_view pw) { return MasterPasswordUsable(pw); };
}

}  // namespace

void PrepareRunContexts(Program& p) {
  p.session = std::make_unique<DatabaseSession>(DatabaseSession{.table = p.table,
                                                                .remote = p.remote,
                                                                .options = p.dbOptions,
                                                                .masterPassword = p.masterPassword,
                                                                .firstRun = p.settings.firstRun,
                                                                .loadFailed = p.loadFailed});
  p.saveCtx = std::make_unique<SaveContext>(*p.session, p.paths, p.settings);
  p.saveCtx->executableFolder = p.exeFolder;
  // The password retry limit ends the program on the spot; a scratch copy nothing was saved into
  // must go with it, or the next start would ask to recover from a crash that never happened.
  p.session->exitProgram = [&p](int exitCode) {
    EndOfRunBackups(*p.saveCtx, kRunResultQuit);
    std::exit(exitCode);
  };

  if (p.mode == RunMode::Text) {
    BuildTextUi(p);
    p.session->enterMasterPassword = [](SecretString& out) { return EnterMasterPasswordTX(out); };
    p.session->newMasterPassword = [&p] { return ChangeMasterPasswordTX(*p.textUi, true); };
    p.saveCtx->fileDialog = TextFileDialogHook(CurrentTutor());
  } else {
    p.session->enterMasterPassword = BriefPasswordPrompt;
    // A new database needs the text-mode or window screens; brief mode only reads.
    p.session->newMasterPassword = [] { return kDbQuit; };
  }
}

void ReleaseRunContexts(Program& p) {
  p.textUi.reset();
  p.saveCtx.reset();
  p.session.reset();
}

int SaveForRun(Program& p) {
  const std::string& creating = p.session->createPath;
  if (!creating.empty() && creating != p.paths.workingPath) return SaveDatabase(*p.saveCtx, creating);
  return SaveDatabase(*p.saveCtx);
}

}  // namespace quorvel
