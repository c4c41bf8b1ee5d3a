// quorvel: the composition root. It makes the front ends this build has and hands them to app,
// which starts the one the run mode settles on. A GUI linked beside the core provides
// gui/GuiFrontEnd.h with the class `quorvel::GuiFrontEnd` implementing session/FrontEnd.h.
#include <utility>

#include "app/App.h"
#include "platform/ProcessHardening.h"
#include "textui/TextFrontEnd.h"
#if defined(QUORVEL_HAVE_GUI) && __has_include("gui/GuiFrontEnd.h")
#include "gui/GuiFrontEnd.h"
#define QUORVEL_WITH_GUI 1
#endif

int main(int argc, char** argv) {
  // First of all the -w value leaves the command line (ps, /proc/PID/cmdline); then no core file
  // or debugger may read the memory that holds it and the secrets to come.
  quorvel::CommandLineResult commandLine = quorvel::TakeCommandLine(argc, argv);
  quorvel::KeepSecretsOutOfDumps();

  quorvel::TextFrontEnd text;
  quorvel::FrontEnds fronts{.text = &text};
#ifdef QUORVEL_WITH_GUI
  quorvel::GuiFrontEnd gui;
  fronts.gui = &gui;
#endif
  return quorvel::RunQuorvel(std::move(commandLine), argc > 0 ? argv[0] : nullptr, fronts);
}
