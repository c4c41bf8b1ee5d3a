#pragma once
// What the program finds in the module quorvel-gui.so.
#include "session/FrontEnd.h"

// The name to look up, and its type: a new GUI front end, owned by the caller.
inline constexpr const char* kGuiModuleEntry = "QuorvelNewGuiFrontEnd";
using GuiModuleEntry = quorvel::FrontEnd* (*)();
inline constexpr const char* kGuiModuleFile = "quorvel-gui.so";
