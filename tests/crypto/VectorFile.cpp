/*
 * Reads test-vector files under QUORVEL_TEST_DATA_DIR/crypto into one name-to-value map per case,
 * and parses values into words, bytes or ints. A trailing CR is removed, lines starting with '#'
 * are skipped, blank lines close a case, and lines without " =" are ignored.
 */
#include "VectorFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quorvel::test {

namespace {

// Strips blanks, tabs and CRs at both ends; an all-blank string gives "".
std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

template <class T>
std::vector<T> Words(const std::string& s) {
  std::vector<T> out;
  std::istringstream in(s);
  std::string tok;
  while (in >> tok) out.push_back(static_cast<T>(std::stoull(tok, nullptr, 16)));
  return out;
}

}  // namespace

std::vector<VectorCase> LoadVectors(const std::string& name) {
  std::vector<VectorCase> cases;
  std::ifstream in(std::string(QUORVEL_TEST_DATA_DIR) + "/crypto/" + name);
  // A missing file records a test failure but still returns, with no cases.
  EXPECT_TRUE(in.good()) << name;
  VectorCase current;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    if (Trim(line).empty()) {
      if (!current.empty()) cases.push_back(std::move(current));
      current.clear();
      continue;
    }
    // The name is everything before the first " =", trimmed. The value starts after the "=" with
    // one leading blank dropped, so "Text =  a" gives " a".
    std::size_t eq = line.find(" =");
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 2);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);  // values keep their own blanks
    current[Trim(line.substr(0, eq))] = value;
  }
  // A file that does not end in a blank line still yields its last case.
  if (!current.empty()) cases.push_back(std::move(current));
  return cases;
}

std::vector<std::uint32_t> HexWords32(const std::string& s) { return Words<std::uint32_t>(s); }
std::vector<std::uint16_t> HexWords16(const std::string& s) { return Words<std::uint16_t>(s); }
std::vector<std::uint64_t> HexWords64(const std::string& s) { return Words<std::uint64_t>(s); }

std::vector<unsigned char> HexBytes(const std::string& s) {
  std::vector<unsigned char> out;
  std::string t = Trim(s);
  // Reads pairs of digits and drops an odd trailing digit, so "8005F" gives two bytes.
  for (std::size_t i = 0; i + 1 < t.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoul(t.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<int> Ints(const std::string& s) {
  std::vector<int> out;
  std::istringstream in(s);
  int v;
  while (in >> v) out.push_back(v);
  return out;
}

}  // namespace quorvel::test
