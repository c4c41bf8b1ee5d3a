#pragma once
// The one interface every front end implements (the text mode in textui/, the windows in gui/).
// app knows only this: it starts the front end chosen by main, attaches it to the run's session,
// lets it ask for master passwords while the database opens, runs its main loop and stops it.
#include <string>

#include "messages/MessageSink.h"
#include "platform/SecureMemory.h"
#include "session/RunSession.h"
#include "settings/FileDialogHook.h"

namespace quorvel {

// What a front end is started with (the text mode's script engine takes the four files).
struct FrontEndOptions {
  std::string scriptIn;
  std::string scriptOut;
  std::string scriptLog;
  std::string scriptDebug;
  int verbosity = 0;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // 0 when started; otherwise the front end's failure code, after its own message.
  virtual int Start(const FrontEndOptions& options) = 0;
  virtual void Stop() = 0;
  // The session's contexts exist from Attach to Detach; the front end builds its own over them.
  virtual void Attach(RunSession& run) = 0;
  virtual void Detach() = 0;
  // The main loop after the database opened: kResultOk, or kEndProgram when the user ends the
  // program (then no backup rotation).
  virtual int RunMainLoop() = 0;
  // An existing master password: kResultOk with `out` set, or kEndProgram.
  virtual int AskMasterPassword(SecretString& out) = 0;
  // The create flow's new master password (writes the new empty database through the session's
  // save); kEndProgram when the user quits.
  virtual int AskNewMasterPassword() = 0;
  // Chooses files for merge, write and the reset instructions.
  virtual FileDialogHook FileDialog() = 0;
  // The sink for ReportMessage while this front end runs; nullptr keeps the reporter's built-in one.
  virtual MessageSink* Messages() = 0;
  // True when the front end names the file it opens or writes in a message (the text mode).
  virtual bool NamesChosenFiles() const = 0;
  // Opens the help's index page for a first run (empty settings file); false when it cannot, and
  // the settings reader then shows its first-run notice instead.
  virtual bool ShowFirstRunHelp() { return false; }
};

}  // namespace quorvel
