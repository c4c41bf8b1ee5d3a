/*
 * Checks the prompt database that LoadMemDir returns for tutorDB.txt, byte by byte and through the
 * lookup and parsing functions. The file starts with a two-byte little-endian offset to an index
 * at its end; the index holds a four-byte record count and then one eight-byte entry per record: a
 * four-byte offset, a two-byte length and two filler bytes. The records sit back to back between
 * the header and the index. Further tests split type-specification strings and whole records into
 * their parts.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "texts/MemFileSystem.h"
#include "tutor/FieldTypes.h"
#include "tutor/PromptPositions.h"
#include "tutor/PromptStore.h"

namespace quorvel {
namespace {

// The length out-parameter is not used, and the status is checked with EXPECT, so a failed load
// does not by itself stop the calling test.
std::string LoadDb() {
  std::string db;
  std::size_t length = 0;
  EXPECT_EQ(LoadMemDir("tutorDB.txt", db, length), kMemDirOk);
  return db;
}

// Little-endian: the byte at `at` is the low half. The unsigned char casts keep bytes of 0x80 and
// above from sign-extending; for example bytes 0xD9 0x27 give 0x27D9 = 10201.
std::uint32_t U16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
// Low 16-bit word first, so the four bytes at `at` read least significant first.
std::uint32_t U32(const std::string& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// The listing has no "S"/"R" lines at position 7; with them the file would be 10,757 bytes
// (index at 10,305).
TEST(PromptStore, DatabaseSizeIndexAndFillers) {
  std::string db = LoadDb();
  ASSERT_EQ(db.size(), 10653u);
  // The header's two bytes give where the index begins.
  ASSERT_EQ(U16(db, 0), 10201u);
  // The index opens with the number of records, one per prompt position 0 to 55.
  ASSERT_EQ(U32(db, 10201), 56u);
  // Records begin right after the two-byte header.
  std::size_t expectedOffset = 2;
  for (std::size_t i = 0; i < 56; ++i) {
    // Entry i follows the four-byte count at eight bytes per entry; entry 0 is at 10205 and entry
    // 1 at 10213.
    std::size_t entry = 10201 + 4 + 8 * i;
    EXPECT_EQ(U32(db, entry), expectedOffset) << i;
    std::size_t length = U16(db, entry + 4);
    // Bytes 6 and 7 of every entry must be 0xCC.
    EXPECT_EQ(static_cast<unsigned char>(db[entry + 6]), 0xCC);
    EXPECT_EQ(static_cast<unsigned char>(db[entry + 7]), 0xCC);
    // The stored length includes the trailing line feed and NUL, so both sit at the end of the
    // record's span.
    EXPECT_EQ(db[expectedOffset + length - 1], '\0') << "record " << i << " ends in NUL";
    EXPECT_EQ(db[expectedOffset + length - 2], '\n') << "record " << i << " ends in a line feed";
    // Each record must start exactly where the previous one ended, with no gaps.
    expectedOffset += length;
  }
  // After all 56 records the running offset lands on the index, so nothing lies between the last
  // record and it.
  EXPECT_EQ(expectedOffset, 10201u);
  EXPECT_EQ(PromptRecordCount(db), kPromptCount);
}

// The expected bytes end with the final line feed, so the view LookupPromptRecord returns leaves
// out the record's terminating NUL; a lookup succeeds only for positions 0 to 55.
TEST(PromptStore, RecordsReadBackExactly) {
  std::string db = LoadDb();
  struct Case {
    int position;
    std::string bytes;
  } cases[] = {
      {0, "\x82 V 150 CHAR\n\x84 [ENTMPW]\n Enter Your Master Password\n Enter \"QUIT\" To Exit Now:\n"},
      {2, "\x82 F 1 INT 1 OR 2\n\x83 1\n\x84 [YESNO]\n BANNER\n 1) Yes\n 2) No\n"},
      {7, "\x82 V NUMSIZ INT 1 TO 10000\n\x84 [RANGE]\n Enter ITEMS to OPERATION:\n Enter \"D\" or \"DONE\" when "
          "finished.\n Enter \"ERASE\" to start over.\n"},
      {17, "\x82 V 150 CHAR\n\x83 ;\n\x84 [ENTLOC]\n Enter a location that you wish to associate with your new "
           "Secret:\n (Normally, this will be the Internet Web location where you intend\n  to use your secret. This "
           "input is optional and does not need to be\n  unique. Enter an empty line if you do not wish to specify a "
           "location.)\n"},
      {41, "\x82 F 1 INT 1 TO 4\n\x83 4\n\x84 [GLOBOPTS]\n Do you wish to?\n  1) Change the number of backup files to "
           "keep\n  2) Change the minimum backup age difference\n  3) Manage Remote Backup settings\t\n  4) Return to "
           "the Options Menu \n"},
      {55, "\x82 F 1 INT 1 TO 5\n\x83 4\n\x84 [OPENFILE]\n The current folder is DEFFOLDER\n The current file name is "
           "FILENAME\n Do you wish to?\n  1) Change the folder that the file is located in\n  2) List the files "
           "currently in the folder\t\n  3) Specify a different file name\n  4) Open the file and return to the "
           "previous menu \n  5) Return to the previous menu without opening the file\n"},
  };
  for (const auto& c : cases) {
    std::string_view record;
    ASSERT_TRUE(LookupPromptRecord(db, c.position, record)) << c.position;
    EXPECT_EQ(std::string(record), c.bytes) << c.position;
  }
  std::string_view record;
  EXPECT_FALSE(LookupPromptRecord(db, -1, record));
  EXPECT_FALSE(LookupPromptRecord(db, 56, record));
  // A one-byte buffer is too short even for the two-byte header, so the lookup fails.
  EXPECT_FALSE(LookupPromptRecord("\x05", 0, record));
}

TEST(PromptStore, TypeSpecifications) {
  struct Case {
    const char* spec;
    bool variable;
    int count, type, minimum, maximum, tokens;
  } cases[] = {
      {"V 150 CHAR", true, 150, kFieldAlnum, 0, 0, 3},
      {"F 1 INT 1 OR 2", false, 1, kFieldInt, 1, 2, 6},
      {"F 1 INT 0 TO 10000", false, 1, kFieldInt, 0, 10000, 6},
      {"V 10000 ANY 1 TO 10000", true, 10000, kFieldAny, 1, 10000, 6},
      {"F,2,STR", false, 2, kFieldString, 0, 0, 3},
      {"F 1 INT 7", false, 1, kFieldInt, 7, 7, 4},          // the maximum starts as the minimum
      {"X 3 WORD 1 TO 5 extra tokens", false, 3, kFieldAlnum, 1, 5, 6},
      {"V NUMSIZ INT", true, 0, kFieldInt, 0, 0, 3},        // an unreplaced keyword reads as 0
  };
  // Only a leading "V" makes the count variable ("X" and "F" do not); a comma separates tokens as
  // well as a blank; CHAR and WORD both give alphanumeric; "OR" and "TO" both give a range; tokens
  // stops at six even when more follow.
  for (const auto& c : cases) {
    PromptTypeSpec s = ParsePromptTypeSpec(c.spec);
    EXPECT_EQ(s.variableCount, c.variable) << c.spec;
    EXPECT_EQ(s.count, c.count) << c.spec;
    EXPECT_EQ(s.type, c.type) << c.spec;
    EXPECT_EQ(s.minimum, c.minimum) << c.spec;
    EXPECT_EQ(s.maximum, c.maximum) << c.spec;
    EXPECT_EQ(s.tokens, c.tokens) << c.spec;
  }
}

TEST(PromptStore, RecordPartsAndDefaults) {
  ParsedPrompt p;
  // Blanks after the lead byte of the default and identifier lines are dropped, while text lines
  // keep their leading blanks and tabs.
  ParsePromptRecord("\x82 F 1 INT 1 TO 5\n\x83    5\n\x84   [MAIN]\n first\n\x83 7\n  second\t\n", p);
  EXPECT_EQ(p.spec.maximum, 5);
  EXPECT_EQ(p.identifier.view(), "[MAIN]");
  EXPECT_TRUE(p.hasDefault);
  EXPECT_EQ(p.defaultValue.view(), "7");  // the last default line wins
  EXPECT_EQ(p.text.view(), " first\n  second\t\n");

  // Each of these default lines yields hasDefault with an empty value: ";" alone, only blanks,
  // nothing, or ";" followed by more text.
  for (const char* line : {"\x83 ;\n", "\x83    \n", "\x83\n", "\x83  ; anything\n"}) {
    ParsePromptRecord(line, p);
    EXPECT_TRUE(p.hasDefault) << line;
    EXPECT_TRUE(p.defaultValue.empty()) << line;
  }
  // The same ParsedPrompt is reused, so a record without a default line must clear the hasDefault
  // left true by the previous call.
  ParsePromptRecord("\x82 F 1 INT 0 TO 10\n text\n", p);
  EXPECT_FALSE(p.hasDefault);
}

}  // namespace
}  // namespace quorvel
