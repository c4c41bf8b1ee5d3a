// Resolving and rebuilding the list of kept database copies.
#include "settings/KeptCopies.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <tuple>
#include <vector>

#include "dbfile/DatabaseFormat.h"
#include "settings/DataLocations.h"
#include "settings/SettingsFile.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

// Only names with this prefix are found by FindKeptCopies. ResolveKeptCopies does not require it.
constexpr const char* kCopyPrefix = "PASSWD_";

std::string BaseName(const std::string& path) {
  // Both separators count, so "C:\\data\\PASSWD_3" and "/old/passwdData/PASSWD_3" both give
  // "PASSWD_3".
  std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A database file starts with its marker line; anything else in the folder is not ours to list.
bool StartsWithDatabaseMarker(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const std::size_t n = std::strlen(kStartMarker);
  char head[32] = {};
  bool ok = std::fread(head, 1, n, f) == n && std::memcmp(head, kStartMarker, n) == 0;
  std::fclose(f);
  return ok;
}

// The number after the prefix orders copies saved within the same second.
unsigned long long CopyNumber(const std::string& name) {
  // Only called on names that carry the prefix, so the '_' is always found. strtoull stops at the
  // first non-digit: "PASSWD_12" gives 12, and "PASSWD_abc" gives 0.
  std::size_t cut = name.rfind('_');
  return std::strtoull(name.c_str() + cut + 1, nullptr, 10);
}

struct FoundCopy {
  std::string path;
  struct timespec saved;
  unsigned long long number;
};

}  // namespace

// A name with any separator is refused, so a listed entry can never reach outside the data folder.
bool IsKeptCopyName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("\\/") != std::string::npos) return false;
  return name != kScratchFileName && name != kLocalSettingsFileName && name != kInstanceLockFileName;
}

std::string KeptCopyPathIn(const std::string& dataFolder, const std::string& listed) {
  std::string name = BaseName(listed);
  if (!IsKeptCopyName(name)) return {};
  return dataFolder + name;
}

// Names and dates are erased at the same index so the two lists stay paired. The index moves on
// only past a kept entry. Example: with folder "/d/passwdData/", the list ["/old/PASSWD_1",
// "/x/PASSWD"] becomes ["/d/passwdData/PASSWD_1"] and the result is 1.
int ResolveKeptCopies(LocalKeptFiles& list, const std::string& dataFolder) {
  int dropped = 0;
  for (std::size_t i = 0; i < list.BackupFileName.size();) {
    std::string resolved = KeptCopyPathIn(dataFolder, list.BackupFileName[i]);
    if (resolved.empty() || resolved.size() >= kLongPathSize) {
      list.BackupFileName.erase(list.BackupFileName.begin() + static_cast<std::ptrdiff_t>(i));
      list.BackupFileDate.erase(list.BackupFileDate.begin() + static_cast<std::ptrdiff_t>(i));
      ++dropped;
      continue;
    }
    list.BackupFileName[i] = std::move(resolved);
    ++i;
  }
  return dropped;
}

void FindKeptCopies(const std::string& dataFolder, LocalKeptFiles& out) {
  std::vector<FoundCopy> found;
  std::error_code ec;
  // The error_code form does not throw: an unreadable folder yields no entries, and the list is
  // still cleared below, leaving it empty.
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.compare(0, std::strlen(kCopyPrefix), kCopyPrefix) != 0 || !IsKeptCopyName(name)) continue;
    std::string path = dataFolder + name;
    struct stat st {};
    // lstat: a link planted in the folder is not a copy of ours.
    if (path.size() >= kLongPathSize || lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!StartsWithDatabaseMarker(path)) continue;
    found.push_back({path, st.st_mtim, CopyNumber(name)});
  }
  // The order is by write time, then by copy number, then by path. Two copies saved in the same
  // instant sort numerically, so PASSWD_9 comes before PASSWD_10.
  std::sort(found.begin(), found.end(), [](const FoundCopy& a, const FoundCopy& b) {
    return std::tie(a.saved.tv_sec, a.saved.tv_nsec, a.number, a.path) <
           std::tie(b.saved.tv_sec, b.saved.tv_nsec, b.number, b.path);
  });
  out.BackupFileName.clear();
  out.BackupFileDate.clear();
  for (const FoundCopy& c : found) {
    std::tm t{};
    // Dates are UTC. A time FormatTag cannot render gets the 1970 epoch text, so that copy still
    // has a date.
    gmtime_r(&c.saved.tv_sec, &t);
    std::string date;
    if (!FormatTag(t, date)) date = "01-01-1970  00:00:00";
    out.Append(c.path, date);
  }
}

}  // namespace quorvel
