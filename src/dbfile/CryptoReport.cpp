/*
 * Turns the silent results of the cipher set-up and of text packing into user messages, passing
 * each result through unchanged.
 */
#include "dbfile/CryptoReport.h"

#include <gmp.h>

#include <string>

#include "messages/Messages.h"

namespace quorvel {

int ReportCipherSetup(int rc, const CipherState& cs) {
  if (rc == kModulusNot64) {
    // mpz_sizeinbase may count one digit too many; two more bytes leave room for a sign and the
    // terminator.
    std::string hex(mpz_sizeinbase(cs.modulus.get(), 16) + 2, '\0');
    mpz_get_str(hex.data(), 16, cs.modulus.get());
    // Trims the string to the digits mpz_get_str actually wrote.
    hex.resize(std::char_traits<char>::length(hex.c_str()));
    ReportMessage("randgmp is not properly initialized. lshiftxbyte =    %s\n", hex.c_str());
  }
  return rc;
}

int PackTextReported(SecureBytes& out, std::string_view text, int mode) {
  PackRefusal refusal = PackRefusal::kPackFine;
  int n = PackText(out, text, mode, &refusal);
  if (refusal == PackRefusal::kIllegalCharacter) ReportMessage("String contains illegal characters!");
  if (refusal == PackRefusal::kTooLong) ReportMessage("String is too long to encode!");
  return n;
}

}  // namespace quorvel
