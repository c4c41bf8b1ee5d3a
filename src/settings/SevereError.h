#pragma once
// The severe-error dialog shown when a save or the rotation failed badly, and the reset
// instructions text file it offers to write.
#include <string>

#include "settings/SaveDatabase.h"
#include "texts/ReplaceText2.h"

namespace quorvel {

// Asks Yes / No / Cancel (No asks again). Yes writes the reset instructions file; Cancel drops
// the newest entry of the local kept-copies list (the caller rewrites the settings file).
// Returns kIdYes or kIdCancel. Where nobody can answer (brief mode, or an answer source that
// keeps saying No), it gives up with kIdCancel instead of asking for ever.
int SevereErrorDialog(SaveContext& ctx);

// WriteTextResource results.
inline constexpr int kTextWritten = 0;
inline constexpr int kTextNoResource = 1;  // the carried text could not be loaded
inline constexpr int kTextCannotCreate = 3;
inline constexpr int kTextCannotWrite = 4;

inline constexpr const char* kResetInstructionsResource = "SettingsResetREADME.txt";

// Writes the carried text file `resource` to `outFile` with the placeholders replaced
// (no terminating zero byte in the file).
int WriteTextResource(const char* resource, const std::string& outFile, const TextPairs& pairs);

// The folder part of a path: cut before its last "/", "/" when there is none.
std::string FolderOf(const std::string& path);

}  // namespace quorvel
