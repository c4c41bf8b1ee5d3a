#pragma once
// The server keys the user has trusted, kept in "known_hosts" in the data folder in OpenSSH's
// format ("host keytype base64-key [comment]", "[host]:port" for other ports than 22, comma
// lists, "*"/"?" wildcards, "!" negation, hashed "|1|salt|hash" names, "@revoked" lines), so
// the file can be read and edited with the usual SSH tools.
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr const char* kKnownHostsFileName = "known_hosts";

enum class HostKeyStatus {
  Unknown,  // no line names this host
  Trusted,  // a line names this host with exactly this key
  Changed,  // lines name this host, none with this key: someone may pose as the server
  Revoked,  // an "@revoked" line lists this key
};

struct HostKeyCheck {
  HostKeyStatus status = HostKeyStatus::Unknown;
  std::string knownBlob;  // Changed: the first key on file for the host (raw key blob)
};

// The name a host is filed under: "host" on port 22, "[host]:port" otherwise.
std::string KnownHostName(std::string_view host, std::string_view port);

// Checks a server key blob (the SSH wire form, which starts with its own type name) against the
// text of a known-hosts file. Malformed lines are skipped.
HostKeyCheck CheckKnownHost(std::string_view fileText, std::string_view hostName, std::string_view keyBlob);

// The key type named at the start of a key blob ("ssh-ed25519", "ecdsa-sha2-nistp256", ...);
// empty when the blob is malformed.
std::string HostKeyType(std::string_view keyBlob);

// "SHA256:" and the unpadded base64 of the blob's SHA-256, as OpenSSH shows it.
std::string HostKeyFingerprint(std::string_view keyBlob);

// One line for the file: name, type and base64 key, "\n" ended.
std::string KnownHostLine(std::string_view hostName, std::string_view keyBlob);

// Appends a line to the file (created mode 0600). 0, or the errno of the failure.
int AppendKnownHost(const std::string& filePath, std::string_view line);

}  // namespace quorvel
