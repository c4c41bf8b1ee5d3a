// Engine start and stop, input sources, echo control and plain output.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "messages/MessageSink.h"
#include "messages/Messages.h"
#include "platform/StopSignals.h"
#include "texts/MemFileSystem.h"
#include "tutor/Tutor.h"
#include "tutor/TutorTextOutput.h"

namespace quorvel {

namespace {

TutorState* gCurrent = nullptr;

bool DefaultIsTerminal(std::FILE* f) {
  if (f == nullptr) return false;
  int fd = fileno(f);
  return fd >= 0 && isatty(fd) == 1;
}

// The run's early-end action (when start-up set one) cleans up before the process ends.
void DefaultExit(int code) { EndRunEarly(EarlyEnd{.exitCode = code}); }

bool IsTerminal(TutorState& st, std::FILE* f) { return st.hooks.isTerminal ? st.hooks.isTerminal(f) : DefaultIsTerminal(f); }

void EndProgram(TutorState& st, int code) {
  if (st.hooks.exit) st.hooks.exit(code);
  else DefaultExit(code);
}

// Logs hold what was typed (secrets masked) and start afresh. They are written through the name
// the user gave, never removed first: a device (/dev/null), a FIFO or a link (/dev/stderr) keeps
// working, and a file made here is private to the user.
std::FILE* CreateLog(const char* name, const char* heading) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "w");
  if (f == nullptr) {
    ::close(fd);
    return nullptr;
  }
  std::fputs(heading, f);
  std::fflush(f);
  return f;
}

bool Given(const char* name) { return name != nullptr && name[0] != '\0'; }

// Every change of the input stream goes through here, so the reader always reads the stream in use.
void SetInput(TutorInputContext& ctx, std::FILE* f, bool owned) {
  ctx.reader.Detach();
  ctx.in.Reset(f, owned);
  ctx.reader.Attach(f != nullptr ? fileno(f) : -1);
}

// Takes the next answer segment from the held line: up to the next ";", where "\;" stands for a
// ";" that belongs to the answer.
void TakeSegment(TutorInputContext& ctx, SecretString& segment) {
  std::string_view line = ctx.line.view();
  std::vector<char, WipingAllocator<char>> taken;
  std::size_t i = ctx.position;
  while (i < ctx.length && line[i] != ';') {
    if (line[i] == '\\' && i + 1 < ctx.length && line[i + 1] == ';') ++i;
    taken.push_back(line[i++]);
  }
  segment.assign(std::string_view(taken.data(), taken.size()));
  ctx.position = i + 1 < ctx.length ? i + 1 : ctx.length;
}

// The script (or standard input) ran out: go on from the keyboard, or end the program when no
// terminal is there to talk to.
int SwitchAtEndOfInput(TutorState& st) {
  TutorInputContext& ctx = *st.context;
  ReportMessage("End of input file detected. Switching to keyboard input...");
  SetInput(ctx, st.stdIn, false);
  st.scriptInUse = false;

  if (st.stdOut == nullptr && st.stdErr == nullptr) {
    EndProgram(st, kExitNoTerminal);
    return kReadNoKeyboard;
  }
  if (st.stdOut != nullptr && IsTerminal(st, st.stdOut) && std::ftell(st.stdOut) <= 0) {
    ctx.outputSelector = kOutputStdout;
  } else {
    std::FILE* err = st.stdErr != nullptr ? st.stdErr : st.stdOut;
    std::fputs("Unable to open terminal/console for output... redirecting to standard error device\n", err);
    if (st.stdErr != nullptr && IsTerminal(st, st.stdErr)) {
      ctx.outputSelector = kOutputStderr;
    } else {
      std::fputs(
          "Unable to find a terminal/console for output...\nInteractive control impossible, therefore killing "
          "program...\n",
          err);
      std::fflush(err);
      EndProgram(st, kExitNoTerminal);
      return kReadNoKeyboard;
    }
  }
  // Standard input that is not a terminal (a pipe or file that has just ended) cannot be the
  // keyboard: read the terminal itself instead.
  if (st.stdIn != nullptr && !IsTerminal(st, st.stdIn)) {
    std::FILE* tty = std::fopen(st.keyboardDevice.c_str(), "r");
    SetInput(ctx, tty, tty != nullptr);
  }
  if (ctx.in.get() == nullptr) {
    ReportMessage("Unable to open keyboard for input...\n");
    return kReadNoKeyboard;
  }
  ctx.source = kSourceKeyboard;
  ctx.linesRead = 0;
  return kReadSwitched;
}

}  // namespace

