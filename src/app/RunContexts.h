#pragma once
// The run's working contexts over the program's state: the database session (open, write), the
// save context (save, rotation, severe errors, merge, write) and, in text mode, the menus'
// context, each with the hooks of the run mode (password prompts, file screens).
#include "app/Program.h"

namespace quorvel {

// Builds the three contexts; called before discovery, which may need the severe-error dialog.
void PrepareRunContexts(Program& p);
// Drops them (the state they point into is wiped separately).
void ReleaseRunContexts(Program& p);

// Saves the table where the run saves: the file the create flow is writing, else the working file.
int SaveForRun(Program& p);

}  // namespace quorvel
