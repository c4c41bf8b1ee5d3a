#pragma once
// The run's working contexts over the program's session data: the hooks of its database session
// (password prompts) and save context (file dialog, what the front end differs in), and the
// session the front end works on; the front end is attached to it.
#include "app/Program.h"

namespace quorvel {

// Sets them up; called before discovery, which may need the severe-error dialog.
void PrepareRunContexts(Program& p);
// Detaches the front end and drops its session (the data is wiped separately).
void ReleaseRunContexts(Program& p);

}  // namespace quorvel
