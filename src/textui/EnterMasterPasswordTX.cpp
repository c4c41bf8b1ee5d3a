/*
 * Asks for the master password with echo off and hands it back in `entered`. Running out of input
 * or a confirmed "QUIT" clears the entry and returns kEndProgram. An entry of 255 or more
 * characters is reported as too long and also returns kResultOk. A character that
 * CheckFieldCharacters refuses asks again. The second overload does the same on CurrentTutor().
 */
#include "textui/EnterMasterPasswordTX.h"

#include "dbfile/Database.h"
#include "messages/Messages.h"
#include "store/RecordEditing.h"
#include "tutor/PromptPositions.h"
#include "tutor/Tutor.h"

namespace quorvel {

namespace {

constexpr std::size_t kEnteredBufferChars = 255;  // a 256-byte buffer
constexpr int kMaxPasswordChars = 254;

}  // namespace

int EnterMasterPasswordTX(TutorState& st, SecretString& entered) {
  for (;;) {
    entered.clear();
    tutEchoOff(st);
    const int asked = tutPromptLine(st, kPromptEnterMasterPassword);
    // A prompt result other than 1 reads no line and counts as running out of input.
    const int got = asked == 1 ? tutGetLineSecret(st, entered) : 1;
    tutEchoOn(st);
    if (got != 0) {
      entered.clear();
      return kEndProgram;
    }
    // After truncation to 255 characters, reaching 255 means more than 254 were typed, so 254 is
    // the longest entry that passes.
    entered.truncate(kEnteredBufferChars);
    if (entered == "QUIT" && ReportMessage("Do you wish to quit?%?") == kIdYes) {
      entered.clear();
      return kEndProgram;
    }
    if (entered.size() >= kEnteredBufferChars) {
      ReportMessage("The entered password is too long!\nPlease enter %i characters or less.", kMaxPasswordChars);
      return kResultOk;
    }
    // No master password can hold such a character: a typing slip, not a guess.
    if (CheckFieldCharacters(entered.view(), "master password")) return kResultOk;
  }
}

int EnterMasterPasswordTX(SecretString& entered) { return EnterMasterPasswordTX(CurrentTutor(), entered); }

}  // namespace quorvel
