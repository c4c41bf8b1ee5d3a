// quorvel: the composition root. It makes the front ends this build has and hands them to app,
// which starts the one the run mode settles on. The windows live in the module quorvel-gui.so
// (gui/GuiModule.h), loaded only when a run shows them, so that text and brief runs never load
// Qt: it lies beside the program in a build folder and in the library folder once installed.
#include <utility>

#include "app/App.h"
#include "platform/ProcessHardening.h"
#include "textui/TextFrontEnd.h"
#if defined(QUORVEL_GUI_MODULE_DIR)
#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/HelpFile.h"
#include "gui/GuiModule.h"
#endif

namespace {

#if defined(QUORVEL_GUI_MODULE_DIR)
// Loads the module and makes its front end; null with the reason in `why` when it cannot.
quorvel::FrontEnd* LoadGuiModule(const char* argv0, std::unique_ptr<quorvel::FrontEnd>& owner, std::string& why) {
  std::string folder = quorvel::ExecutableFolder(argv0);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string errors;
  for (const std::string& candidate :
       {folder + kGuiModuleFile, folder + QUORVEL_GUI_MODULE_DIR + "/" + kGuiModuleFile}) {
    if (access(candidate.c_str(), F_OK) != 0) continue;
    // Never closed: Qt is not made to be unloaded.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* error = dlerror();
      errors = error != nullptr ? error : candidate;
      continue;
    }
    auto entry = reinterpret_cast<GuiModuleEntry>(dlsym(module, kGuiModuleEntry));
    if (entry == nullptr) {
      errors = candidate + " has no " + kGuiModuleEntry;
      continue;
    }
    owner.reset(entry());
    return owner.get();
  }
  why = "the graphical interface could not be loaded (" +
        (errors.empty() ? std::string(kGuiModuleFile) + " was not found beside the program or in " +
                              folder + QUORVEL_GUI_MODULE_DIR
                        : errors) +
        ")";
  return nullptr;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // First of all the -w value leaves the command line (ps, /proc/PID/cmdline); then no core file
  // or debugger may read the memory that holds it and the secrets to come.
  quorvel::CommandLineResult commandLine = quorvel::TakeCommandLine(argc, argv);
  quorvel::KeepSecretsOutOfDumps();

  const char* argv0 = argc > 0 ? argv[0] : nullptr;
  quorvel::TextFrontEnd text;
  quorvel::FrontEnds fronts{.text = &text};
#if defined(QUORVEL_GUI_MODULE_DIR)
  std::unique_ptr<quorvel::FrontEnd> gui;
  fronts.loadGui = [&gui, argv0](std::string& why) { return LoadGuiModule(argv0, gui, why); };
#endif
  return quorvel::RunQuorvel(std::move(commandLine), argv0, fronts);
}
