/*
 * Checks SecretTable's storage rules: how capacity grows and when growth is refused, name lookup,
 * bounded string copies, truncation and freeing, and how RebuildDerivedState rebuilds tags.
 * Records live at indexes 1 to count, and every per-field vector is one longer than the capacity.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

using test::Put;
using test::Text;

TEST(SecretTable, GrowsInStepsOfAHundredKeepingTwentyFree) {
  SecretTable t;
  EXPECT_EQ(t.Capacity(), 0);
  for (int i = 0; i < 250; ++i) {
    // AddEmptyRecord returns the new 1-based index, or 0 on failure.
    ASSERT_NE(AddEmptyRecord(t), 0);
    // Capacity always stays at least kCapacityHeadroom above the count.
    EXPECT_GE(t.Capacity(), t.count + kCapacityHeadroom);
    // Every vector is as long as the flags vector the capacity is measured on.
    EXPECT_EQ(t.SysName.size(), t.SystemFlags.size());
    EXPECT_EQ(t.SysTags.size(), t.SystemFlags.size());
    EXPECT_EQ(t.ExData.size(), t.SystemFlags.size());
  }
  // Trace: count 1 needs 21, so capacity becomes 100; count 81 needs 101, so 200; count 181 needs
  // 201, so 300.
  EXPECT_EQ(t.Capacity(), 300);  // grown at counts 1, 81 and 181
}

TEST(SecretTable, NewDatabaseReservesTenThousand) {
  SecretTable t;
  ASSERT_EQ(ReserveTable(t, kNewDatabaseCapacity), kTableOk);
  EXPECT_EQ(t.Capacity(), 10000);
  // One extra slot, because index 0 holds no record.
  EXPECT_EQ(t.SysPW.size(), 10001u);
  ASSERT_EQ(ReserveTable(t, 50), kTableOk);  // never shrinks
  EXPECT_EQ(t.Capacity(), 10000);
}

TEST(SecretTable, GrowthFailureReportsAndKeepsTheCount) {
  test::MessageRecorder recorder;
  SecretTable t;
  t.maxCapacity = 100;
  for (int i = 0; i < 80; ++i) ASSERT_NE(Put(t, {.name = "n" + std::to_string(i)}), 0);
  EXPECT_TRUE(recorder.messages().empty());
  // A count of 81 would need 101 slots against the limit of 100, so the add returns 0.
  EXPECT_EQ(AddEmptyRecord(t), 0);
  EXPECT_EQ(t.count, 80);
  EXPECT_EQ(t.Capacity(), 100);
  ASSERT_EQ(recorder.messages().size(), 1u);
  EXPECT_EQ(recorder.messages()[0].text, "Error re-allocating memory for SystemFlags.");
  // An absurd size from a file is refused the same way instead of being allocated.
  EXPECT_EQ(ReserveTable(t, 2000000000), kTableFailed);
  // A refused reserve leaves the vectors at 101 slots and the records as they were; row 80 holds
  // the 80th name put, "n79".
  EXPECT_EQ(t.SysName.size(), 101u);
  EXPECT_EQ(Text(t.SysName[80]), "n79");
}

TEST(SecretTable, FindIsExactAndCaseSensitive) {
  SecretTable t;
  Put(t, {.name = "Bank"});
  Put(t, {.name = "bank"});
  Put(t, {.name = "gone", .live = false});
  EXPECT_EQ(FindRecordByName(t, "bank"), 2);
  EXPECT_EQ(FindRecordByName(t, "Bank"), 1);
  // Deleted records are still found by name.
  EXPECT_EQ(FindRecordByName(t, "gone"), 3);
  // No case folding and no prefix match.
  EXPECT_EQ(FindRecordByName(t, "BANK"), -1);
  EXPECT_EQ(FindRecordByName(t, "ban"), -1);
}

TEST(SecretTable, CopyLimitedCutsAtTheLimit) {
  SecretPtr slot = std::make_unique<SecretString>("old value");
  // Keeps at most the limit, here 5 characters, and returns 0.
  EXPECT_EQ(CopyLimited(slot, "abcdefgh", 5), 0);
  EXPECT_EQ(Text(slot), "abcde");
  // A shorter source replaces the whole old value.
  EXPECT_EQ(CopyLimited(slot, "xy", 5), 0);
  EXPECT_EQ(Text(slot), "xy");
}

TEST(SecretTable, TruncateAndFreeDropRecords) {
  SecretTable t;
  for (const char* n : {"a", "b", "c"}) Put(t, {.name = n});
  TruncateTable(t, 1);
  EXPECT_EQ(t.count, 1);
  // Slots above the new count are released to null.
  EXPECT_EQ(t.SysName[2], nullptr);
  EXPECT_EQ(t.SysTags[3], nullptr);
  FreeTable(t);
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(t.Capacity(), 0);
  EXPECT_TRUE(t.SysName.empty());
}

TEST(SecretTable, RebuildSetsRecordTagFromTheDateText) {
  SecretTable t;
  Put(t, {.name = "a", .date = "05-06-2021  07:08:09"});
  // The record tag is cleared first, so only the rebuild can restore it from the date text.
  t.SysTags[1]->record = std::tm{};
  RebuildDerivedState(t);
  EXPECT_EQ(TagSeconds(t.SysTags[1]->record), TagSeconds(ParseTag("05-06-2021  07:08:09")));
}

}  // namespace
}  // namespace quorvel
