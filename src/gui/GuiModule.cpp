// The entry of the module quorvel-gui.so: the program looks this function up after loading the
// module and owns the front end it returns.
#include "gui/GuiFrontEnd.h"
#include "gui/GuiModule.h"

extern "C" __attribute__((visibility("default"))) quorvel::FrontEnd* QuorvelNewGuiFrontEnd() {
  return new quorvel::GuiFrontEnd;
}
