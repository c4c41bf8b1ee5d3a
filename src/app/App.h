#pragma once
// The program's entry road: start event, command line, run mode, help file, start sequence,
// shutdown, stop event. Returns the process exit code.
#include "app/StartSteps.h"

namespace quorvel {

// Runs with the steps of the subsystems linked into the core library (DefaultStartSteps).
int RunQuorvel(int argc, char** argv);

// Runs with the given steps; a front end linked beside the core (the GUI) adds its own to
// DefaultStartSteps() and calls this.
int RunQuorvel(int argc, char** argv, StartSteps steps);

}  // namespace quorvel
