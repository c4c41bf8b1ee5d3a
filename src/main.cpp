// quorvel: the composition root. It makes the front ends this build has and hands them to app,
// which starts the one the run mode settles on. A GUI linked beside the core provides
// gui/GuiFrontEnd.h with the class `quorvel::GuiFrontEnd` implementing session/FrontEnd.h.
#include "app/App.h"
#include "textui/TextFrontEnd.h"
#if defined(QUORVEL_HAVE_GUI) && __has_include("gui/GuiFrontEnd.h")
#include "gui/GuiFrontEnd.h"
#define QUORVEL_WITH_GUI 1
#endif

int main(int argc, char** argv) {
  quorvel::TextFrontEnd text;
  quorvel::FrontEnds fronts{.text = &text};
#ifdef QUORVEL_WITH_GUI
  quorvel::GuiFrontEnd gui;
  fronts.gui = &gui;
#endif
  return quorvel::RunQuorvel(argc, argv, fronts);
}