TutorState::TutorState() {
  hooks.exit = DefaultExit;
  hooks.isTerminal = DefaultIsTerminal;
}

TutorState::~TutorState() {
  if (lineOutputInstalled) InstallTextLineOutput(nullptr);
  if (gCurrent == this) gCurrent = nullptr;
}

TutorState& CurrentTutor() {
  static TutorState builtIn;
  return gCurrent != nullptr ? *gCurrent : builtIn;
}

void SetCurrentTutor(TutorState* state) { gCurrent = state; }

int tutio(TutorState& st, const char* scriptFile, const char* outputFile, const char* inputLogFile,
          const char* debugLogFile, int verbosity, bool consoleAttached) {
  (void)outputFile;
  if (!st.context) {
    try {
      st.context = std::make_unique<TutorInputContext>();
    } catch (const std::bad_alloc&) {
      return kTutNoMemory;
    }
    SetInput(*st.context, st.stdIn, false);
  }
  TutorInputContext& ctx = *st.context;

  st.inputLog.Close();
  if (Given(inputLogFile)) {
    std::FILE* f = CreateLog(inputLogFile, "Tutor log file\n");
    if (f == nullptr) ReportMessage("Unable to create the input log file %s", inputLogFile);
    st.inputLog.Reset(f, f != nullptr);
  }
  if (Given(scriptFile)) {
    std::FILE* f = std::fopen(scriptFile, "r");
    if (f != nullptr) {
      SetInput(ctx, f, true);
      ctx.source = kSourceScript;
      ctx.linesRead = 0;
    } else {
      ReportMessage("Unable to open the input script file %s\nAnswers will be read from standard input.", scriptFile);
    }
  }
  st.scriptInUse = ctx.source == kSourceScript;
  st.debugLog.Close();
  if (Given(debugLogFile)) {
    std::FILE* f = CreateLog(debugLogFile, "Tutor Debug file\n");
    if (f == nullptr) ReportMessage("Unable to create the debug log file %s", debugLogFile);
    st.debugLog.Reset(f, f != nullptr);
  }
  st.verbosity = verbosity;
  st.consoleAttached = consoleAttached;
  SetParseFmt(st, 0, {});
  SetParseFmt(st, 1, {" ", ","});

  std::size_t length = 0;
  if (LoadMemDir("tutorDB.txt", st.promptDb, length) != kMemDirOk) return kTutNoPromptStore;

  if (!st.lineOutput) st.lineOutput = std::make_unique<TutorTextOutput>(st);
  InstallTextLineOutput(st.lineOutput.get());
  st.lineOutputInstalled = true;
  return kTutOk;
}

void tutClose(TutorState& st) {
  if (st.lineOutputInstalled) {
    InstallTextLineOutput(nullptr);
    st.lineOutputInstalled = false;
  }
  st.nextLine.clear();
  st.haveNextLine = false;
  st.promptDb.clear();
  st.promptDb.shrink_to_fit();
  st.fields.Release();
  st.context.reset();
  st.inputLog.Close();
  st.debugLog.Close();
  st.scriptInUse = false;
  st.terminalEcho.reset();
  st.echoOff = false;
}

void SetParseFmt(TutorState& st, int fmt, const std::vector<std::string>& separators) {
  if (fmt == 0) {
    if (st.parseFormat.set) st.parseFormat = ParseFormat{};
    return;
  }
  if (fmt == 1) {
    st.parseFormat.set = true;
    st.parseFormat.separators = separators;
    return;
  }
  if (st.stdOut != nullptr) std::fprintf(st.stdOut, "bad SetParseFmt call, fmt=%i\n", fmt);
  st.parseFormat = ParseFormat{};
}

std::FILE* tutOutputStream(TutorState& st) {
  if (!st.context) return st.stdOut;
  switch (st.context->outputSelector) {
    case kOutputStdout: return st.stdOut;
    case kOutputStderr: return st.stdErr;
    default: return st.context->out.get();
  }
}

