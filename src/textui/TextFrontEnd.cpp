/*
 * Connects a run session to the text menus. Start opens the script engine, and Stop closes it.
 * Attach builds a TextUiContext from the session's members and wires its hooks to the session's
 * save, settings, merge, write, sync and password functions. Refresh fills in the data folder and
 * cipher state just before the main menu or the new-password screen runs. Refresh reads both ctx_
 * and run_, so RunMainLoop and AskNewMasterPassword need a prior Attach. AskMasterPassword and
 * FileDialog use only the current tutor and work without one.
 */
#include "textui/TextFrontEnd.h"

#include <cstdio>

#include "dbfile/CipherResources.h"
#include "dbfile/HashCycles.h"
#include "textui/EnterMasterPasswordTX.h"
#include "textui/FileScreensTX.h"
#include "textui/TextMenus.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

// An empty option string becomes nullptr, so tutio is handed no file name for that stream rather
// than an empty one.
const char* OrNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

}  // namespace

TextFrontEnd::TextFrontEnd() = default;
TextFrontEnd::~TextFrontEnd() = default;

int TextFrontEnd::Start(const FrontEndOptions& o) {
  // Any nonzero result is printed to stdout and passed back to the caller unchanged.
  int rc = tutio(OrNull(o.scriptIn), OrNull(o.scriptOut), OrNull(o.scriptLog), OrNull(o.scriptDebug), o.verbosity);
  if (rc != 0) {
    std::printf("Unsuccessful tutio call, return value is %i\n", rc);
    std::fflush(stdout);
  }
  return rc;
}

void TextFrontEnd::Stop() { tutClose(); }

void TextFrontEnd::Attach(RunSession& run) {
  run_ = &run;
  // The lambdas below capture `run` by reference, so the session must outlive the attachment until
  // Detach resets the context.
  ctx_ = std::make_unique<TextUiContext>(TextUiContext{.tutor = CurrentTutor(),
                                                       .table = run.table,
                                                       .remote = run.remote,
                                                       .dbOptions = run.dbOptions,
                                                       .settings = run.settings,
                                                       .masterPassword = run.masterPassword,
                                                       .fileTimeText = run.database.fileTimeText,
                                                       .productName = run.productName,
                                                       .productVersion = run.productVersion,
                                                       .copyright = run.copyright,
                                                       .dataFolder = {}});
  ctx_->helpPage = run.helpPage;
  TextUiHooks& hooks = ctx_->hooks;
  hooks.save = [&run] { return SaveSession(run); };
  hooks.writeSettings = [&run] { return WriteSessionSettings(run); };
  hooks.merge = [&run] { return MergeIntoSession(run); };
  hooks.writeFile = [&run] { return WriteSessionToFile(run); };
  hooks.sync = [&run] { return SyncSessionWithRemote(run); };
  // Points at the session's sync state, so SyncTX can clear and raise its JobKilled flag around
  // the sync hook.
  ctx_->syncState = &run.sync;
  // The hook asks on CurrentTutor() through the one-argument overload, not through the context's
  // tutor member.
  hooks.enterMasterPassword = [](SecretString& out) { return EnterMasterPasswordTX(out); };
  hooks.suggestedHashCycles = [] { return SuggestedHashCycles(); };
  hooks.passwordUsable = [](std::string_view pw) { return MasterPasswordUsable(pw); };
}

void TextFrontEnd::Detach() {
  ctx_.reset();
  run_ = nullptr;
}

void TextFrontEnd::Refresh() {
  // The data folder is read again on every Refresh, so the menus see the session's value as it is
  // at that moment.
  ctx_->dataFolder = run_->paths.dataFolder;
  ctx_->cipher = &ProcessCipherState();
}

int TextFrontEnd::RunMainLoop() {
  Refresh();
  return TextMainMenu(*ctx_);
}

// Needs no attached context, so the master password can be asked before Attach.
int TextFrontEnd::AskMasterPassword(SecretString& out) { return EnterMasterPasswordTX(out); }

int TextFrontEnd::AskNewMasterPassword() {
  Refresh();
  return ChangeMasterPasswordTX(*ctx_, true);
}

// Binds to CurrentTutor(), not to ctx_, so the hook can be built before Attach.
FileDialogHook TextFrontEnd::FileDialog() { return TextFileDialogHook(CurrentTutor()); }

}  // namespace quorvel
