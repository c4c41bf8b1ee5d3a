#pragma once
// The numbered kept copies: at the normal end of a run the working (scratch) file becomes the
// next copy "PASSWD_<n>" and the newest entry of the settings list, the oldest copies beyond the
// number to keep are deleted, and the settings file is rewritten. A run without changes only
// removes its scratch copy.
#include <cstdint>
#include <string>

#include "messages/ResultCodes.h"
#include "settings/SaveDatabase.h"

namespace quorvel {

// Minutes between two tag texts "%m-%d-%Y  %H:%M..." with months of 28 days and years of 365
// days: the measure the minimum age difference is compared with. Unreadable fields count as 0.
std::int64_t BackupAgeMinutes(const std::string& newestTag, const std::string& nowTag);

// The name after `name`: the number after its last "_" counted up by one; a name without "_" or
// whose last "_" is not followed by digits only gets "_0" first (so "x" -> "x_1").
std::string NextBackupName(const std::string& name);

// Rotates the copies once; `nowTag` is the current UTC time as tag text (the overload without it
// reads the clock). Reports every failure; the scratch file stays whenever data might be lost.
void RotateBackups(SaveContext& ctx);
void RotateBackups(SaveContext& ctx, const std::string& nowTag);

// The end-of-run step start-up calls with the main loop's result: nothing after a save failure;
// after a run that ended with 32 only an unchanged scratch copy is removed (changed data stays for
// the next start's recovery question); else RotateBackups.
void EndOfRunBackups(SaveContext& ctx, int runResult);

}  // namespace quorvel
