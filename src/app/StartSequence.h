#pragma once
// The run between start-up and shutdown: find and open the database, hand control to the main
// loop of the run mode, rotate the backups, release everything.
#include <cstdio>

#include "app/Program.h"

namespace quorvel {

inline constexpr std::size_t kMaxDatabasePath = 1024;
inline constexpr const char* kDatabaseFileName = "PASSWD";

// Returns the exit code of the run: 0, or 2 when standard output cannot be written. Every other
// failure is reported through ReportMessage and still returns 0, except in brief mode, whose
// run ends with its own code (kBriefExit... in Program.h).
int RunStartSequence(Program& program);

// Looks for "PASSWD" in the current folder after the usual places failed. True (after telling
// the user) when found; `path` then holds its full path.
bool FindDatabaseInCurrentFolder(const Program& program, std::string& path);

// Brief mode: writes the password of the -n secret and "\n" to `out`; kResultOk, or kEndProgram
// when no secret has that name (said on standard error). Sets program.briefExit.
int BriefLookup(Program& program, std::FILE* out = stdout);

}  // namespace quorvel
