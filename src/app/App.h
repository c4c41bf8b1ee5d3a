#pragma once
// The program's entry road: start event, command line, run mode, help file, start sequence,
// shutdown, stop event. Returns the process exit code.
#include "app/StartSteps.h"
#include "session/FrontEnd.h"

namespace quorvel {

// The front ends this build has, made by main; app starts the one the run mode settles on.
// A missing GUI makes GUI mode fall back to the text mode.
struct FrontEnds {
  FrontEnd* text = nullptr;
  FrontEnd* gui = nullptr;
};

int RunQuorvel(int argc, char** argv, const FrontEnds& fronts);

// With other steps (tests replace them with fakes).
int RunQuorvel(int argc, char** argv, const FrontEnds& fronts, StartSteps steps);

}  // namespace quorvel
