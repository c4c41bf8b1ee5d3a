/*
 * Reads and writes OpenSSH known_hosts text. CheckKnownHost splits each line into fields, decodes
 * the base64 key and checks the type embedded in it, then matches the host field either as a
 * hashed name (HMAC-SHA1) or as a comma list of wildcard patterns. Host names and plain patterns
 * are compared in lower case. KnownHostLine and AppendKnownHost build and append new lines, and
 * HostKeyFingerprint gives the SHA-256 form shown to users. One base64 coder serves both key blobs
 * and hashed-name salts.
 */
#include "sync/sftp/KnownHosts.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

namespace quorvel {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encodes whole 3-byte groups first; 1 or 2 leftover bytes then give 2 or 3 characters, and pad
// adds "=" up to a multiple of 4. Example: 5 bytes give 4 characters, then 3 more, plus "=" when
// padding, 8 in all.
std::string Base64Encode(std::string_view bytes, bool pad) {
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += kBase64Alphabet[(v >> 6) & 63];
    out += kBase64Alphabet[v & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    if (rest == 2) out += kBase64Alphabet[(v >> 6) & 63];
    if (pad) out.append(rest == 1 ? "==" : "=");
  }
  return out;
}

// -1 for any character outside the alphabet, "=" and whitespace included.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict decoder: false for any character outside the alphabet or a bad length.
bool Base64Decode(std::string_view text, std::string& out) {
  out.clear();
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // Trailing "=" is already stripped; one leftover character carries only 6 bits, never a whole
  // byte, so that length is refused. Example: 3 characters give 18 bits, that is 2 bytes with 2
  // bits dropped; 4 give exactly 3 bytes.
  if (text.size() % 4 == 1) return false;
  unsigned acc = 0;
  int bits = 0;
  for (char c : text) {
    int v = Base64Value(c);
    if (v < 0) return false;
    acc = (acc << 6) | static_cast<unsigned>(v);
    bits += 6;
    // Only the low bits of acc are read, so older bits shifted out of the unsigned value do not
    // matter.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "*" and "?" are the only wildcards: "[" starts the "[host]:port" form, not a character class.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Backtracking match: star remembers the last "*" and resume the name position it covers so far;
  // on a mismatch the "*" takes one more character. Example: "*b" against "abb" fails at "a", then
  // fails at the end with one "b" unmatched, then succeeds with the "*" covering "ab". The
  // comparison is exact, so both sides are lowered by the callers.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// "|1|salt|hash": HMAC-SHA1 of the name keyed with the salt, both base64.
bool HashedNameMatches(std::string_view entry, const std::string& hostName) {
  // Skips the "|1|" the caller already checked. The hash must be 20 bytes, the size of an
  // HMAC-SHA1; anything else is a malformed entry, not a match.
  entry.remove_prefix(3);
  std::size_t bar = entry.find('|');
  if (bar == std::string_view::npos) return false;
  std::string salt, hash;
  if (!Base64Decode(entry.substr(0, bar), salt) || !Base64Decode(entry.substr(bar + 1), hash)) return false;
  if (hash.size() != 20) return false;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned macLen = 0;
  if (HMAC(EVP_sha1(), salt.data(), static_cast<int>(salt.size()),
           reinterpret_cast<const unsigned char*>(hostName.data()), hostName.size(), mac, &macLen) == nullptr) {
    return false;
  }
  return macLen == 20 && hash.compare(0, 20, reinterpret_cast<const char*>(mac), 20) == 0;
}

// A comma list of patterns: matched when a plain pattern matches and no "!" pattern does.
bool HostsFieldMatches(std::string_view field, const std::string& hostName) {
  // A hashed entry is taken as one whole field, not split at commas.
  if (field.substr(0, 3) == "|1|") return HashedNameMatches(field, hostName);
  bool matched = false;
  while (!field.empty()) {
    std::size_t comma = field.find(',');
    std::string pattern = Lower(field.substr(0, comma));
    field = comma == std::string_view::npos ? std::string_view() : field.substr(comma + 1);
    bool negated = !pattern.empty() && pattern.front() == '!';
    if (negated) pattern.erase(0, 1);
    // Empty patterns, as from ",,", are skipped; a matching "!" pattern rejects the host at once,
    // even when an earlier pattern matched.
    if (pattern.empty() || !WildcardMatch(pattern, hostName)) continue;
    if (negated) return false;
    matched = true;
  }
  return matched;
}

// Splits on runs of spaces and tabs; every field is non-empty, so callers may read front().
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

}  // namespace

// Example: host "Srv" with port "2222" gives "[srv]:2222"; port "22" or empty gives "srv".
std::string KnownHostName(std::string_view host, std::string_view port) {
  std::string lowered = Lower(host);
  if (port.empty() || port == "22") return lowered;
  return "[" + lowered + "]:" + std::string(port);
}

std::string HostKeyType(std::string_view keyBlob) {
  // The blob starts with a 4-byte big-endian length, then the type name; the length must be 1 to
  // 64 and fit in the blob, and every character must be printable, else the result is empty.
  if (keyBlob.size() < 4) return {};
  std::size_t len = (static_cast<std::size_t>(static_cast<unsigned char>(keyBlob[0])) << 24) |
                    (static_cast<std::size_t>(static_cast<unsigned char>(keyBlob[1])) << 16) |
                    (static_cast<std::size_t>(static_cast<unsigned char>(keyBlob[2])) << 8) |
                    static_cast<std::size_t>(static_cast<unsigned char>(keyBlob[3]));
  if (len == 0 || len > 64 || len > keyBlob.size() - 4) return {};
  std::string type(keyBlob.substr(4, len));
  for (char c : type) {
    if (!std::isgraph(static_cast<unsigned char>(c))) return {};
  }
  return type;
}

std::string HostKeyFingerprint(std::string_view keyBlob) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  // The 32-byte digest gives 43 unpadded base64 characters.
  SHA256(reinterpret_cast<const unsigned char*>(keyBlob.data()), keyBlob.size(), digest);
  return "SHA256:" + Base64Encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest), false);
}

