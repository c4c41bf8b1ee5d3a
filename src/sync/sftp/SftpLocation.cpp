#include <cctype>

#include "sync/sftp/SftpBackend.h"

namespace quorvel {

namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool ValidPort(std::string_view port) {
  if (!AllDigits(port) || port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) value = value * 10 + static_cast<unsigned>(c - '0');
  return value >= 1 && value <= 65535;
}

}  // namespace

// host[:port][/path]. An IPv6 address takes brackets when a port follows ("[::1]:2222/db");
// without brackets an address with several ":" is all host. A ":" after the first "/" belongs to
// the path. An empty port means the default. A port that is not a number from 1 to 65535 or an
// empty host makes the location unusable (-1), so it is reported before any connection is tried.
int ParseSftpLocation(std::string_view location, SftpLocation& out) {
  out = SftpLocation{};
  if (location.empty()) return -1;
  std::size_t slash = location.find('/');
  std::string_view hostPort = location.substr(0, slash);
  if (slash != std::string_view::npos) {
    std::string_view path = location.substr(slash + 1);
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    out.path = std::string(path);
  }
  std::string_view host = hostPort;
  std::string_view port;
  if (!hostPort.empty() && hostPort.front() == '[') {
    std::size_t close = hostPort.find(']');
    if (close == std::string_view::npos) return -1;
    host = hostPort.substr(1, close - 1);
    std::string_view rest = hostPort.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return -1;
      port = rest.substr(1);
    }
  } else {
    std::size_t colon = hostPort.find(':');
    if (colon != std::string_view::npos && hostPort.find(':', colon + 1) == std::string_view::npos) {
      host = hostPort.substr(0, colon);
      port = hostPort.substr(colon + 1);
    }
  }
  if (host.empty()) return -1;
  if (!port.empty() && !ValidPort(port)) return -1;
  out.host = std::string(host);
  if (!port.empty()) out.port = std::string(port);
  return 0;
}

std::string SftpRemotePath(std::string_view path, std::string_view name) {
  std::string full(path);
  if (!full.empty() && full.back() != '/') full += '/';
  full += name;
  return full;
}

}  // namespace quorvel
