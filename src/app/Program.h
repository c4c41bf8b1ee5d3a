#pragma once
// The program object: all state of one run, created by RunQuorvel and passed by reference to
// every step.
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ProductInfo.h"
#include "app/StartSteps.h"
#include "session/FrontEnd.h"
#include "session/RunSession.h"
#include "settings/SessionData.h"
#include "sync/SyncState.h"

namespace quorvel {

// Exit codes of a brief run, for the scripts that call it: 0 only when a password was printed.
inline constexpr int kBriefExitFound = 0;
inline constexpr int kBriefExitUnknownName = 1;
inline constexpr int kBriefExitNoMasterPassword = 2;  // wrong, or none could be had
inline constexpr int kBriefExitAlreadyOpen = 3;       // another run holds the data folder
inline constexpr int kBriefExitNoDatabase = 4;        // no database could be found or read

struct Program {
  Program();
  ~Program();
  // Moving is for building one before the run: the contexts point into the state.
  Program(Program&&);

  CommandLineOptions args;  // values taken from the command line (-w password is wiped on release)
  RunMode mode = RunMode::Gui;

  char productName[kProductTextSize] = {};
  char productVersion[kProductTextSize] = {};
  char copyright[kProductTextSize] = {};

  std::string exeFolder;
  std::string helpPath;
  bool helpAvailable = false;

  // The front end of the run (text or GUI, chosen by main and settled by the run mode); nullptr
  // in brief mode.
  FrontEnd* frontEnd = nullptr;
  bool frontEndStarted = false;

  // The user's data for this run with its database session and save context (on the heap, so
  // that moving the program leaves them in place).
  std::unique_ptr<SessionData> data = std::make_unique<SessionData>();
  bool endedOnRetryLimit = false;  // too many wrong master passwords: exit code kExitPasswordRetries
  // The sync flags (held by pointer: the stop flag is atomic and the program object moves).
  std::unique_ptr<SyncState> sync = std::make_unique<SyncState>();
  int briefExit = kBriefExitNoDatabase;  // how a brief run ends (set as far as it gets)

  // What the front end works on, over `data` (RunContexts.h).
  std::unique_ptr<RunSession> run;

  StartSteps steps;
};

}  // namespace quorvel
