#include "app/App.h"

#include <cstdio>
#include <utility>

#include "app/CommandLine.h"
#include "app/HelpFile.h"
#include "app/Program.h"
#include "app/StartSequence.h"
#include "messages/MessageSink.h"
#include "messages/Messages.h"
#include "platform/BuildInfo.h"
#include "platform/Console.h"
#include "platform/Display.h"
#include "platform/EventLog.h"
#include "platform/SecretHeap.h"
#include "platform/StopSignals.h"
#include "platform/TerminalPassword.h"

namespace quorvel {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitStdoutBroken = 2;

void PrintErrors(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void ShowConsoleFailure() {
  SetMessageCaption("RedirectIOToConsole returned : fail");
  ReportMessage("oops... bad call!&", kMbIconExclamation | kMbDefButton2);
  SetMessageCaption(nullptr);
}

void ShowUsage(const Program& program) {
  if (RedirectIOToConsole() != 0) ShowConsoleFailure();
  std::string usage = UsageText(program.productName, program.productVersion, QUORVEL_BUILD_DATE, QUORVEL_BUILD_TIME);
  std::fputs(usage.c_str(), stderr);
  std::fflush(stderr);
  std::fputs("\npress <return> to continue", stdout);
  std::fflush(stdout);
  WaitForReturn();
}

FrontEndOptions FrontEndOptionsOf(const Program& program) {
  const CommandLineOptions& a = program.args;
  return FrontEndOptions{.scriptIn = a.szTutInFilename,
                         .scriptOut = a.szTutOutFilename,
                         .scriptLog = a.szTutlogFilename,
                         .scriptDebug = a.szTutDebugFilename,
                         .verbosity = a.verbosity};
}

// GUI mode needs a display and a front end; without either the run goes on in text mode.
void StartGuiOrFallBack(Program& program, const FrontEnds& fronts) {
  std::string reason;
  FrontEnd* gui = fronts.gui;
  if (!DisplayAvailable()) {
    reason = "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)";
  } else {
    if (gui == nullptr && fronts.loadGui) gui = fronts.loadGui(reason);
    if (gui == nullptr) {
      if (reason.empty()) reason = "this build has no graphical interface";
    } else if (gui->Start(FrontEndOptionsOf(program)) != 0) {
      reason = "the graphical interface could not start";
    }
  }
  if (reason.empty()) {
    program.frontEnd = gui;
    program.frontEndStarted = true;
    InstallMessageSink(gui->Messages());
    return;
  }
  std::fprintf(stderr, "quorvel: %s; running in text mode.\n", reason.c_str());
  std::fflush(stderr);
  program.mode = RunMode::Text;
}

// Returns false when the text front end failed to start (the run then goes to shutdown).
bool SettleMode(Program& program, const FrontEnds& fronts) {
  program.mode = SettleRunMode(program.args);
  if (program.mode == RunMode::Gui) StartGuiOrFallBack(program, fronts);
  switch (program.mode) {
    case RunMode::Gui: SetReporterMode(ReporterMode::Gui); break;
    case RunMode::Brief: SetReporterMode(ReporterMode::Brief); break;
    case RunMode::Text: SetReporterMode(ReporterMode::Text); break;
  }
  // The windows have an event loop of their own to notice a signal in; text and brief runs wait
  // for input through the stop-signal aware reads.
  if (program.mode != RunMode::Gui) InstallStopSignals();
  if (program.mode != RunMode::Text || fronts.text == nullptr) return true;
  if (fronts.text->Start(FrontEndOptionsOf(program)) != 0) return false;
  program.frontEnd = fronts.text;
  program.frontEndStarted = true;
  InstallMessageSink(fronts.text->Messages());
  return true;
}

void Shutdown(Program& program) {
  if (program.frontEndStarted) {
    program.frontEnd->Stop();
    InstallMessageSink(nullptr);
  }
  program.frontEndStarted = false;
  program.frontEnd = nullptr;
  program.args.masterPassword.clear();
  program.args.systemName.clear();
  program.helpPath.clear();
}

// A run that ends early (a stop signal, a script that ran out with no terminal to go on from) ends
// as Quit does, except that changes stay where recovery finds them:
// an untouched scratch copy is dropped, one holding changes is kept for the next start's recovery
// question; the front end stops (the terminal gets its echo back), the secrets are wiped and the
// stop is logged. EndRunEarly then ends the process.
void EndEarly(Program& program) {
  const StartSteps& steps = program.steps;
  // The run's contexts exist from the reset of the tables to their release.
  if (program.run) steps.discardUnchangedScratch(program);
  steps.releaseBigNumbers(program);
  steps.freeTables(program);
  Shutdown(program);
  ReportRunEvent(kEventRunStop);
  // Buffers still held by the screens and prompts that the early end left behind go too.
  WipeAllSecretMemory();
}

// -w - : the master password is the first line of standard input, so that it need not stand in
// the command line where other users' ps can read it.
void TakePasswordFromStandardInput(Program& program) {
  CommandLineOptions& a = program.args;
  if (!a.masterPasswordGiven || a.masterPassword != "-") return;
  a.masterPassword.clear();
  if (!ReadSecretLine(0, kMaxMasterPasswordArg, a.masterPassword)) ActOnStopSignal();
}

}  // namespace

int RunQuorvel(CommandLineResult commandLine, const char* argv0, const FrontEnds& fronts) {
  return RunQuorvel(std::move(commandLine), argv0, fronts, DefaultStartSteps());
}

int RunQuorvel(CommandLineResult commandLine, const char* argv0, const FrontEnds& fronts, StartSteps steps) {
  SetReporterMode(ReporterMode::Gui);
  int rc = ReportRunEvent(kEventRunStart);
  if (rc != kRunEventOk) return rc;

  if (StandardOutputBroken()) {
    std::fputs("error writing to stdout\n", stderr);
    return kExitStdoutBroken;
  }

  Program program;
  program.steps = std::move(steps);
  GetProductAndVersion(program.productName, sizeof program.productName, program.productVersion,
                       sizeof program.productVersion, program.copyright, sizeof program.copyright);
  program.exeFolder = ExecutableFolder(argv0);

  PrintErrors(commandLine.errors);
  program.args = std::move(commandLine.options);
  if (program.args.showUsage) {
    ShowUsage(program);
    return kExitOk;
  }
  if (program.args.textMode && RedirectIOToConsole() != 0) {
    ShowConsoleFailure();
    program.args.textMode = false;
  }

  int exitCode = kExitOk;
  SetEarlyEndAction([&program](const EarlyEnd&) { EndEarly(program); });
  if (SettleMode(program, fronts)) {
    TakePasswordFromStandardInput(program);
    program.helpAvailable = FindHelpFile(program.exeFolder, program.helpPath);
    exitCode = RunStartSequence(program);
  }
  // The retry limit has always ended the run without the closing prompt.
  bool textMode = program.mode == RunMode::Text && !program.endedOnRetryLimit;
  Shutdown(program);
  SetEarlyEndAction(nullptr);
  RestoreStopSignals();

  rc = ReportRunEvent(kEventRunStop);
  if (rc != kRunEventOk) return rc;
  // A signal that came after the last wait for input (the run was ending anyway).
  if (PendingStopSignal() != 0) EndRunEarly(EarlyEnd{.signal = PendingStopSignal()});

  if (textMode) {
    std::fputs("The Vaultrix program is done...\n\npress <return> to continue", stdout);
    std::fflush(stdout);
    WaitForReturn();
  }
  return exitCode;
}

}  // namespace quorvel
