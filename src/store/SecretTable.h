#pragma once
// The in-memory secret table: parallel vectors indexed by record number (1 .. count; slot 0 holds
// nothing), one field-tags block and one auxiliary list per record. Deleted secrets stay as
// name-only records (live flag 0) so that a deletion travels through a merge.
// The database reader fills it with AddEmptyRecord and the vectors directly; editing goes through
// RecordEditing.h; SortAndMerge.h keeps it sorted and free of duplicate names.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/SecureMemory.h"

namespace quorvel {

// A heap string that may be absent (nullptr), as location, user and password are in a deleted record.
using SecretPtr = std::unique_ptr<SecretString>;

inline constexpr std::uint8_t kArchiveFlag = 1;         // bit 0 of SystemFlags
inline constexpr std::uint8_t kHideFlag = 128;          // hide bit of an auxiliary entry
inline constexpr std::uint8_t kEntryFlagsShown = 7;     // new entry, value shown
inline constexpr std::uint8_t kEntryFlagsHidden = 135;  // new entry, value hidden
inline constexpr std::int16_t kEntryDefaultSize = 16;
inline constexpr int kMaxAuxPasswords = 5;
inline constexpr int kMaxAuxEntryCount = 2 * kMaxAuxPasswords;
inline constexpr std::size_t kFieldMaxLength = 254;      // name, location, user, password
inline constexpr std::int32_t kNewDatabaseCapacity = 10000;
inline constexpr std::int32_t kCapacityHeadroom = 20;    // free slots kept above the count
inline constexpr std::int32_t kCapacityGrowth = 100;
// No file or merge may make the table allocate beyond this many records.
inline constexpr std::int32_t kMaxTableCapacity = 1000000;

// Results of the table helpers that can fail.
inline constexpr int kTableOk = 1;
inline constexpr int kTableFailed = 0;

// Per-field change dates and the live flag (a zero-filled block for a fresh record).
struct FieldTags {
  std::tm name{};
  std::tm location{};
  std::tm user{};
  std::tm password{};
  std::tm record{};
  std::uint8_t live = 0;  // 1 live, 0 deleted
};

// One entry of an auxiliary list; every field has its own change date.
struct AuxEntry {
  std::int32_t number = 0;
  std::tm numberTag{};
  std::int16_t size = kEntryDefaultSize;
  std::tm sizeTag{};
  std::uint8_t flags = kEntryFlagsShown;
  std::tm flagsTag{};
  SecretString name;  // entries 0 and 1 carry none
  std::tm nameTag{};
  SecretString value;
  std::tm valueTag{};
};

// Entries 0 and 1 hold the hide flags of the user account and the password; entries 2k and
// 2k + 1 are auxiliary password k ("Extra k" and "Password"). count = entries.size() - 2.
struct AuxList {
  std::int32_t count = 0;
  std::tm tag{};
  std::vector<AuxEntry> entries;
};

struct SecretTable {
  std::int32_t count = 0;
  std::vector<std::uint8_t> SystemFlags;
  std::vector<SecretPtr> SysName;
  std::vector<SecretPtr> SysLocation;
  std::vector<SecretPtr> SysUN;
  std::vector<SecretPtr> SysPW;
  std::vector<SecretPtr> SysPWdat;  // record date tag text
  std::vector<std::unique_ptr<AuxList>> ExData;
  std::vector<std::unique_ptr<FieldTags>> SysTags;
  // Upper bound for growth; tests lower it to watch the failure path.
  std::int32_t maxCapacity = kMaxTableCapacity;

  // Records the vectors can hold (slot 0 excluded).
  std::int32_t Capacity() const {
    return SystemFlags.empty() ? 0 : static_cast<std::int32_t>(SystemFlags.size() - 1);
  }
  bool IsLive(std::int32_t r) const { return SysTags[r] != nullptr && SysTags[r]->live == 1; }
};

// Grows every vector to hold `records` records (new slots empty). Never shrinks.
// kTableOk, or kTableFailed after "Error re-allocating memory for <vector>." (table unchanged).
int ReserveTable(SecretTable& table, std::int32_t records);

// Keeps the capacity at least kCapacityHeadroom above the count, growing by kCapacityGrowth.
int EnsureCapacity(SecretTable& table);

// Appends a record slot (count + 1) with a zero-filled tags block and no strings or list.
// Returns its record number, or 0 when the table cannot grow (count unchanged).
std::int32_t AddEmptyRecord(SecretTable& table);

// Stores at most `limit` characters of s into slot (the old string wiped first).
// 0 done, nonzero when the copy could not be allocated (slot left empty).
int CopyLimited(SecretPtr& slot, std::string_view s, std::size_t limit);

// Wipes and frees a string slot.
inline void WipeString(SecretPtr& slot) { slot.reset(); }

// A list with no auxiliary passwords: entries 0 (user account, shown) and 1 (password, hidden),
// every tag set to `now`.
std::unique_ptr<AuxList> NewAuxList(const std::tm& now);

// A fresh auxiliary entry with its defaults and every tag set to `now`.
AuxEntry NewAuxEntry(std::uint8_t flags, const std::tm& now);

// Sets SysPWdat to the current UTC time and the record tag to that text read back.
// kTableOk, or kTableFailed (the caller reports its own message).
int StampRecordDate(SecretTable& table, std::int32_t r);

// The record date of r (its SysPWdat read as a tag).
std::tm RecordDate(const SecretTable& table, std::int32_t r);

// The record tag is kept as the record date read back: the reader calls this after a load.
void RebuildDerivedState(SecretTable& table);

// Exact, case-sensitive name lookup over 1 .. count: the record number or -1.
std::int32_t FindRecordByName(const SecretTable& table, std::string_view name);

// Wipes and frees records above newCount (a failed load drops what it had appended).
void TruncateTable(SecretTable& table, std::int32_t newCount);

// Wipes and frees every record and the vectors; count 0.
void FreeTable(SecretTable& table);

}  // namespace quorvel
