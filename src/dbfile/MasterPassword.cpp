/*
 * Gets the master password and checks a new one before use. ObtainMasterPassword tries three
 * sources in turn: the session's own password on the first attempt of a first run, then a handed
 * password taken once, then the prompt callback. PasswordAttemptFailed counts failed attempts in
 * the same PasswordAttempts object and ends the program at the limit. MasterPasswordUsable reports
 * each reason a password is refused.
 */
#include <cstdlib>

#include "crypto/TextPacking.h"
#include "dbfile/CryptoReport.h"
#include "dbfile/DatabaseFormat.h"
#include "dbfile/DatabaseInternal.h"
#include "messages/Messages.h"
#include "store/RecordEditing.h"

namespace quorvel {

int ObtainMasterPassword(DatabaseSession& session, PasswordAttempts& attempts, SecretString& out) {
  const bool first = attempts.firstAttempt;
  attempts.firstAttempt = false;
  // firstAttempt is cleared before the test, so only the first call on a PasswordAttempts object
  // can reuse the session's password without a prompt.
  if (first && session.firstRun) {
    out = session.masterPassword;
    return kResultOk;
  }
  // A handed password is used at most once: the pointer is cleared and the string emptied either
  // way, so a retry after a wrong password, or an empty handed string, goes on to the prompt.
  if (session.handedPassword != nullptr) {
    SecretString* handed = session.handedPassword;
    session.handedPassword = nullptr;
    if (!handed->empty()) {
      out = *handed;
      handed->clear();
      return kResultOk;
    }
    handed->clear();
  }
  // With no prompt callback there is no other source, so the program is asked to end.
  if (!session.enterMasterPassword) return kEndProgram;
  out.clear();
  if (session.enterMasterPassword(out) == kEndProgram) return kEndProgram;
  return kResultOk;
}

bool PasswordAttemptFailed(DatabaseSession& session, PasswordAttempts& attempts, const char* message) {
  attempts.failures += 1;
  // At kPasswordAttempts failures the program exits with kExitPasswordRetries, through exitProgram
  // when set; false comes back only if that hook returns. Below the limit true means try again.
  if (attempts.failures >= kPasswordAttempts) {
    if (session.exitProgram) {
      session.exitProgram(kExitPasswordRetries);
    } else {
      std::exit(kExitPasswordRetries);
    }
    return false;
  }
  ReportMessage(message);
  return true;
}

bool MasterPasswordUsable(std::string_view password) {
  if (password.empty()) {
    ReportMessage("You must enter a password!\nPlease try again.");
    return false;
  }
  // The digest uses only the first kMaxDigestPassword characters, so a longer password is refused
  // rather than silently cut.
  if (password.size() > kMaxDigestPassword) {
    ReportMessage("The master password is too long!\nPlease enter %i characters or less.",
                  static_cast<int>(kMaxDigestPassword));
    return false;
  }
  if (!CheckFieldCharacters(password, "master password")) return false;
  SecureBytes packed;
  if (password.size() == 1) {
    // One character: the stored-string packing names an illegal one; a legal one may still
    // pack to no byte at all for the digest.
    if (PackTextReported(packed, password, kPackStored) <= 0) return false;
    if (PackTextReported(packed, password, kPackMaster) > 0) return true;
    ReportMessage("The master password is too short!\nPlease enter at least two characters.");
    return false;
  }
  // Illegal characters are named by the packing itself.
  if (PackTextReported(packed, password, kPackMaster) > 0) return true;
  return false;
}

}  // namespace quorvel
