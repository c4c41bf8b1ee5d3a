// Build-time generator of the memory file system image that text mode carries.
//
//   quorvel_mkimage OUT.cpp README.txt tutorDB.src [tutorDB.txt]
//
// Builds "tutorDB.txt" from its listing (see the head of tutorDB.src), compresses it and the
// settings-reset instructions into one image, and writes the image as a C++ byte array. The
// optional fourth argument also writes the built prompt database for inspection.
// Any flaw in the inputs stops the build with a message naming the line.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

bool Fail(const std::string& what) {
  std::cerr << "quorvel_mkimage: " << what << "\n";
  return false;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<unsigned char>(v & 0xFF);
  b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

bool Unescape(const std::string& in, std::string& out, int lineNo) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (i + 1 >= in.size()) return Fail("line " + std::to_string(lineNo) + ": lone backslash");
    char c = in[++i];
    if (c == 't') out += '\t';
    else if (c == 's') out += ' ';
    else if (c == '\\') out += '\\';
    else return Fail("line " + std::to_string(lineNo) + ": unknown escape \\" + std::string(1, c));
  }
  return true;
}

// Turns the listing into the prompt database: 2-byte index offset, records, count, index.
bool BuildPromptDb(const std::string& listing, Bytes& db) {
  std::vector<std::string> records;
  std::string cur;
  bool open = false;
  std::istringstream in(listing);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string where = "line " + std::to_string(lineNo) + ": ";
    if (!open) {
      if (line.empty() || line[0] == '#') continue;
      if (line.rfind("record ", 0) != 0) return Fail(where + "expected \"record N\"");
      if (std::stoi(line.substr(7)) != static_cast<int>(records.size())) {
        return Fail(where + "records must be numbered in order; expected " + std::to_string(records.size()));
      }
      open = true;
      cur.clear();
      continue;
    }
    if (line == "end") {
      cur += '\0';
      records.push_back(cur);
      open = false;
      continue;
    }
    if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
      return Fail(where + "trailing blank; write it as \\s or \\t");
    }
    std::string value;
    if (line.rfind("type ", 0) == 0) {
      cur += "\x82 " + line.substr(5) + "\n";
    } else if (line.rfind("default ", 0) == 0) {
      cur += "\x83 " + line.substr(8) + "\n";
    } else if (line.rfind("id ", 0) == 0) {
      cur += "\x84 " + line.substr(3) + "\n";
    } else if (line.rfind("text ", 0) == 0) {
      if (!Unescape(line.substr(5), value, lineNo)) return false;
      if (!value.empty() && static_cast<unsigned char>(value[0]) >= 0x82 && static_cast<unsigned char>(value[0]) <= 0x84) {
        return Fail(where + "a text line cannot start with a marker byte");
      }
      cur += value + "\n";
    } else {
      return Fail(where + "expected type, default, id, text or end");
    }
  }
  if (open) return Fail("the last record has no \"end\"");

  std::size_t indexOffset = 2;
  for (const auto& r : records) indexOffset += r.size();
  if (indexOffset > 0xFFFF) return Fail("prompt records exceed the 2-byte index offset");
  db.assign(indexOffset + 4 + 8 * records.size(), 0);
  Put16(db, 0, static_cast<std::uint32_t>(indexOffset));
  std::size_t at = 2;
  Put32(db, indexOffset, static_cast<std::uint32_t>(records.size()));
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].size() > 0xFFFF) return Fail("record " + std::to_string(i) + " is too long");
    std::copy(records[i].begin(), records[i].end(), db.begin() + at);
    std::size_t entry = indexOffset + 4 + 8 * i;
    Put32(db, entry, static_cast<std::uint32_t>(at));
    Put16(db, entry + 4, static_cast<std::uint32_t>(records[i].size()));
    db[entry + 6] = 0xCC;
    db[entry + 7] = 0xCC;
    at += records[i].size();
  }
  return true;
}

