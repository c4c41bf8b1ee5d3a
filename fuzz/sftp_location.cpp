// The SFTP location split on arbitrary text: it either refuses or gives a host with a port of
// 1 to 65535 and a path without the separator slash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sync/sftp/SftpBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view location(reinterpret_cast<const char*>(data), size);
  quorvel::SftpLocation where;
  if (quorvel::ParseSftpLocation(location, where) != 0) return 0;
  const long port = std::strtol(where.port.c_str(), nullptr, 10);
  if (where.host.empty() || port < 1 || port > 65535) std::abort();
  if (where.host.size() + where.path.size() > location.size()) std::abort();
  quorvel::SftpRemotePath(where.path, "PasswdSettings.txt");
  return 0;
}
