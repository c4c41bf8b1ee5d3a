/*
 * Checks SortAndMergeTable, which sorts records by name without regard to case and folds records
 * whose names are equal in that sense into one. For each field the merge keeps the value with the
 * newer tag. The record date decides between live and deleted, and the auxiliary list tag decides
 * which record is the base. Tables are built with the fixture's Put, and tags left empty there
 * default to the record date. When everything ties, the record later in the table wins. The last
 * test compares the result against a plain stable sort using CompareViewsNoCase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "store/SortAndMerge.h"

namespace quorvel {
namespace {

using test::Put;
using test::RecordSpec;
using test::Text;

// Month-first dates in January, June and December 2020, so kOld < kMid < kNew.
constexpr const char* kOld = "01-01-2020  00:00:00";
constexpr const char* kMid = "06-01-2020  00:00:00";
constexpr const char* kNew = "12-01-2020  00:00:00";

// Reads the names of rows 1 to count; a missing name shows as "<absent>".
std::vector<std::string> Names(const SecretTable& t) {
  std::vector<std::string> out;
  for (std::int32_t r = 1; r <= t.count; ++r) out.push_back(Text(t.SysName[r]));
  return out;
}

TEST(SortAndMerge, SortsCaseInsensitivelyWithPrefixFirst) {
  SecretTable t;
  for (const char* n : {"beta", "Alpha", "alp", "Zed", "gamma", "ALPHABET", "_x", "b"}) Put(t, {.name = n});
  SortAndMergeTable(t);
  // "_" sorts before every letter, a name sorts before longer names it is a prefix of, and case is
  // ignored.
  EXPECT_EQ(Names(t), (std::vector<std::string>{"_x", "alp", "Alpha", "ALPHABET", "b", "beta", "gamma", "Zed"}));
}

TEST(SortAndMerge, FewerThanTwoRecordsAreLeftAlone) {
  SecretTable t;
  // An empty table must not be touched.
  SortAndMergeTable(t);
  EXPECT_EQ(t.count, 0);
  Put(t, {.name = "only"});
  SortAndMergeTable(t);
  EXPECT_EQ(Names(t), std::vector<std::string>{"only"});
}

struct MergeCase {
  const char* what;
  RecordSpec first;   // earlier in the table
  RecordSpec second;  // later in the table
  // Gets the table and the row where the merged record must sit.
  std::function<void(const SecretTable&, std::int32_t)> check;
};

TEST(SortAndMerge, MergesEqualNames) {
  const std::vector<MergeCase> cases = {
      {"both live: each field takes its newer value, the list decides which record is kept",
       {.name = "bank", .date = kMid, .location = "loc-A", .user = "user-A", .password = "pw-A",
        .locationTag = kOld, .userTag = kNew, .passwordTag = kNew, .listTag = kNew, .flags = 0},
       {.name = "bank", .date = kNew, .location = "loc-B", .user = "user-B", .password = "pw-B",
        .locationTag = kNew, .userTag = kOld, .passwordTag = kMid, .listTag = kOld, .flags = 1},
       [](const SecretTable& t, std::int32_t r) {
         ASSERT_EQ(t.count, 3);
         EXPECT_EQ(Text(t.SysLocation[r]), "loc-B");
         EXPECT_EQ(Text(t.SysUN[r]), "user-A");
         EXPECT_EQ(Text(t.SysPW[r]), "pw-A");
         EXPECT_EQ(Text(t.SysPWdat[r]), kNew);          // newer record date
         EXPECT_EQ(t.SystemFlags[r], 1);                 // flags of the newer record date
         // The kept tag is kNew, taken over from B with its value.
         EXPECT_FALSE(TagIsNewer(ParseTag(kNew), t.SysTags[r]->location));  // tag came along
         EXPECT_TRUE(t.IsLive(r));
       }},
      {"both live, equal tags everywhere: the later record is kept whole",
       {.name = "mail", .location = "first"},
       {.name = "mail", .location = "second"},
       [](const SecretTable& t, std::int32_t r) {
         ASSERT_EQ(t.count, 3);
         EXPECT_EQ(Text(t.SysLocation[r]), "second");
       }},
      {"\"abc\" and \"ABC\" are one secret; the newer name wins",
       {.name = "ABC", .date = kOld, .password = "old"},
       {.name = "abc", .date = kNew, .password = "new"},
       [](const SecretTable& t, std::int32_t r) {
         ASSERT_EQ(t.count, 3);
         EXPECT_EQ(Text(t.SysName[r]), "abc");
         EXPECT_EQ(Text(t.SysPW[r]), "new");
       }},
      {"live edited after the deletion: the secret is revived",
       {.name = "x", .date = kNew, .password = "kept"},
       {.name = "x", .live = false, .date = kOld},
       [](const SecretTable& t, std::int32_t r) {
         ASSERT_EQ(t.count, 3);
         EXPECT_TRUE(t.IsLive(r));
         EXPECT_EQ(Text(t.SysPW[r]), "kept");
       }},
      {"deleted after the last edit: the deletion wins, even from earlier in the table",
       {.name = "x", .live = false, .date = kNew},
       {.name = "x", .date = kOld, .password = "gone"},
       [](const SecretTable& t, std::int32_t r) {
         ASSERT_EQ(t.count, 3);
         EXPECT_FALSE(t.IsLive(r));
         EXPECT_EQ(Text(t.SysPW[r]), "<absent>");
         EXPECT_EQ(Text(t.SysPWdat[r]), kNew);
       }},
      {"live and deleted with equal dates: the later one in the table",
       {.name = "x", .date = kMid},
       {.name = "x", .live = false, .date = kMid},
       [](const SecretTable& t, std::int32_t r) {
         ASSERT_EQ(t.count, 3);
         EXPECT_FALSE(t.IsLive(r));
       }},
      {"auxiliary lists of different lengths: kept list's count, common entries merged by tag",
       {.name = "aux", .listTag = kNew, .aux = {"a1", "a2"}, .auxTag = kOld},
       {.name = "aux", .listTag = kOld, .aux = {"b1", "b2", "b3", "b4"}, .auxTag = kNew},
       [](const SecretTable& t, std::int32_t r) {
         ASSERT_EQ(t.count, 3);
         const AuxList& list = *t.ExData[r];
         EXPECT_EQ(list.count, 2);
         ASSERT_EQ(list.entries.size(), 4u);
         EXPECT_EQ(std::string(list.entries[2].value.view()), "b1");
         EXPECT_EQ(std::string(list.entries[3].value.view()), "b2");
       }},
      {"the longer list is kept when its tag is newer; its extra entries survive",
       {.name = "aux", .listTag = kOld, .aux = {"a1", "a2"}, .auxTag = kNew},
       {.name = "aux", .listTag = kNew, .aux = {"b1", "b2", "b3", "b4"}, .auxTag = kOld},
       [](const SecretTable& t, std::int32_t r) {
         ASSERT_EQ(t.count, 3);
         const AuxList& list = *t.ExData[r];
         EXPECT_EQ(list.count, 4);
         ASSERT_EQ(list.entries.size(), 6u);
         EXPECT_EQ(std::string(list.entries[2].value.view()), "a1");
         EXPECT_EQ(std::string(list.entries[3].value.view()), "a2");
         EXPECT_EQ(std::string(list.entries[5].value.view()), "b4");
       }},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.what);
    SecretTable t;
    // The two equal names are placed apart, with other names between them, so the sort must bring
    // them together. first lands at row 2 and second at row 4 before sorting.
    Put(t, {.name = "zz-after"});
    Put(t, c.first);
    Put(t, {.name = "aa-before"});
    Put(t, c.second);
    SortAndMergeTable(t);
    // Neighbours are untouched; the merged record sits between them.
    ASSERT_EQ(Text(t.SysName[1]), "aa-before");
    ASSERT_EQ(Text(t.SysName[3]), "zz-after");
    ASSERT_EQ(t.count, 3);
    // After the merge only aa-before, the merged record and zz-after remain, so the merged record
    // is row 2.
    c.check(t, 2);
  }
}

TEST(SortAndMerge, ThreeEqualNamesFoldIntoOne) {
  SecretTable t;
  Put(t, {.name = "k", .date = kMid, .location = "l1", .password = "p1", .locationTag = kNew, .passwordTag = kOld});
  Put(t, {.name = "K", .date = kMid, .location = "l2", .password = "p2", .locationTag = kOld, .passwordTag = kNew});
  // The deletion is older than both live records, so the result stays live. Each field then
  // follows its newer tag: location from the first record and password from the second.
  Put(t, {.name = "k", .live = false, .date = kOld});
  SortAndMergeTable(t);
  ASSERT_EQ(t.count, 1);
  EXPECT_TRUE(t.IsLive(1));
  EXPECT_EQ(Text(t.SysLocation[1]), "l1");
  EXPECT_EQ(Text(t.SysPW[1]), "p2");
}

TEST(SortAndMerge, ManyDuplicatesKeepOrderAndCount) {
  SecretTable t;
  for (int round = 0; round < 3; ++round) {
    // 3000 records in descending order, each name three times.
    for (int i = 999; i >= 0; --i) Put(t, {.name = "n" + std::to_string(i)});
  }
  SortAndMergeTable(t);
  ASSERT_EQ(t.count, 1000);
  for (std::int32_t r = 2; r <= t.count; ++r) {
    // Strictly increasing, so no equal names survive.
    EXPECT_LT(CompareNamesNoCase(t.SysName[r - 1].get(), t.SysName[r].get()), 0);
  }
  for (std::int32_t r = t.count + 1; r < static_cast<std::int32_t>(t.SysName.size()); ++r) {
    // Slots freed by the merges are released to null.
    EXPECT_EQ(t.SysName[r], nullptr);
  }
}

// Names of 0 to 24 characters from a few letters in both cases, so that many share their first
// 8 or 16 characters or differ only in case: the sort keys must give the order and the merges
// of the plain comparison, one character at a time.
TEST(SortAndMerge, KeyedOrderMatchesThePlainComparisonAcrossPrefixLengths) {
  // Fixed seed, so a failure repeats on every run.
  std::mt19937 rng(20261213);
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) {
    std::string n = "1";
    const int length = static_cast<int>(rng() % 25);
    // Each name starts with "1". Positions 1 to 13 draw only from "aA" and later positions from
    // "aAbB", so many names share long prefixes. A length of 0 or 1 both give "1".
    for (int k = 1; k < length; ++k) n += "aAbB"[rng() % (k < 14 ? 2 : 4)];
    names.push_back(n);
  }
  SecretTable t;
  for (const std::string& n : names) Put(t, {.name = n});
  SortAndMergeTable(t);

  std::vector<std::string> expected = names;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const std::string& a, const std::string& b) { return CompareViewsNoCase(a, b) < 0; });
  // unique keeps the first of each run that compares equal.
  expected.erase(std::unique(expected.begin(), expected.end(),
                             [](const std::string& a, const std::string& b) { return CompareViewsNoCase(a, b) == 0; }),
                 expected.end());
  const std::vector<std::string> sorted = Names(t);
  ASSERT_EQ(sorted.size(), expected.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    // Compared without regard to case, because which spelling the merge keeps can differ from the
    // one unique kept.
    EXPECT_EQ(CompareViewsNoCase(sorted[i], expected[i]), 0) << i << ": " << sorted[i] << " vs " << expected[i];
  }
}

}  // namespace
}  // namespace quorvel