void tutPrintString(TutorState& st, std::string_view text) {
  if (text.empty() || !st.consoleAttached) return;
  // Printed lines follow the prompts, so that after a switch to the keyboard the user sees both.
  std::FILE* out = tutOutputStream(st);
  if (out == nullptr) return;
  int rc = std::fprintf(out, " %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(out);
  if (rc < 0 && !st.printStringFailed) {
    st.printStringFailed = true;
    ReportMessage("print of string failed at line %i in tutPrintString", __LINE__);
  }
}

void tutFlushLine(TutorState& st) {
  if (!st.context) return;
  st.context->line.clear();
  st.context->lineHeld = false;
  st.context->position = st.context->length = 0;
}

void tutEchoOff(TutorState& st) {
  if (!st.terminalEcho) st.terminalEcho.emplace();
  st.echoOff = true;
}

void tutEchoOn(TutorState& st) {
  st.terminalEcho.reset();
  bool wasOff = st.echoOff;
  st.echoOff = false;
  // The Enter that ended the hidden entry was not echoed either.
  std::FILE* out = tutOutputStream(st);
  if (wasOff && st.consoleAttached && out != nullptr) {
    std::fputc('\n', out);
    std::fflush(out);
  }
}

bool tutEchoState(TutorState& st) {
  if (st.echoOff) return false;
  struct termios t {};
  if (st.stdIn == stdin && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &t) == 0) return (t.c_lflag & ECHO) != 0;
  return true;
}

int tutSwitchToKeyboard(TutorState& st) {
  if (!st.context || st.context->source != kSourceStdin) return kReadOk;
  TutorInputContext& ctx = *st.context;
  ReportMessage("Switching to keyboard input...");
  SetInput(ctx, nullptr, false);
  ctx.out.Close();
  std::FILE* in = std::fopen(st.keyboardDevice.c_str(), "r");
  if (in == nullptr) {
    ReportMessage("Unable to open keyboard for input...");
    return kReadNoKeyboard;
  }
  SetInput(ctx, in, true);
  if (!IsTerminal(st, st.stdOut)) {
    std::FILE* out = std::fopen(st.keyboardDevice.c_str(), "a");
    if (out == nullptr) {
      ReportMessage("Unable to open terminal/console for output...");
      return kReadNoKeyboard;
    }
    ctx.out.Reset(out, true);
    ctx.outputSelector = kOutputStream;
  }
  ctx.source = kSourceKeyboard;
  ctx.linesRead = 0;
  tutFlushLine(st);
  return kReadOk;
}

int tutGetNextLineInput(TutorState& st, SecretString& segment, bool wholeLineAtKeyboard) {
  if (!st.context) return kReadNoKeyboard;
  TutorInputContext& ctx = *st.context;
  bool interactive = ctx.source == kSourceKeyboard || ctx.source == kSourceInteractive2;
  if (!ctx.lineHeld) {
    if (interactive && st.hooks.dispatchTimers) st.hooks.dispatchTimers();
    SecretString raw;
    bool longer = false;
    const LineRead got = ctx.in.get() == nullptr ? LineRead::End : ctx.reader.Next(raw, kTutMaxLine + 1, longer);
    if (got == LineRead::Stopped) {
      // Ctrl-C, a closed terminal or a termination request: the run ends here when it can.
      ActOnStopSignal();
      return kReadStopped;
    }
    if (got == LineRead::End) {
      if (interactive) {
        if (st.hooks.dispatchTimers) st.hooks.dispatchTimers();
        ++ctx.endOfInputCount;
        return kReadEndOfInput;
      }
      return SwitchAtEndOfInput(st);
    }
    ++ctx.linesRead;
    // A line longer than any answer is one answer (refused whole by whoever asked), and a text
    // typed at the keyboard is the answer as typed, ";" and all.
    if (longer || raw.size() > kTutMaxLine || (wholeLineAtKeyboard && IsTerminal(st, ctx.in.get()))) {
      segment = std::move(raw);
      ++ctx.segmentCount;
      return kReadOk;
    }
    ctx.line = std::move(raw);
    ctx.lineHeld = true;
    ctx.position = 0;
    ctx.length = ctx.line.size();
  }
  TakeSegment(ctx, segment);
  ++ctx.segmentCount;
  if (ctx.position >= ctx.length) tutFlushLine(st);
  return kReadOk;
}

void UnloadAllResources(TutorState& st) {
  if (!st.haveResourceTable) {
    if (st.stdOut != nullptr) {
      std::fputs("UnloadAllResources found NULL tempIntResource pointer (this error impossible)\n", st.stdOut);
    }
  } else {
    for (std::size_t i = 1; i < st.tempIntResource.size(); ++i) {
      if (!st.tempIntResource[i] && st.stdOut != nullptr) {
        std::fprintf(st.stdOut, "UnloadAllResources found NULL pointer at tempIntResource[%i]\n", static_cast<int>(i));
      }
      st.tempIntResource[i].reset();
    }
    st.tempIntResource.clear();
    st.haveResourceTable = false;
  }
  for (auto& r : st.furtherResources) r.reset();
}

}  // namespace quorvel
