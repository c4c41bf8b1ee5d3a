#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dbfile/LineReader.h"
#include "dbfile/LineWriter.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

namespace quorvel {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

struct ScanCase {
  const char* text;
  bool ok;
  int value;
};

TEST(ScanInt15, FollowsPercent15iRules) {
  const ScanCase cases[] = {
      {"42", true, 42},
      {"            -17", true, -17},
      {"  +7", true, 7},
      {"\t 9", true, 9},
      {"0x1F", true, 31},
      {"0X1f", true, 31},
      {"-0x10", true, -16},
      {"012", true, 10},          // leading zero: octal
      {"08", true, 0},            // octal stops at the 8
      {"0x", true, 0},            // no hex digit: the 0 alone
      {"0xg", true, 0},
      {"12abc", true, 12},        // trailing text ignored
      {"1e5", true, 1},
      {"000000000000012345", true, 10},  // only 15 characters are scanned
      {"123456789012345", false, 0},     // 15 digits: does not fit in 32 bits
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"0x7fffffff", true, 0x7fffffff},
      {"0x80000000", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"abc", false, 0},
      {"+", false, 0},
      {"- 5", false, 0},
  };
  for (const auto& c : cases) {
    int v = -77;
    EXPECT_EQ(ScanInt15(c.text, v), c.ok) << "[" << c.text << "]";
    EXPECT_EQ(v, c.ok ? c.value : -77) << "[" << c.text << "]";
  }
}

class LineReaderTest : public ::testing::Test {
 protected:
  LineReader& Load(const std::string& bytes) {
    WriteFileBytes(dir_.path() / "f", bytes);
    EXPECT_TRUE(reader_.Open((dir_.path() / "f").string()));
    return reader_;
  }
  TempDir dir_;
  LineReader reader_;
};

TEST_F(LineReaderTest, NumberLines) {
  struct Case {
    const char* file;
    int rc;
    int value;
  };
  const Case cases[] = {
      {"             15\n", kLineOk, 15},
      {"0x10\n", kLineOk, 16},
      {"017\n", kLineOk, 15},
      {"\n             15\n", kLineOk, 15},      // one blank line is skipped
      {"\r\n5\r\n", kLineOk, 5},                  // also with Windows line ends
      {"\n\n5\n", kLineFailed, -1},               // but not two
      {"garbage\n", kLineFailed, -1},
      {"99999999999\n", kLineFailed, -1},          // overflow
      {"", kLineFailed, -1},
      {"\n", kLineFailed, -1},
      {"7", kLineOk, 7},                           // last line without a line end
      {"                        5\n", kLineFailed, -1},  // 24 blanks fill the buffer, the 5 is cut off
  };
  for (const auto& c : cases) {
    LineReader& r = Load(c.file);
    int v = -1;
    EXPECT_EQ(r.ReadNumber(v), c.rc) << c.file;
    EXPECT_EQ(v, c.value) << c.file;
  }
}

TEST_F(LineReaderTest, TextLinesStripLineEndsAndKeepLongRemainders) {
  LineReader& r = Load("hello\r\n\nab\r\r\n0123456789\nlast");
  std::string s;
  EXPECT_EQ(r.ReadText(s, 100), 5);
  EXPECT_EQ(s, "hello");
  EXPECT_EQ(r.ReadText(s, 100), 0);
  EXPECT_EQ(r.ReadText(s, 100), 2);  // both line-end characters removed
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(r.ReadText(s, 5), 4);  // at most size - 1 characters ...
  EXPECT_EQ(s, "0123");
  EXPECT_EQ(r.ReadText(s, 100), 6);  // ... the rest comes with the next read
  EXPECT_EQ(s, "456789");
  SecretString secret;
  int unused = 0;
  EXPECT_EQ(r.ReadLine(secret, unused, 100), 4);
  EXPECT_EQ(secret.view(), "last");
  EXPECT_EQ(r.ReadText(s, 100), kLineFailed);
}

TEST_F(LineReaderTest, LineEndsSplitAcrossTheReadBufferAndLongLinesReadTheSame) {
  // The reader takes the file in 64 KiB pieces: a "\r\n" whose halves fall in different pieces
  // is still one line end, a lone "\r" there stays text, and a line longer than a piece reads
  // whole. Offsets around the piece size cover every split.
  for (std::size_t lead : {65533u, 65534u, 65535u, 65536u}) {
    const std::string first(lead, 'a');
    const std::string body = first + "\r\nxy\rz\n" + std::string(70000, 'b') + "\r\nend";
    LineReader& r = Load(body);
    std::string s;
    EXPECT_EQ(r.ReadText(s, 200000), static_cast<int>(lead)) << lead;
    EXPECT_EQ(s, first) << lead;
    EXPECT_EQ(r.ReadText(s, 200000), 4) << lead;
    EXPECT_EQ(s, "xy\rz") << lead;
    EXPECT_EQ(r.ReadText(s, 200000), 70000) << lead;
    EXPECT_EQ(r.ReadText(s, 200000), 3) << lead;
    EXPECT_EQ(s, "end") << lead;
    EXPECT_EQ(r.ReadText(s, 200000), kLineFailed) << lead;
  }
  // The size limit counts "\r\n" as one character, wherever the piece ends.
  LineReader& r = Load(std::string(65535, 'c') + "\r\n" + "d\n");
  std::string s;
  EXPECT_EQ(r.ReadText(s, 65537), 65535);
  EXPECT_EQ(r.ReadText(s, 10), 1);
  EXPECT_EQ(s, "d");
}