std::string KnownHostLine(std::string_view hostName, std::string_view keyBlob) {
  return std::string(hostName) + " " + HostKeyType(keyBlob) + " " + Base64Encode(keyBlob, true) + "\n";
}

HostKeyCheck CheckKnownHost(std::string_view fileText, std::string_view hostName, std::string_view keyBlob) {
  const std::string name = Lower(hostName);
  HostKeyCheck result;
  bool trusted = false;
  while (!fileText.empty()) {
    std::size_t nl = fileText.find('\n');
    std::string_view line = fileText.substr(0, nl);
    fileText = nl == std::string_view::npos ? std::string_view() : fileText.substr(nl + 1);
    // Lines may end in CRLF; the "\r" is dropped before splitting.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty() || fields[0].front() == '#') continue;
    std::string_view marker;
    if (fields[0].front() == '@') {
      marker = fields[0];
      fields.erase(fields.begin());
    }
    if (fields.size() < 3) continue;
    std::string blob;
    // A line whose decoded key does not carry the type named in its second field is skipped, like
    // an undecodable one.
    if (!Base64Decode(fields[2], blob) || HostKeyType(blob) != fields[1]) continue;
    // A revoked key ends the check at once, even when an earlier line trusted it; revoked lines
    // are matched by key alone, not by host.
    if (marker == "@revoked") {
      if (blob == keyBlob) return {HostKeyStatus::Revoked, {}};
      continue;
    }
    // Lines with any other marker are skipped.
    if (!marker.empty() || !HostsFieldMatches(fields[0], name)) continue;
    // Only the first differing key on file for this host is kept; a later line with the same key
    // still makes the host trusted.
    if (blob == keyBlob) {
      trusted = true;
    } else if (result.knownBlob.empty()) {
      result.knownBlob = std::move(blob);
    }
  }
  // Trusted wins over any differing keys and clears knownBlob; with no matching line the result
  // stays Unknown with knownBlob empty.
  if (trusted) {
    result.status = HostKeyStatus::Trusted;
    result.knownBlob.clear();
  } else if (!result.knownBlob.empty()) {
    result.status = HostKeyStatus::Changed;
  }
  return result;
}

int AppendKnownHost(const std::string& filePath, std::string_view line) {
  // O_APPEND puts each write at the current end; mode 0600 applies only when the file is created.
  int fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int err = 0;
  // write may take only part of the line, so the rest is written in the next pass; EINTR retries
  // without losing the remainder.
  while (!line.empty()) {
    ssize_t n = ::write(fd, line.data(), line.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    line.remove_prefix(static_cast<std::size_t>(n));
  }
  // A close failure is returned only when no write error came first.
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

}  // namespace quorvel
