#pragma once
// The process-wide cipher state (the one global besides the message reporter's mode) and its
// start-up: big-number self-test, then the scrambling pre-keys from the registry stand-in
// "Tessaly/Vaultrix" (PreKey1..8, PreSeed1..8, 16 hex digits each) or the built-in defaults.
#include <string>

#include "crypto/CipherState.h"

namespace quorvel {

inline constexpr const char* kPreKeyRegistryKey = "Tessaly/Vaultrix";

// Runs the big-number self-test and creates the cipher state with the default pre-keys.
// kCryptoOk, or kSetupFailed (the caller reports "Could not initialize gmp resources.").
int InitCipherResources();

// Wipes and frees the cipher state. Safe to call more than once.
void ReleaseCipherResources();

// The cipher state; created with the default pre-keys on first use if start-up did not.
CipherState& ProcessCipherState();

// Loads the pre-keys into the process cipher state from the registry stand-in file.
void LoadPreKeys();

// The same from a given file into a given state. No file: defaults without a message; a value
// missing or not 16 hex digits: "Failed to read pre-key from registry\nUsing default value" once
// and the defaults. Returns true when the file's values were used.
bool LoadPreKeysFrom(CipherState& cs, const std::string& confPath);

// Sets up P and Q from the built-in defaults.
void UseDefaultPreKeys(CipherState& cs);

}  // namespace quorvel
