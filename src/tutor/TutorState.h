#pragma once
// The script engine's state: one instance per program (tests make fresh ones). Every engine call
// takes it by reference; the calls without a state argument use the current instance.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/InputLines.h"
#include "platform/SecureMemory.h"
#include "tutor/ParseFields.h"

namespace quorvel {

class TextLineOutput;

// A stdio stream that is closed on release only when the engine opened it.
class TutorStream {
 public:
  TutorStream() = default;
  TutorStream(std::FILE* f, bool owned) : file_(f), owned_(owned) {}
  ~TutorStream() { Close(); }
  TutorStream(const TutorStream&) = delete;
  TutorStream& operator=(const TutorStream&) = delete;
  void Reset(std::FILE* f, bool owned) {
    Close();
    file_ = f;
    owned_ = owned;
  }
  void Close() {
    if (file_ != nullptr && owned_) std::fclose(file_);
    file_ = nullptr;
    owned_ = false;
  }
  std::FILE* get() const { return file_; }
  bool owned() const { return owned_; }

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

// Input sources.
inline constexpr int kSourceStdin = 0;
inline constexpr int kSourceKeyboard = 1;  // 1 and 2 count as interactive
inline constexpr int kSourceInteractive2 = 2;
inline constexpr int kSourceScript = 3;

// Output selectors for prompts.
inline constexpr int kOutputStream = 0;
inline constexpr int kOutputStdout = 1;
inline constexpr int kOutputStderr = 2;

struct TutorInputContext {
  int source = kSourceStdin;
  int outputSelector = kOutputStdout;
  TutorStream in;
  InputLines reader;  // reads `in` into wiped memory (never through stdio's buffer)
  TutorStream out;
  SecretString line;  // the current input line while answer segments remain in it
  bool lineHeld = false;
  std::size_t position = 0;
  std::size_t length = 0;
  int segmentCount = 0;
  int endOfInputCount = 0;  // times the keyboard reported end of input
  int linesRead = 0;        // lines read from the current input (shown in list-input errors)
};

struct TutorHooks {
  // Ends the program (exit code 98 when no terminal can be had). Default: the run's early end
  // (EndRunEarly), which cleans up as Quit does before the process exits.
  // Tests install their own to observe it; the engine then fails the read and goes on.
  std::function<void(int code)> exit;
  // Runs pending timers while the engine waits for keyboard input (before each keyboard read and
  // when the keyboard reports end of input).
  std::function<void()> dispatchTimers;
  // Whether a stream is a terminal. Default: isatty on its descriptor.
  std::function<bool(std::FILE*)> isTerminal;
};

struct TutorState {
  TutorState();
  ~TutorState();
  TutorState(const TutorState&) = delete;
  TutorState& operator=(const TutorState&) = delete;

  std::unique_ptr<TutorInputContext> context;  // created by the first tutio
  std::string promptDb;                        // the inflated "tutorDB.txt"
  SecretString nextLine;                       // the current answer (kept after line-mode prompts)
  bool haveNextLine = false;
  FieldTable fields;
  ParseFormat parseFormat;
  TutorStream inputLog;
  TutorStream debugLog;
  int verbosity = 0;
  bool scriptInUse = false;
  bool consoleAttached = true;  // prompts and printed strings appear only while set
  bool printStringFailed = false;
  bool echoOff = false;               // set by tutEchoOff even when no terminal is there
  bool secretAnswer = false;          // the prompt asks for a secret value: the logs mask it
  std::optional<EchoOff> terminalEcho;  // the terminal's echo, restored by tutEchoOn
  bool lineOutputInstalled = false;
  std::unique_ptr<TextLineOutput> lineOutput;

  // The process's standard streams and keyboard device; tests substitute their own.
  std::FILE* stdIn = stdin;
  std::FILE* stdOut = stdout;
  std::FILE* stdErr = stderr;
  std::string keyboardDevice = "/dev/tty";

  TutorHooks hooks;

  // Resource strings parsed for text mode, released by UnloadAllResources.
  bool haveResourceTable = false;
  std::vector<std::unique_ptr<std::string>> tempIntResource;  // entries 1 .. size-1
  std::vector<std::unique_ptr<std::string>> furtherResources = std::vector<std::unique_ptr<std::string>>(20);
};

// The instance used by the calls without a state argument; nullptr restores the built-in one.
TutorState& CurrentTutor();
void SetCurrentTutor(TutorState* state);

}  // namespace quorvel
