#pragma once
// The program's entry road: start event, command line, run mode, help file, start sequence,
// shutdown, stop event. Returns the process exit code.
#include <functional>
#include <string>

#include "app/CommandLine.h"
#include "app/StartSteps.h"
#include "session/FrontEnd.h"

namespace quorvel {

// The front ends this build has, made by main; app starts the one the run mode settles on.
// The GUI may instead come from `loadGui`, called the first time a run needs it: null then,
// with the reason in `why`, when it could not be loaded. A missing GUI makes GUI mode fall back
// to the text mode.
struct FrontEnds {
  FrontEnd* text = nullptr;
  FrontEnd* gui = nullptr;
  std::function<FrontEnd*(std::string& why)> loadGui;
};

// `commandLine` is TakeCommandLine's result (main takes it first of all, so the -w value leaves
// argv at once); `argv0` is the program's own path.
int RunQuorvel(CommandLineResult commandLine, const char* argv0, const FrontEnds& fronts);

// With other steps (tests replace them with fakes).
int RunQuorvel(CommandLineResult commandLine, const char* argv0, const FrontEnds& fronts, StartSteps steps);

}  // namespace quorvel
