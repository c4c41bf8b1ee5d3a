#include "sync/share/ShareLocation.h"

#include <algorithm>
#include <cctype>

namespace quorvel {

namespace {

// "smb://server/share/..." names the share the way "\\server\share\..." does.
std::string WithoutSmbScheme(const std::string& location) {
  if (location.size() >= 6) {
    std::string scheme = location.substr(0, 6);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "smb://") return location.substr(4);
  }
  return location;
}

}  // namespace

int ParseShareLocation(const std::string& location, std::string& host, std::string& path) {
  host.clear();
  path.clear();
  if (location.empty()) return kShareParseEmpty;
  if (location.size() < 2) return kShareParseTooShort;
  std::string text = WithoutSmbScheme(location);
  std::replace(text.begin(), text.end(), '/', '\\');

  // Without a leading double backslash the location is a local folder, kept whole with "/" already
  // turned into "\".
  if (text.compare(0, 2, "\\\\") != 0) {
    path = text;
    return kShareParseOk;
  }
  const std::size_t first = text.find('\\');
  if (first == std::string::npos) return kShareParseNoSlash;
  if (text.size() - first < 4) return kShareParseTooShort;
  const std::size_t second = text.find('\\', first + 1);
  if (second == std::string::npos) return kShareParseNoServerStart;
  if (text.size() - second < 3) return kShareParseServerTooShort;
  const std::size_t serverEnd = text.find('\\', second + 1);
  if (serverEnd == std::string::npos) return kShareParseNoShare;
  if (text.size() - serverEnd < 2) return kShareParseShareTooShort;
  const std::size_t shareEnd = text.find('\\', serverEnd + 1);
  // Example: "\\srv\docs\a\b" has serverEnd 5 and shareEnd 10, giving host "\\srv\docs" and path
  // "a\b"; without a fourth backslash the whole text is the host and the path stays empty.
  if (shareEnd == std::string::npos) {
    host = text;
  } else {
    host = text.substr(0, shareEnd);
    path = text.substr(shareEnd + 1);
  }
  return kShareParseOk;
}

std::string ShareFullPath(const std::string& host, const std::string& relative) {
  if (host.empty()) return relative;
  return ShareJoin(host, relative);
}

std::string ShareJoin(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  // A folder that already ends in "\" gets no second one: "\\srv\docs\" joined with "a" is
  // "\\srv\docs\a".
  if (folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

}  // namespace quorvel
