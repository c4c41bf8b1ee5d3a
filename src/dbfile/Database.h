#pragma once
// Opening, reading and writing the database file "PASSWD": the frame, the old and extended
// formats, the master-password check and the create flow for an empty file.
// Results: kResultOk (1) success, kResultFailed (8) failure after its message (loadFailed set),
// kEndProgram (32) the user chose to quit at a password prompt, or the retry limit was reached.
#include <cstdint>
#include <functional>
#include <string>

#include "dbfile/LineWriter.h"
#include "messages/ResultCodes.h"
#include "platform/SecureMemory.h"
#include "store/RemoteSettings.h"
#include "store/SecretTable.h"

namespace quorvel {

// Exit code of a run that exceeded the master-password retry limit.
inline constexpr int kExitPasswordRetries = -9999;

// Database options carried in the extended header and edited by the database options screens.
struct DatabaseOptions {
  std::int32_t hashCycles = 1;           // header line 2: 2^(x-1) digest rounds, 1..31
  bool autoHashCycles = false;           // header line 13
  std::int32_t vectorSize = 100;         // header line 25 when autoReserve is off
  bool autoReserve = true;               // write V = S + 100
  std::int32_t fileFormatSetting = 0;    // 1 writes format 0, 2 writes format 6, else 19
  std::int32_t lastFormatNumber = 19;    // format of the file last read or written
  std::int32_t countEncryptionOption = 0;
};

// Asks for an existing master password (text prompt or GUI dialog): kResultOk with `out` set, or
// kEndProgram.
using PasswordPrompt = std::function<int(SecretString& out)>;
// The new-master-password screen of the create flow: sets `masterPassword` and writes the new,
// empty database to session.createPath (through the run's save); kEndProgram when the user quits,
// anything else goes on.
using NewMasterPasswordScreen = std::function<int()>;

// What opening and writing work on. The references point into the run's program object.
struct DatabaseSession {
  SecretTable& table;
  RemoteSettings& remote;
  DatabaseOptions& options;
  SecretString& masterPassword;  // the working master password
  bool& firstRun;                // set by the settings reader; no prompt while reading back a new file
  bool& loadFailed;              // set by every failed open; saves are refused while it is set
  SecretString* handedPassword = nullptr;  // -w: used for one read, then wiped (pointer cleared)
  std::string fileTimeText{};                // last-write time of the file being read (set by OpenDatabase)
  std::string createPath{};                  // the create flow sets it before newMasterPassword: the file to write
  bool skipPasswordCheck = false;          // old formats: take the default word instead of asking
  bool ignoreChecksum = false;             // accept an empty checksum line
  // A look-up read (brief mode), set for one open: only records whose name equals this one apart
  // from case (the records a sort can merge with it) and the remote-settings record have their
  // location, user and password decoded; the others keep their names alone, and no auxiliary name
  // or value is decoded. Every skipped line is still checked as a field line. Empty: a full read.
  std::string lookUpName{};
  PasswordPrompt enterMasterPassword{};
  NewMasterPasswordScreen newMasterPassword{};
  // The hash cycles a new database starts with (its automatic flag is set); empty: the
  // suggestion for this machine (about one second of digest rounds).
  std::function<int()> newDatabaseCycles{};
  // Set when the master-password retry limit was reached; the open then returned kEndProgram and
  // the program ends with kExitPasswordRetries.
  bool retriesExhausted = false;
};

// Opens `path`: the create flow for an empty file, then the reader. kResultOk, kResultFailed or kEndProgram.
int OpenDatabase(DatabaseSession& session, const std::string& path);

// Writes the whole file (start marker, format number, body, end marker) to an open writer in the
// format chosen by options.fileFormatSetting, with fresh session keys. kResultOk, or kResultFailed after
// its message. The caller opens and finishes the writer (and asks about empty tables).
int WriteDatabase(DatabaseSession& session, LineWriter& out);

// A master password that can protect a file: not empty, at most 150 characters (the digest's
// and every reader's limit), legal characters only, and more than one character when it packs
// to nothing (a single letter, digit or blank). Reports why not and returns false.
// The change and create screens call it before taking a new password.
bool MasterPasswordUsable(std::string_view password);

}  // namespace quorvel
