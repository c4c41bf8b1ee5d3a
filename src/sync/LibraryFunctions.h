#pragma once
// The functions of a library opened with dlopen, looked up by name.
#include <dlfcn.h>

namespace quorvel {

// Sets `to` to the library's function `name`; `ok` turns false, for good, when one is missing.
template <class Function>
void FindFunction(void* lib, const char* name, Function& to, bool& ok) {
  to = reinterpret_cast<Function>(dlsym(lib, name));
  ok = ok && to != nullptr;
}

}  // namespace quorvel
