#pragma once
// The run's working contexts over the program's state: the database session (open, write), the
// save context (save, rotation, severe errors, merge, write) and the session the front end works
// on; the front end is attached to it and gives the password prompts and the file dialog.
#include "app/Program.h"

namespace quorvel {

// Builds the three contexts; called before discovery, which may need the severe-error dialog.
void PrepareRunContexts(Program& p);
// Drops them (the state they point into is wiped separately).
void ReleaseRunContexts(Program& p);

}  // namespace quorvel
