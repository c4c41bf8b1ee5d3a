#pragma once
// The steps of the start sequence, replaceable one by one so that the sequence can be tested
// over fakes (every step must be set). Every step takes the program object, which holds all run state. The front end's
// part (start, main loop, stop) comes through the FrontEnd interface instead.
#include <functional>
#include <string>
#include <string_view>

#include "messages/ResultCodes.h"
#include "platform/SecureMemory.h"

namespace quorvel {

struct Program;

struct StartSteps {
  // Secret table and settings lists: empty them (record count 0, 20 files kept locally and
  // remotely) before the run, wipe and free them after it.
  std::function<void(Program&)> resetTables;
  std::function<void(Program&)> freeTables;

  // Data folder and database discovery: kDiscoveryStop, kDiscoveryOk or kDiscoveryNotFound.
  std::function<int(Program&)> discoverDatabase;
  // The fallback found this file: it becomes both the database and the working file.
  std::function<void(Program&, const std::string& path)> useFallbackDatabase;
  // GetFileTime2 on the database file; false after reporting the failure's details.
  std::function<bool(Program&)> readDatabaseTimes;

  // Big-number resources and registry pre-keys.
  std::function<bool(Program&)> initBigNumbers;
  std::function<void(Program&)> releaseBigNumbers;
  std::function<void(Program&)> loadPreKeys;

  // Open or create the database (kResultOk when it is open); uses and clears the -w password.
  std::function<int(Program&)> openDatabase;
  // Brief mode: the password of the secret named exactly `name`; false when there is none.
  std::function<bool(Program&, std::string_view name, SecretString& password)> findSecretPassword;

  // After the main loop: whether a save failed during the run, and the backup rotation.
  std::function<bool(const Program&)> saveFailed;
  std::function<void(Program&)> rotateBackups;
  // A run that ends without a rotation (the open failed, or a menu ended the program) removes its
  // scratch copy when nothing was saved into it, so the next start does not take it for a crash.
  std::function<void(Program&)> discardUnchangedScratch;
};

// The steps of the subsystems linked into the core library.
StartSteps DefaultStartSteps();

}  // namespace quorvel
