#include "app/RunContexts.h"

#include "platform/StopSignals.h"
#include "platform/TerminalPassword.h"

namespace quorvel {

Program::Program() = default;
Program::~Program() = default;
Program::Program(Program&&) = default;

namespace {

// Brief mode has no front end: a further password is asked on the terminal when there is one,
// otherwise the attempt counts as quitting.
int BriefPasswordPrompt(SecretString& out) {
  return ReadPasswordFromTerminal("Master password: ", out) ? kResultOk : kEndProgram;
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
  p.saveCtx->canAskUser = p.mode != RunMode::Brief;
  // The password retry limit ends the program on the spot, through the early end that drops a
  // scratch copy nothing was saved into (or the next start would ask to recover from a crash that
  // never happened). A brief run says with its own code that it had no master password.
  p.session->exitProgram = [&p](int exitCode) {
    EndRunEarly(EarlyEnd{.exitCode = p.mode == RunMode::Brief ? kBriefExitNoMasterPassword : exitCode});
  };
  p.run = std::make_unique<RunSession>(RunSession{.table = p.table,
                                                  .remote = p.remote,
                                                  .dbOptions = p.dbOptions,
                                                  .settings = p.settings,
                                                  .masterPassword = p.masterPassword,
                                                  .database = *p.session,
                                                  .save = *p.saveCtx,
                                                  .paths = p.paths,
                                                  .sync = *p.sync,
                                                  .productName = p.productName,
                                                  .productVersion = p.productVersion,
                                                  .copyright = p.copyright,
                                                  .helpPage = p.helpAvailable ? p.helpPath : std::string()});

  if (p.frontEnd != nullptr && p.mode != RunMode::Brief) {
    FrontEnd& fe = *p.frontEnd;
    fe.Attach(*p.run);
    p.session->enterMasterPassword = [&fe](SecretString& out) { return fe.AskMasterPassword(out); };
    p.session->newMasterPassword = [&fe] { return fe.AskNewMasterPassword(); };
    p.saveCtx->fileDialog = fe.FileDialog();
    p.saveCtx->namesChosenFiles = fe.NamesChosenFiles();
  } else {
    p.session->enterMasterPassword = BriefPasswordPrompt;
    // A new database needs a front end's screens; brief mode only reads.
    p.session->newMasterPassword = [] { return kEndProgram; };
  }
}

void ReleaseRunContexts(Program& p) {
  if (p.frontEnd != nullptr && p.run) p.frontEnd->Detach();
  p.run.reset();
  p.saveCtx.reset();
  p.session.reset();
}

}  // namespace quorvel