TEST_F(LineReaderTest, MarkerReadWithExactSizeLeavesLineEndForTheNumberSkip) {
  // A 23-character marker read with size 24 leaves its line end behind; the blank-line skip of
  // the number read absorbs it.
  LineReader& r = Load("0s0t0a0r0t0o0f0f0i0l0e0\r\n 19\r\n");
  std::string marker;
  EXPECT_EQ(r.ReadText(marker, 24), 23);
  int format = 0;
  SecretString unusedText;
  EXPECT_EQ(r.ReadLine(unusedText, format, -1), kLineOk);  // negative size: number mode
  EXPECT_EQ(format, 19);
}

TEST(LineWriter, WritesLinesAndRoundTrips) {
  TempDir dir;
  std::string path = (dir.path() / "out").string();
  LineWriter w;
  ASSERT_TRUE(w.Open(path));
  EXPECT_EQ(w.WriteString("1s1t1a1r1t1o1f1f1i1l1e1", 24), 24);
  EXPECT_EQ(w.WriteFormatNumber(16), kLineOk);
  EXPECT_EQ(w.WriteNumber(14), kLineOk);
  EXPECT_EQ(w.WriteNumber(-2147483647 - 1), kLineOk);
  EXPECT_EQ(w.WriteString("", 10), 1);
  EXPECT_EQ(w.WriteString("abc", 3), 4);
  EXPECT_EQ(w.WriteString("abcd", 3), kLineFailed);
  EXPECT_EQ(w.WriteString("a\nb", 10), kLineFailed);
  EXPECT_EQ(w.WriteString("a\rb", 10), kLineFailed);
  EXPECT_EQ(w.WriteString(std::string_view("a\0b", 3), 10), kLineFailed);
  ASSERT_TRUE(w.Finish());
  EXPECT_EQ(ReadFileBytes(path),
            "1s1t1a1r1t1o1f1f1i1l1e1\n 16\n             14\n    -2147483648\n\nabc\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  LineReader r;
  ASSERT_TRUE(r.Open(path));
  std::string s;
  int v = 0;
  EXPECT_EQ(r.ReadText(s, 24), 23);
  EXPECT_EQ(r.ReadNumber(v), kLineOk);
  EXPECT_EQ(v, 16);
  EXPECT_EQ(r.ReadNumber(v), kLineOk);
  EXPECT_EQ(v, 14);
  EXPECT_EQ(r.ReadNumber(v), kLineOk);
  EXPECT_EQ(v, -2147483647 - 1);
  EXPECT_EQ(r.ReadText(s, 10), 0);
  EXPECT_EQ(r.ReadText(s, 10), 3);
  EXPECT_EQ(s, "abc");
}

TEST(LineWriter, ReplaceModeKeepsTheOldFileUntilFinished) {
  TempDir dir;
  std::string path = (dir.path() / "settings").string();
  WriteFileBytes(path, "old\n");
  {
    LineWriter w;
    ASSERT_TRUE(w.Open(path, LineWriter::Mode::Replace));
    EXPECT_EQ(w.WriteString("new", 10), 4);
    EXPECT_EQ(ReadFileBytes(path), "old\n");
    // Dropped without Finish: the old file stays and no temporary is left behind.
  }
  EXPECT_EQ(ReadFileBytes(path), "old\n");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  LineWriter w;
  ASSERT_TRUE(w.Open(path, LineWriter::Mode::Replace));
  EXPECT_EQ(w.WriteString("new", 10), 4);
  ASSERT_TRUE(w.Finish());
  EXPECT_EQ(ReadFileBytes(path), "new\n");
}

// An exported file is written through the name the user gave: nothing there is removed first, so a
// link, a device or a FIFO keeps working, and a file made new is private.
TEST(LineWriter, ExportWritesThroughTheNameTheUserGave) {
  TempDir d;
  auto put = [](const std::string& path, const char* text) {
    LineWriter w;
    if (!w.Open(path, LineWriter::Mode::Export)) return false;
    return w.WriteString(text, 100) > 0 && w.Finish();
  };
  const std::string fresh = d.str() + "/fresh";
  ASSERT_TRUE(put(fresh, "new"));
  EXPECT_EQ(ReadFileBytes(fresh), "new\n");
  struct stat st {};
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::string real = d.str() + "/real";
  const std::string link = d.str() + "/link";
  WriteFileBytes(real, "old\n");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_TRUE(put(link, "through the link"));
  EXPECT_EQ(test::KindOf(link), 'l');
  EXPECT_EQ(ReadFileBytes(real), "through the link\n");

  const std::string device = d.str() + "/null";
  ASSERT_TRUE(test::MakeCharDevice(device, 1, 3));
  EXPECT_TRUE(put(device, "gone"));
  EXPECT_EQ(test::KindOf(device), 'c');

  const std::string fifo = d.str() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(put(fifo, "piped"));
  EXPECT_EQ(test::Drain(reader), "piped\n");
  close(reader);
  EXPECT_EQ(test::KindOf(fifo), 'p');
}

TEST(LineWriter, OpenFailsInMissingFolder) {
  TempDir dir;
  LineWriter w;
  EXPECT_FALSE(w.Open((dir.path() / "nope" / "f").string()));
  EXPECT_EQ(w.WriteNumber(1), kLineFailed);
  EXPECT_FALSE(w.Finish());
}

}  // namespace
}  // namespace quorvel
