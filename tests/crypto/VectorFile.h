#pragma once
// Reads test-vector files: "Name = value" lines, cases separated by blank lines, "#" comments.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvel::test {

using VectorCase = std::map<std::string, std::string>;

// The cases of tests/data/crypto/<name>; empty (and a test failure) when the file is missing.
std::vector<VectorCase> LoadVectors(const std::string& name);

// Space-separated hex words ("0001 FFFF") or one hex run of bytes ("00FF10").
std::vector<std::uint32_t> HexWords32(const std::string& s);
std::vector<std::uint16_t> HexWords16(const std::string& s);
std::vector<std::uint64_t> HexWords64(const std::string& s);
std::vector<unsigned char> HexBytes(const std::string& s);
std::vector<int> Ints(const std::string& s);

}  // namespace quorvel::test
