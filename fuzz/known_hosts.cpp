// The known-hosts reader on arbitrary file text, with the input's first line also taken as the
// offered key blob so that matching, changed and revoked paths are all reached.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sync/sftp/KnownHosts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view firstLine = text.substr(0, text.find('\n'));
  for (const char* host : {"vault", "[127.0.0.1]:2222"}) {
    const quorvel::HostKeyCheck check = quorvel::CheckKnownHost(text, host, firstLine);
    if (check.status == quorvel::HostKeyStatus::Changed && check.knownBlob.empty()) std::abort();
    if (check.status == quorvel::HostKeyStatus::Changed) quorvel::HostKeyFingerprint(check.knownBlob);
  }
  quorvel::HostKeyType(firstLine);
  // A line written for any blob reads back as trusted.
  const std::string line = quorvel::KnownHostLine("vault", firstLine);
  if (!quorvel::HostKeyType(firstLine).empty() &&
      quorvel::CheckKnownHost(line, "vault", firstLine).status != quorvel::HostKeyStatus::Trusted) {
    std::abort();
  }
  return 0;
}
