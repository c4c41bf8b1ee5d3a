// The script engine's list input over an arbitrary script file: a long list and then a short one
// from what is left of the script. Standard input is empty and no keyboard or terminal is there,
// so running out of script ends in the recorded exit instead of the process's.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace {

// The pairs point into `capacity`, which must outlive them.
quorvel::TextPairs ListPairs(const std::string& capacity) {
  return {{"NUMSIZ", capacity}, {"INT", "ANY"}, {"ITEMS", "INDEX NUMBERS"}, {"OPERATION", "LIST"}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietSink quiet;
  quorvel::fuzz::InputFile script(data, size);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::FILE* in = std::tmpfile();
  if (out == nullptr || err == nullptr || in == nullptr) std::abort();
  int exits = 0;
  {
    quorvel::TutorState st;
    st.stdOut = out;
    st.stdErr = err;
    st.stdIn = in;
    st.keyboardDevice = script.path() + ".no-keyboard";
    st.hooks.exit = [&exits](int) { ++exits; };
    st.hooks.isTerminal = [](std::FILE*) { return false; };
    st.hooks.dispatchTimers = [] {};
    if (quorvel::tutio(st, script.path().c_str(), "", "", "", 0) == quorvel::kTutOk) {
      for (int capacity : {100, 3}) {
        std::vector<int> items(static_cast<std::size_t>(capacity), -1);
        int count = -1;
        const std::string capacityText = std::to_string(capacity);
        quorvel::tutGetList(st, quorvel::kPromptRange, quorvel::kPromptRangeContinued, items, count,
                            ListPairs(capacityText));
        if (count < 0 || count > capacity) std::abort();
        for (int i = 0; i < count; ++i) {
          if (items[static_cast<std::size_t>(i)] < 0) std::abort();  // 0 is the callers to refuse
        }
      }
    }
    quorvel::tutClose(st);
  }
  for (std::FILE* f : {out, err, in}) std::fclose(f);
  return 0;
}
