/*
 * Finds a named file in the image compiled into the program and returns its bytes, either copied
 * as stored or inflated with zlib. LoadMemDir reads the header, scans the directory entries in
 * order and checks each offset against the image before reading those bytes. The other entry
 * points only supply the built-in image or drop the length.
 */
#include "texts/MemFileSystem.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "messages/Messages.h"

namespace quorvel {

extern const unsigned char kMemFileSystemImage[];
extern const std::size_t kMemFileSystemImageSize;

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

std::uint32_t Get16(std::span<const unsigned char> b, std::size_t at) {
  // Little-endian: the byte at `at` is the low one, and Get32 joins two such halves the same way.
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t Get32(std::span<const unsigned char> b, std::size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

struct DirEntry {
  std::uint32_t dataOffset;
  std::uint32_t nameOffset;
  std::uint32_t storedSize;
  std::uint32_t inflatedSize;
  std::uint32_t nameLength;
  unsigned compressed;
};

DirEntry ReadEntry(std::span<const unsigned char> image, std::size_t at) {
  // Reads the fields at entry offsets 0, 4, 8, 10, 12 and 14; byte 15 is not read.
  return {Get32(image, at), Get32(image, at + 4), Get16(image, at + 8), Get16(image, at + 10), Get16(image, at + 12),
          image[at + 14]};
}

// A damaged image must never send the loader outside its bytes.
bool Fits(std::span<const unsigned char> image, std::size_t offset, std::size_t size) {
  // Subtracting rather than adding offset and size keeps a huge offset from wrapping around past
  // the check.
  return offset <= image.size() && size <= image.size() - offset;
}

}  // namespace

bool MemImageZlibCompatible(const char* runtimeVersion) {
  // Only the first character counts, so a runtime "1.3" passes against "1.2.11", while "2.0" or a
  // null version does not.
  return runtimeVersion != nullptr && runtimeVersion[0] == kMemImageZlibVersion[0];
}

std::span<const unsigned char> MemFileSystemImage() { return {kMemFileSystemImage, kMemFileSystemImageSize}; }

int LoadMemDir(std::span<const unsigned char> image, const char* name, std::string& out, std::size_t& length) {
  out.clear();
  length = 0;
  if (image.empty()) {
    ReportMessage("in LoadMemDir... ucMemFileSystemData is a NULL pointer...\nThis is a programming error!");
    return kMemDirNoImage;
  }
  if (!MemImageZlibCompatible(zlibVersion())) return kMemDirZlibError;
  if (name == nullptr || image.size() < kHeaderSize) return kMemDirNotFound;

  std::size_t dirOffset = Get32(image, 0);
  std::size_t count = Get16(image, 4);
  // The count is at most 65535, so count * 16 cannot overflow before the whole directory is
  // checked to lie inside the image.
  if (!Fits(image, dirOffset, count * kEntrySize)) return kMemDirNotFound;
  std::size_t requestedLength = std::strlen(name);
  for (std::size_t i = 0; i < count; ++i) {
    DirEntry e = ReadEntry(image, dirOffset + i * kEntrySize);
    // The entry name is compared over its own length only, so an entry "tutorDB.txt" also answers
    // a request "tutorDB.txt.old". A request shorter than the name is skipped, and the first
    // matching entry wins.
    if (!Fits(image, e.nameOffset, e.nameLength) || requestedLength < e.nameLength) continue;
    if (std::memcmp(image.data() + e.nameOffset, name, e.nameLength) != 0) continue;
    // A matching name whose data lies outside the image ends the search; later entries are not
    // tried.
    if (!Fits(image, e.dataOffset, e.storedSize)) return kMemDirNotFound;

    try {
      out.assign(e.inflatedSize, '\0');
    } catch (const std::bad_alloc&) {
      ReportMessage(
          "in LoadMemDir... out of memory!\nneed at least %i more bytes to clear this error, but more will likely be "
          "required to continue running\nif you recieved this error, your computer must have a very small "
          "memory\nyou likely need several megaBytes more to successfully run My Vaultrix!",
          static_cast<int>(e.inflatedSize));
      return kMemDirNoMemory;
    }
    const unsigned char* stored = image.data() + e.dataOffset;
    if (e.compressed == 0) {
      // A stored entry cannot hold more than its stored bytes; the rest stays zero.
      std::memcpy(out.data(), stored, e.storedSize < e.inflatedSize ? e.storedSize : e.inflatedSize);
    } else {
      uLongf destLength = e.inflatedSize;
      // destLength starts at the declared size, so data that inflates to more than that fails
      // here. On success, out and length keep the declared size.
      int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &destLength, stored, e.storedSize);
      if (rc != Z_OK) {
        out.clear();
        ReportMessage("zlib %s error: %d\nthis is a programming error...", "uncompress", rc);
        return kMemDirZlibError;
      }
    }
    length = e.inflatedSize;
    return kMemDirOk;
  }
  return kMemDirNotFound;
}

int LoadMemDir(const char* name, std::string& out, std::size_t& length) {
  return LoadMemDir(MemFileSystemImage(), name, out, length);
}

std::string GetMemFile(const char* name) {
  std::string out;
  std::size_t length = 0;
  // Any failure and an entry whose inflated size is 0 both give an empty string.
  if (LoadMemDir(name, out, length) != kMemDirOk) return {};
  return out;
}

}  // namespace quorvel
