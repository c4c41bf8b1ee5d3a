#pragma once
// Text-mode message output through the script engine: message lines go out with tutPrintString,
// and "%?" questions are asked as the [YESNO] prompt with the caption as BANNER (answer 1 = Yes).
// tutio installs one for its engine and tutClose removes it.
#include "messages/MessageSink.h"
#include "tutor/TutorState.h"

namespace quorvel {

class TutorTextOutput final : public TextLineOutput {
 public:
  explicit TutorTextOutput(TutorState& state) : state_(state) {}
  void PrintLine(std::string_view line) override;
  bool AskYesNo(const char* caption) override;

 private:
  TutorState& state_;
};

}  // namespace quorvel
