#pragma once
// The remote copies' rotation: the saved local database becomes the next numbered remote copy
// ("PASSWD_0.txt", then PASSWD_1.txt ...), the oldest copy beyond the number to keep is deleted,
// and the updated remote list is written to the settings temp file for upload.
#include <string>

#include "sync/SyncContext.h"

namespace quorvel {

// RemoteRotation results.
inline constexpr int kRotationOk = 0;  // also: within the minimum age, nothing uploaded
inline constexpr int kRotationNoLocalFile = 1;
inline constexpr int kRotationNothingSaved = 2;
inline constexpr int kRotationNoSize = 3;
inline constexpr int kRotationFirstUploadFailed = 7;
inline constexpr int kRotationUploadFailed = 9;
inline constexpr int kRotationListNotWritten = 10;

// The remote name after `name`: "PASSWD_0.txt" -> "PASSWD_1.txt"; a name without a number after
// its last "_" (before the extension) counts from "_0".
std::string NextRemoteCopyName(const std::string& name);

// `nowTag` is the current UTC time as tag text; the overload without it reads the clock.
// The new copy is uploaded before the oldest one is deleted, so a failed upload costs no copy.
int RemoteRotation(SyncContext& ctx, const std::string& settingsTemp);
int RemoteRotation(SyncContext& ctx, const std::string& settingsTemp, const std::string& nowTag);

}  // namespace quorvel
