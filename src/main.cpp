// quorvel: thin entry over the core library. A GUI front end linked beside the core provides
// gui/GuiSteps.h with `void AddGuiSteps(quorvel::StartSteps&)` to plug its steps in.
#include <utility>

#include "app/App.h"
#if defined(QUORVEL_HAVE_GUI) && __has_include("gui/GuiSteps.h")
#include "gui/GuiSteps.h"
#define QUORVEL_ADD_GUI_STEPS 1
#endif

int main(int argc, char** argv) {
  quorvel::StartSteps steps = quorvel::DefaultStartSteps();
#ifdef QUORVEL_ADD_GUI_STEPS
  quorvel::AddGuiSteps(steps);
#endif
  return quorvel::RunQuorvel(argc, argv, std::move(steps));
}
