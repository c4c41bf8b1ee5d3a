/*
 * Maps a key path to a file under the first configuration folder, parses its Name=value lines into
 * a list in file order, and answers lookups from that list.
 */
#include "platform/RegistryFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace quorvel {

namespace {

constexpr std::size_t kMaxRegistryFileBytes = 64 * 1024;
constexpr const char* kDefaultConfigDir = "/etc/xdg";

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r\n";
  const std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string RegistryFilePath(std::string_view keyPath) {
  std::string dir;
  if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs != nullptr) {
    std::string_view all(dirs);
    // Only the first entry up to ":" is used; "/opt/c:/etc/xdg" with key "K" gives
    // "/opt/c/K.conf", and an empty first entry falls back to the default.
    dir = std::string(all.substr(0, all.find(':')));
  }
  if (dir.empty()) dir = kDefaultConfigDir;
  if (dir.back() != '/') dir += '/';
  return dir + std::string(keyPath) + ".conf";
}

bool OpenRegistryFile(const std::string& path, RegistryValues& out) {
  out.values.clear();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::string text(kMaxRegistryFileBytes, '\0');
  // Bytes past 64 KiB are never read; the rest of the file is ignored.
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));

  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // Split at the first "=", so "Path = a=b" gives name "Path" and value "a=b"; trimming also
    // drops a "\r" line end.
    out.values.emplace_back(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
  }
  return true;
}

bool QueryRegistryValue(const RegistryValues& key, std::string_view name, std::string& value) {
  // Searching from the back makes the last of repeated names win.
  for (auto it = key.values.rbegin(); it != key.values.rend(); ++it) {
    if (it->first == name) {
      value = it->second;
      return true;
    }
  }
  return false;
}

}  // namespace quorvel