bool Compress(const Bytes& in, Bytes& out) {
  uLongf size = compressBound(in.size());
  out.assign(size, 0);
  if (compress2(out.data(), &size, in.data(), in.size(), Z_BEST_COMPRESSION) != Z_OK) return Fail("compress2 failed");
  out.resize(size);
  return true;
}

struct Entry {
  std::string name;
  Bytes plain;
  Bytes stored;
};

// Header (directory offset, entry count), the streams back to back, the 16-byte directory
// entries, then the NUL-terminated names. All numbers little-endian.
bool BuildImage(std::vector<Entry>& entries, Bytes& image) {
  std::size_t at = 6;
  for (auto& e : entries) {
    if (!Compress(e.plain, e.stored)) return false;
    if (e.plain.size() > 0xFFFF || e.stored.size() > 0xFFFF) return Fail(e.name + " is too large for the image");
    at += e.stored.size();
  }
  std::size_t dirOffset = at;
  std::size_t nameAt = dirOffset + 16 * entries.size();
  std::size_t total = nameAt;
  for (auto& e : entries) total += e.name.size() + 1;
  image.assign(total, 0);
  Put32(image, 0, static_cast<std::uint32_t>(dirOffset));
  Put16(image, 4, static_cast<std::uint32_t>(entries.size()));
  at = 6;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry& e = entries[i];
    std::copy(e.stored.begin(), e.stored.end(), image.begin() + at);
    std::copy(e.name.begin(), e.name.end(), image.begin() + nameAt);
    std::size_t d = dirOffset + 16 * i;
    Put32(image, d, static_cast<std::uint32_t>(at));
    Put32(image, d + 4, static_cast<std::uint32_t>(nameAt));
    Put16(image, d + 8, static_cast<std::uint32_t>(e.stored.size()));
    Put16(image, d + 10, static_cast<std::uint32_t>(e.plain.size()));
    Put16(image, d + 12, static_cast<std::uint32_t>(e.name.size()));
    image[d + 14] = 1;
    image[d + 15] = 0;
    at += e.stored.size();
    nameAt += e.name.size() + 1;
  }
  return true;
}

bool WriteSource(const std::string& path, const Bytes& image) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Fail("cannot write " + path);
  out << "// Generated by quorvel_mkimage from src/texts/source; do not edit.\n"
      << "#include <cstddef>\n\nnamespace quorvel {\n\n"
      << "extern const unsigned char kMemFileSystemImage[];\n"
      << "extern const std::size_t kMemFileSystemImageSize;\n\n"
      << "alignas(4) const unsigned char kMemFileSystemImage[] = {";
  for (std::size_t i = 0; i < image.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(image[i]) << ",";
  }
  out << "\n};\nconst std::size_t kMemFileSystemImageSize = " << image.size() << ";\n\n}  // namespace quorvel\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: quorvel_mkimage OUT.cpp README.txt tutorDB.src [tutorDB.txt]\n";
    return 2;
  }
  std::string readme, listing;
  if (!ReadFile(argv[2], readme) || !ReadFile(argv[3], listing)) return 1;
  Bytes db;
  if (!BuildPromptDb(listing, db)) return 1;
  if (argc == 5) {
    std::ofstream dbOut(argv[4], std::ios::binary | std::ios::trunc);
    dbOut.write(reinterpret_cast<const char*>(db.data()), static_cast<std::streamsize>(db.size()));
    if (!dbOut) return Fail(std::string("cannot write ") + argv[4]) ? 0 : 1;
  }
  std::vector<Entry> entries(2);
  entries[0].name = "SettingsResetREADME.txt";
  entries[0].plain.assign(readme.begin(), readme.end());
  entries[1].name = "tutorDB.txt";
  entries[1].plain = db;
  Bytes image;
  if (!BuildImage(entries, image)) return 1;
  return WriteSource(argv[1], image) ? 0 : 1;
}
