#pragma once
// Text-mode prompt for an existing master password ([ENTMPW], typed without echo).
// kResultOk (1) with `entered` set, or kEndProgram (32) when the user quits ("QUIT" and Yes) or no
// answer can be read. An answer of 255 characters or more is reported as too long; it is still
// returned (cut to 255 characters), and the reader's length check refuses it as one attempt. An
// answer with a character no password can hold is refused and asked again.
#include "platform/SecureMemory.h"
#include "tutor/TutorState.h"

namespace quorvel {

int EnterMasterPasswordTX(TutorState& st, SecretString& entered);
int EnterMasterPasswordTX(SecretString& entered);  // on CurrentTutor()

}  // namespace quorvel
