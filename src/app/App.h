#pragma once
// The program's entry road: events, command line, mode, start sequence, shutdown.
// Returns the process exit code.

namespace quorvel {

int RunQuorvel(int argc, char** argv);

}  // namespace quorvel
