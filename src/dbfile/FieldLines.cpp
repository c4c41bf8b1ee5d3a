#include "dbfile/FieldLines.h"

#include <algorithm>
#include <cstdio>

#include "crypto/ByteCipher.h"
#include "crypto/HexText.h"
#include "crypto/TextPacking.h"
#include "dbfile/CryptoReport.h"
#include "dbfile/DatabaseFormat.h"
#include "store/TagTime.h"

namespace quorvel {

namespace {

constexpr unsigned char kLengthFlag = 0x80;
constexpr int kTagMinChars = 20;
constexpr int kTagMaxChars = 24;

std::string RenderTag(const std::tm& t) {
  char buffer[96];
  const int n = std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04lld  %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                              static_cast<long long>(t.tm_year) + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1))) : std::string();
}

// The bytes of a non-empty field line: a two-byte length header and whole cipher blocks that
// hold at least that many bytes. Only cipher text passes through it, so one buffer serves every
// field. nullptr when the line is not such a field.
const std::vector<unsigned char>* FieldBytes(std::string_view line) {
  thread_local std::vector<unsigned char> raw;
  if (!ParseHexBytes(raw, line) || raw.size() < 2 + 8) return nullptr;
  const std::size_t n = static_cast<std::size_t>(raw[0] & 0x7F) << 8 | raw[1];
  const std::size_t cipherBytes = raw.size() - 2;
  return n != 0 && cipherBytes % 8 == 0 && n <= cipherBytes ? &raw : nullptr;
}

}  // namespace

int EncodeStringField(const CipherState& cs, std::string_view s, std::string& line) {
  line.clear();
  if (s.empty()) return kFieldOk;
  SecureBytes packed;
  const int n = PackTextReported(packed, s, kPackStored);
  if (n <= 0) return kFieldNoText;
  SecureBytes block(2 + ByteCipherLength(static_cast<std::size_t>(n)), 0);
  block[0] = static_cast<unsigned char>(kLengthFlag | (n >> 8));
  block[1] = static_cast<unsigned char>(n & 0xFF);
  ByteEncrypt(cs, std::span<unsigned char>(block).subspan(2), std::span<const unsigned char>(packed.data(), static_cast<std::size_t>(n)));
  line = HexFromBytes(block);
  return kFieldOk;
}

int DecodeStringField(const CipherState& cs, std::string_view line, SecretString& out) {
  out.clear();
  if (line.empty()) return kFieldOk;
  const std::vector<unsigned char>* bytes = FieldBytes(line);
  if (bytes == nullptr) return kFieldMalformed;
  const std::vector<unsigned char>& raw = *bytes;
  const std::size_t cipherBytes = raw.size() - 2;
  SecureBytes plain(cipherBytes, 0);
  ByteDecrypt(cs, plain, std::span<const unsigned char>(raw).subspan(2));
  // The whole block is unpacked: the end code stops the text, and a length that cut the last
  // code short still gives the whole text.
  const int len = UnpackText(out, plain, kPackStored);
  return len < 0 ? kFieldMalformed : kFieldOk;
}

int ReadStringField(const CipherState& cs, LineReader& in, SecretString& out) {
  std::string_view line;
  if (in.ReadInPlace(line, kStringFieldRead) < 0) return kFieldUnreadable;
  return DecodeStringField(cs, line, out);
}

int SkipStringField(LineReader& in) {
  std::string_view line;
  if (in.ReadInPlace(line, kStringFieldRead) < 0) return kFieldUnreadable;
  return line.empty() || FieldBytes(line) != nullptr ? kFieldOk : kFieldMalformed;
}

int WriteStringField(const CipherState& cs, LineWriter& out, std::string_view s) {
  std::string line;
  if (EncodeStringField(cs, s, line) != kFieldOk) return kFieldNoText;
  return out.WriteString(line, static_cast<int>(line.size())) == kLineFailed ? kLineFailed : kLineOk;
}

int ReadTagLine(LineReader& in, std::tm& tag, std::string* text) {
  std::string_view view;
  if (in.ReadInPlace(view, kTagLineRead) < 0) return kFieldUnreadable;
  // Tag lines are short: parsed from a terminated copy on the stack.
  char line[kTagLineRead + 1];
  view.copy(line, view.size());
  line[view.size()] = '\0';
  tag = ParseTag(line);
  if (text != nullptr) text->assign(view);
  return kFieldOk;
}

std::string TagLineText(const std::tm& tag) {
  std::string text = RenderTag(tag);
  if (static_cast<int>(text.size()) >= kTagMinChars && static_cast<int>(text.size()) <= kTagMaxChars) return text;
  std::tm t = tag;
  t.tm_mon = std::clamp(t.tm_mon, 0, 11);
  t.tm_mday = std::clamp(t.tm_mday, 0, 31);
  t.tm_year = std::clamp(t.tm_year, -1900, 9999 - 1900);
  t.tm_hour = std::clamp(t.tm_hour, 0, 23);
  t.tm_min = std::clamp(t.tm_min, 0, 59);
  t.tm_sec = std::clamp(t.tm_sec, 0, 60);
  return RenderTag(t);
}

}  // namespace quorvel
