#pragma once
// The program object: all state of one run, created by RunQuorvel and passed by reference to
// every step. Later subsystems add their own state here (paths, tables, settings).
#include <string>

#include "app/CommandLine.h"
#include "app/ProductInfo.h"
#include "app/StartSteps.h"

namespace quorvel {

struct Program {
  CommandLineOptions args;  // values taken from the command line (-w password is wiped on release)
  RunMode mode = RunMode::Gui;

  char productName[kProductTextSize] = {};
  char productVersion[kProductTextSize] = {};
  char copyright[kProductTextSize] = {};

  std::string exeFolder;
  std::string helpPath;
  bool helpAvailable = false;

  bool guiStarted = false;
  bool scriptEngineStarted = false;

  StartSteps steps;
};

}  // namespace quorvel
