/*
 * Checks the in-memory image that carries text files inside the program, and LoadMemDir, which
 * unpacks one entry by name. As the tests read it, the layout is a 6-byte header (32-bit directory
 * offset, 16-bit entry count), then the zlib streams, then 16-byte directory entries, then the
 * NUL-terminated names. Each entry holds a 32-bit data offset and a 32-bit name offset, 16-bit
 * stored, unpacked and name lengths at bytes 8, 10 and 12, a compressed flag at byte 14 and a
 * reserved byte at 15. An 83-byte fixture image with two entries drives the edge cases.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "texts/MemFileSystem.h"

namespace quorvel {
namespace {

// Both readers are little-endian: the low byte comes first, so the bytes 0x34 0x12 read as 0x1234.
std::uint32_t Get16(std::span<const unsigned char> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t Get32(std::span<const unsigned char> b, std::size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

// QUORVEL_TEST_DATA_DIR is a macro naming the folder that holds the test data files.
std::string Fixture() { return test::ReadFileBytes(std::string(QUORVEL_TEST_DATA_DIR) + "/texts/TwoFiles.img"); }

std::span<const unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST(MemFileSystem, CarriedImageDirectoryLayout) {
  auto image = MemFileSystemImage();
  ASSERT_GT(image.size(), 6u);
  std::uint32_t dir = Get32(image, 0);
  ASSERT_EQ(Get16(image, 4), 2u);
  // The image must end right after the names: directory offset, two 16-byte entries, then each
  // name with its NUL. sizeof of a string literal counts that NUL, giving 24 and 12.
  ASSERT_EQ(image.size(), dir + 32 + sizeof("SettingsResetREADME.txt") + sizeof("tutorDB.txt"));

  // Entry 0 right behind the header, entry 1 right behind it, the directory behind both streams.
  EXPECT_EQ(Get32(image, dir), 6u);
  // Entry 1's data starts where entry 0's stored bytes end: 6 plus entry 0's stored length at byte
  // 8.
  EXPECT_EQ(Get32(image, dir + 16), 6u + Get16(image, dir + 8));
  EXPECT_EQ(dir, Get32(image, dir + 16) + Get16(image, dir + 16 + 8));
  // Names follow the directory, each with its NUL.
  EXPECT_EQ(Get32(image, dir + 4), dir + 32);
  // Names are packed in entry order, so a 23-character first name plus its NUL puts the second
  // name 24 bytes after the first.
  EXPECT_EQ(Get32(image, dir + 16 + 4), dir + 32 + 24);
  EXPECT_EQ(Get16(image, dir + 12), 23u);
  EXPECT_EQ(Get16(image, dir + 16 + 12), 11u);
  EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + dir + 32), "SettingsResetREADME.txt");
  EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + dir + 56), "tutorDB.txt");
  for (std::size_t e = 0; e < 2; ++e) {
    EXPECT_EQ(image[dir + 16 * e + 14], 1) << "compressed flag";
    EXPECT_EQ(image[dir + 16 * e + 15], 0) << "reserved";
    // Each stored stream is a zlib (RFC 1950) stream: CMF 0x78, header check divisible by 31.
    std::size_t at = Get32(image, dir + 16 * e);
    EXPECT_EQ(image[at], 0x78);
    // With CMF 0x78, the second header byte must make the big-endian 16-bit value a multiple of
    // 31; zlib checks this before it inflates.
    EXPECT_EQ(((image[at] << 8) | image[at + 1]) % 31, 0);
  }
  // Byte 10 holds the unpacked length; 10653 matches the length that LoadMemDir reports for
  // tutorDB.txt below.
  EXPECT_EQ(Get16(image, dir + 16 + 10), 10653u);
}

TEST(MemFileSystem, LoadsStoredAndCompressedEntriesOfAFixedImage) {
  std::string image = Fixture();
  ASSERT_EQ(image.size(), 83u);
  std::string out;
  // length starts at 99, so a stale value would show if LoadMemDir failed to set it.
  std::size_t length = 99;
  ASSERT_EQ(LoadMemDir(Bytes(image), "plain.txt", out, length), kMemDirOk);
  EXPECT_EQ(out, "abc");
  EXPECT_EQ(length, 3u);
  ASSERT_EQ(LoadMemDir(Bytes(image), "hello.txt", out, length), kMemDirOk);
  EXPECT_EQ(out, "Hello, tutor!\n");
  EXPECT_EQ(length, 14u);
}

TEST(MemFileSystem, NameMatchesOverTheEntryNameLengthOnly) {
  std::string image = Fixture();
  std::string out;
  std::size_t length = 0;
  // A requested name that begins with an entry's name matches that entry.
  EXPECT_EQ(LoadMemDir(Bytes(image), "hello.txt.bak", out, length), kMemDirOk);
  EXPECT_EQ(out, "Hello, tutor!\n");
  // A shorter or different name does not.
  for (const char* name : {"hello.tx", "Hello.txt", "other.txt", ""}) {
    // out is pre-filled so that each miss must clear it and also set length to 0.
    out = "stale";
    EXPECT_EQ(LoadMemDir(Bytes(image), name, out, length), kMemDirNotFound) << name;
    EXPECT_TRUE(out.empty()) << name;
    EXPECT_EQ(length, 0u);
  }
}

TEST(MemFileSystem, CarriedFilesLoadByName) {
  std::string db;
  std::size_t length = 0;
  ASSERT_EQ(LoadMemDir("tutorDB.txt", db, length), kMemDirOk);
  EXPECT_EQ(length, 10653u);
  std::string readme = GetMemFile("SettingsResetREADME.txt");
  EXPECT_NE(readme.find("SETTINGSLOCATION"), std::string::npos);
  EXPECT_NE(readme.find("EXECUTABLELOCATION"), std::string::npos);
  EXPECT_TRUE(GetMemFile("missing.txt").empty());
}

TEST(MemFileSystem, BrokenStreamAndMissingImageAreReported) {
  test::MessageRecorder rec;
  std::string image = Fixture();
  // With both the deflate data and its check value changed, uncompress fails with zlib's -3
  // (Z_DATA_ERROR). out stays empty and exactly one message is logged.
  image[9 + 5] ^= 0x55;  // inside the deflate data of hello.txt
  image[9 + 20] ^= 0x55;  // and its Adler-32 check
  std::string out;
  std::size_t length = 0;
  EXPECT_EQ(LoadMemDir(Bytes(image), "hello.txt", out, length), kMemDirZlibError);
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(rec.messages().size(), 1u);
  EXPECT_EQ(rec.messages()[0].text.rfind("zlib uncompress error: -3\nthis is a programming error...", 0), 0u)
      << rec.Transcript();

  // An empty span counts as no image, gives kMemDirNoImage, and logs its own message.
  EXPECT_EQ(LoadMemDir({}, "hello.txt", out, length), kMemDirNoImage);
  EXPECT_TRUE(rec.Saw("in LoadMemDir... ucMemFileSystemData is a NULL pointer...\nThis is a programming error!"));
}

TEST(MemFileSystem, OnlyTheZlibMajorVersionMatters) {
  // Only the major number decides compatibility: 1.2.11 and 1.3.1 pass, while 2.0.0 and an empty
  // version string do not.
  EXPECT_TRUE(MemImageZlibCompatible("1.2.11"));
  EXPECT_TRUE(MemImageZlibCompatible("1.3.1"));
  EXPECT_FALSE(MemImageZlibCompatible("2.0.0"));
  EXPECT_FALSE(MemImageZlibCompatible(""));
}

TEST(MemFileSystem, DirectoryPointingOutsideTheImageIsNotFollowed) {
  std::string image = Fixture();
  // An entry whose data offset lies past the end, and a directory cut short at 40 bytes, must both
  // end as kMemDirNotFound.
  image[31 + 16 + 0] = static_cast<char>(0xF0);  // data offset of hello.txt far beyond the end
  std::string out;
  std::size_t length = 0;
  EXPECT_EQ(LoadMemDir(Bytes(image), "hello.txt", out, length), kMemDirNotFound);
  std::string truncated = Fixture().substr(0, 40);  // directory cut off
  EXPECT_EQ(LoadMemDir(Bytes(truncated), "plain.txt", out, length), kMemDirNotFound);
}

}  // namespace
}  // namespace quorvel
