#include "app/StartSteps.h"

namespace quorvel {

// Each subsystem's step is assigned here as it joins the core library; until then the start
// sequence reports what this build cannot do.
StartSteps DefaultStartSteps() { return StartSteps{}; }

}  // namespace quorvel
