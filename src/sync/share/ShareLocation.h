#pragma once
// Splitting a network share location into the share (host) and the folder below it (path).
// A UNC location "\\server\share\folder" gives host "\\server\share" and path "folder"; "smb://"
// and forward slashes are read the same way ("smb://server/share/folder"). Any other location is
// a folder of this machine's file system (a mounted share): the host is empty and the path is the
// whole location. Paths are kept with "\" between components, as a Windows copy stores them.
#include <string>

namespace quorvel {

// ParseShareLocation results.
inline constexpr int kShareParseOk = 0;
inline constexpr int kShareParseEmpty = -2;
inline constexpr int kShareParseNoSlash = -3;
inline constexpr int kShareParseTooShort = -4;
inline constexpr int kShareParseNoServerStart = -5;
inline constexpr int kShareParseServerTooShort = -6;
inline constexpr int kShareParseNoShare = -7;
inline constexpr int kShareParseShareTooShort = -8;

int ParseShareLocation(const std::string& location, std::string& host, std::string& path);

// The path an operation works on: host, "\" and the path below the share; the path alone when
// the host is empty.
std::string ShareFullPath(const std::string& host, const std::string& relative);

// Joins two share paths with one "\" (no separator when either is empty).
std::string ShareJoin(const std::string& folder, const std::string& name);

}  // namespace quorvel
