#pragma once
// Shared by the database reader and writer files; not for other subsystems.
#include <cstdint>
#include <string_view>

#include "crypto/CipherState.h"
#include "dbfile/Database.h"
#include "dbfile/LineReader.h"
#include "dbfile/LineWriter.h"

namespace quorvel {

struct ReadContext {
  DatabaseSession& session;
  LineReader& in;
  CipherState& cs;
  int format;
};

// Bodies of the two format families, after line 2: kResultOk, kResultFailed (after the message) or kEndProgram.
int ReadOldFormat(ReadContext& ctx);
int ReadExtendedFormat(ReadContext& ctx);

// Bodies of the writers: kResultOk or kResultFailed after the message.
int WriteOldFormat(DatabaseSession& session, LineWriter& out, int format);
int WriteExtendedFormat(DatabaseSession& session, LineWriter& out, CipherState& cs);

// The whole file in a given format (0 to 19; 16 to 18 are written as 19).
int WriteDatabaseAs(DatabaseSession& session, LineWriter& out, int format);

// The format number the file-format setting selects.
int FormatForSetting(int setting);

// Counts the password attempts of one read.
struct PasswordAttempts {
  int failures = 0;
  bool firstAttempt = true;
};

// The next password to try: the new database's own password on the first try after creating it,
// then a password handed over by start-up (used once and wiped), then the prompt.
// kResultOk with `out` set, or kEndProgram.
int ObtainMasterPassword(DatabaseSession& session, PasswordAttempts& attempts, SecretString& out);

// Counts a failed attempt. Below the limit it shows `message` and returns true (try again);
// at the limit it marks the session (retriesExhausted) and returns false: the open ends with
// kEndProgram.
bool PasswordAttemptFailed(DatabaseSession& session, PasswordAttempts& attempts, const char* message);

}  // namespace quorvel
