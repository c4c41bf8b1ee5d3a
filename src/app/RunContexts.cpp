#include "app/RunContexts.h"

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
  SessionData& d = *p.data;
  d.save.executableFolder = p.exeFolder;
  d.save.canAskUser = p.mode != RunMode::Brief;
  p.run = std::make_unique<RunSession>(RunSessionOver(d, *p.sync, p.productName, p.productVersion, p.copyright,
                                                      p.helpAvailable ? p.helpPath : std::string()));

  if (p.frontEnd != nullptr && p.mode != RunMode::Brief) {
    FrontEnd& fe = *p.frontEnd;
    fe.Attach(*p.run);
    d.database.enterMasterPassword = [&fe](SecretString& out) { return fe.AskMasterPassword(out); };
    d.database.newMasterPassword = [&fe] { return fe.AskNewMasterPassword(); };
    d.save.fileDialog = fe.FileDialog();
    d.save.namesChosenFiles = fe.NamesChosenFiles();
  } else {
    d.database.enterMasterPassword = BriefPasswordPrompt;
    // A new database needs a front end's screens; brief mode only reads.
    d.database.newMasterPassword = [] { return kEndProgram; };
  }
}

void ReleaseRunContexts(Program& p) {
  if (p.frontEnd != nullptr && p.run) p.frontEnd->Detach();
  p.run.reset();
}

}  // namespace quorvel
