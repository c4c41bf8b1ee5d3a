/*
 * Connects the session's front-end interface to the Qt windows. Start first checks in a child
 * process that Qt can reach a display, then creates the QApplication and the message sink. Attach
 * builds the GuiContext over the session's state and wires its hooks to the session functions.
 * Refresh fills in the values known only later, before the main window or the new-password dialog
 * runs. Detach and Stop destroy the context before the application.
 */
#include "gui/GuiFrontEnd.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>

#include "dbfile/CipherResources.h"
#include "dbfile/Database.h"
#include "dbfile/HashCycles.h"
#include "gui/AboutFrm.h"
#include "gui/DisplayDialog.h"
#include "gui/EditFrm.h"
#include "gui/EnterMasterPasswordFrm.h"
#include "gui/GuiContext.h"
#include "gui/GuiFileDialogs.h"
#include "gui/GuiMessageSink.h"
#include "gui/HelpViewer.h"
#include "gui/MainFrm.h"
#include "gui/MasterPWFrm.h"
#include "platform/BuildInfo.h"

namespace quorvel {

namespace {

// The dialog table the main window opens its sub-dialogs through. Both password dialogs get the
// enter-master-password help topic for F1.
MainFrmDialogs StandardDialogs() {
  MainFrmDialogs d;
  d.display = RunDisplayDialog;
  d.edit = RunEditFrm;
  d.changePassword = [](QWidget* parent, GuiContext& ctx) { return RunMasterPWFrm(parent, ctx); };
  d.enterPassword = [](QWidget* parent, GuiContext& ctx, SecretString& out) {
    return RunEnterMasterPasswordFrm(parent, [&ctx] { ShowHelpTopic(ctx, kHelpEnterMasterPassword); }, out);
  };
  d.about = [](QWidget* parent, GuiContext& ctx) { RunAboutFrm(parent, ctx); };
  return d;
}

}  // namespace

bool QtPlatformStarts() {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Disabling core dumps and silencing stdout and stderr keep a failed Qt start in the child
    // from leaving a core file or printing its own messages.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    int argc = 1;
    char name[] = "quorvel";
    char* argv[] = {name, nullptr};
    QGuiApplication probe(argc, argv);
    // _exit ends the child without running the parent's atexit handlers or flushing its stdio
    // buffers inherited through fork.
    _exit(0);
  }
  int status = 0;
  // waitpid is retried only when a signal interrupts it. Any other error counts as "no display".
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // Only a normal exit with status 0 passes. Qt ending the child abnormally or with an error code
  // gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

GuiFrontEnd::GuiFrontEnd() = default;
GuiFrontEnd::~GuiFrontEnd() { Stop(); }

int GuiFrontEnd::Start(const FrontEndOptions&) {
  // A second Start is a no-op once the application exists.
  if (app_) return 0;
  if (!QtPlatformStarts()) return kGuiNoDisplay;
  // argc_ and argv_ are members because QApplication keeps referring to them for as long as it
  // exists.
  app_ = std::make_unique<QApplication>(argc_, argv_);
  QApplication::setApplicationName(QStringLiteral("quorvel"));
  QApplication::setDesktopFileName(QStringLiteral("quorvel"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quorvel")));
  sink_ = std::make_unique<GuiMessageSink>([this] {
    // The sink can outlive the attachment, so the help callback opens the help index only while a
    // context exists.
    if (ctx_) ShowHelpTopic(*ctx_, nullptr);
  });
  return 0;
}

void GuiFrontEnd::Stop() {
  ctx_.reset();  // clears what we left on the clipboard
  // The sink stays: it may still be installed, and without the application it writes to
  // standard error.
  app_.reset();
}

void GuiFrontEnd::Attach(RunSession& run) {
  run_ = &run;
  // dataFolder starts empty and cipher unset; Refresh supplies both later. The hooks capture `run`
  // by reference, so the session must stay alive until Detach.
  ctx_ = std::make_unique<GuiContext>(GuiContext{.table = run.table,
                                                 .remote = run.remote,
                                                 .dbOptions = run.dbOptions,
                                                 .settings = run.settings,
                                                 .masterPassword = run.masterPassword,
                                                 .fileTimeText = run.database.fileTimeText,
                                                 .clock = SystemGuiClock(),
                                                 .productName = run.productName,
                                                 .productVersion = run.productVersion,
                                                 .copyright = run.copyright,
                                                 .dataFolder = {},
                                                 .helpPath = run.helpPage,
                                                 .helpAvailable = !run.helpPage.empty(),
                                                 .customBuild = QUORVEL_CUSTOM_BUILD != 0});
  GuiHooks& hooks = ctx_->hooks;
  hooks.save = [&run] { return SaveSession(run); };
  hooks.writeSettings = [&run] { return WriteSessionSettings(run); };
  hooks.merge = [&run] { return MergeIntoSession(run); };
  hooks.writeFile = [&run] { return WriteSessionToFile(run); };
  // The sync runs inside its progress window; closing the window sets the run's JobKilled.
  hooks.sync = [&run] { return SyncSessionWithRemote(run); };
  ctx_->jobKilled = &run.sync.JobKilled;
  hooks.suggestedHashCycles = [] { return SuggestedHashCycles(); };
  hooks.passwordUsable = [](std::string_view pw) { return MasterPasswordUsable(pw); };
}

void GuiFrontEnd::Detach() {
  ctx_.reset();
  run_ = nullptr;
}

void GuiFrontEnd::Refresh() {
  // This dereferences both ctx_ and run_, so it must only be called between Attach and Detach.
  ctx_->dataFolder = run_->paths.dataFolder;
  ctx_->cipher = &ProcessCipherState();
}

int GuiFrontEnd::RunMainLoop() {
  Refresh();
  return RunMainFrm(*ctx_, StandardDialogs());
}

int GuiFrontEnd::AskMasterPassword(SecretString& out) {
  // No parent is given and Refresh is not called, so this dialog can run before the data folder
  // and cipher state are known.
  return RunEnterMasterPasswordFrm(
      nullptr,
      [this] {
        if (ctx_) ShowHelpTopic(*ctx_, kHelpEnterMasterPassword);
      },
      out);
}

int GuiFrontEnd::AskNewMasterPassword() {
  Refresh();
  return RunMasterPWFrm(nullptr, *ctx_);
}

FileDialogHook GuiFrontEnd::FileDialog() { return GuiFileDialogHook(); }

MessageSink* GuiFrontEnd::Messages() { return sink_.get(); }

// Returns false when nothing is attached.
bool GuiFrontEnd::ShowFirstRunHelp() { return ctx_ != nullptr && ShowHelpTopic(*ctx_, nullptr); }

}  // namespace quorvel
