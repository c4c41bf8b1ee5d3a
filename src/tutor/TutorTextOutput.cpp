/*
 * Routes message lines to tutPrintString and asks yes/no questions as a field scan on the YESNO
 * prompt.
 */
#include "tutor/TutorTextOutput.h"

#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

void TutorTextOutput::PrintLine(std::string_view line) { tutPrintString(state_, line); }

bool TutorTextOutput::AskYesNo(const char* caption) {
  std::string_view banner = caption != nullptr ? caption : " ";
  // Any scan result other than 1, and any field value other than 1, counts as No.
  if (tutPromptScan(state_, kPromptYesNo, {{"BANNER", banner}}) != 1) return false;
  return tutGetFieldValue(state_, 1) == 1;
}

}  // namespace quorvel
