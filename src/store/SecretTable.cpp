/*
 * Manages the secret table as parallel vectors indexed by record number 1 to count, each holding
 * one slot more than the record capacity. ReserveTable grows all the vectors together and undoes
 * the growth if any step fails; EnsureCapacity and AddEmptyRecord call it before a new slot is
 * cleared and given fresh field tags. Field text sits in separately owned strings set through
 * CopyLimited. The record date is kept as tag text in SysPWdat, and RecordDate and
 * RebuildDerivedState derive the record tag from it. TruncateTable clears slots above a count, and
 * FreeTable also releases the storage.
 */
#include "store/SecretTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "messages/Messages.h"
#include "store/TagTime.h"

namespace quorvel {
namespace {

// Grows one vector; false when the memory cannot be had.
template <class Vector>
bool GrowVector(Vector& v, std::size_t slots) {
  // Catches length_error too, because a size above max_size throws that rather than bad_alloc.
  try {
    v.resize(slots);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

template <class Vector>
void Release(Vector& v) {
  // Swapping with an empty vector gives the memory back, which clear or resize would keep.
  Vector().swap(v);
}

// Resets every owned pointer and the flags, so a reused slot carries nothing over from a truncated
// record.
void ClearSlot(SecretTable& t, std::int32_t r) {
  t.SystemFlags[r] = 0;
  t.SysName[r].reset();
  t.SysLocation[r].reset();
  t.SysUN[r].reset();
  t.SysPW[r].reset();
  t.SysPWdat[r].reset();
  t.ExData[r].reset();
  t.SysTags[r].reset();
}

}  // namespace

int ReserveTable(SecretTable& table, std::int32_t records) {
  if (records <= table.Capacity()) return kTableOk;
  // Above the table's limit the request is refused, reported with the SystemFlags message.
  if (records > table.maxCapacity) {
    ReportMessage("Error re-allocating memory for SystemFlags.");
    return kTableFailed;
  }
  const std::size_t oldSlots = table.SystemFlags.size();
  // Records are addressed from 1, so records r need r + 1 slots.
  const std::size_t slots = static_cast<std::size_t>(records) + 1;
  auto undo = [&] {
    // Shrinking back to the old size releases only the fresh, empty slots.
    table.SystemFlags.resize(oldSlots);
    table.SysName.resize(oldSlots);
    table.SysLocation.resize(oldSlots);
    table.SysUN.resize(oldSlots);
    table.SysPW.resize(oldSlots);
    table.SysPWdat.resize(oldSlots);
    table.ExData.resize(oldSlots);
    table.SysTags.resize(oldSlots);
  };
  struct Step {
    bool ok;
    const char* message;
  };
  // Each initializer runs its growth, so every vector is grown before any result is checked; undo
  // shrinks back those that grew.
  const Step steps[] = {
      {GrowVector(table.SystemFlags, slots), "Error re-allocating memory for SystemFlags."},
      {GrowVector(table.SysName, slots), "Error re-allocating memory for SysName."},
      {GrowVector(table.SysLocation, slots), "Error re-allocating memory for SysLocation."},
      {GrowVector(table.SysUN, slots), "Error re-allocating memory for SysUN."},
      {GrowVector(table.SysPW, slots), "Error re-allocating memory for SysPW."},
      {GrowVector(table.SysPWdat, slots), "Error re-allocating memory for SysPWdat."},
      {GrowVector(table.ExData, slots), "Error re-allocating memory for ExData."},
  };
  // The tags vector has no message of its own; its failure is reported as the list vector's.
  const bool tagsOk = GrowVector(table.SysTags, slots);
  for (const Step& step : steps) {
    if (!step.ok) {
      ReportMessage(step.message);
      undo();
      return kTableFailed;
    }
  }
  if (!tagsOk) {
    ReportMessage("Error re-allocating memory for ExData.");
    undo();
    return kTableFailed;
  }
  return kTableOk;
}

int EnsureCapacity(SecretTable& table) {
  // Grows only when fewer than kCapacityHeadroom free slots remain, and then by at least
  // kCapacityGrowth, so adds one at a time do not reallocate each time.
  if (table.Capacity() >= table.count + kCapacityHeadroom) return kTableOk;
  const std::int32_t wanted =
      std::max(table.Capacity() + kCapacityGrowth, table.count + kCapacityHeadroom);
  return ReserveTable(table, wanted);
}

std::int32_t AddEmptyRecord(SecretTable& table) {
  // The count is raised first so that EnsureCapacity accounts for the new record; every failure
  // lowers it again.
  table.count += 1;
  if (EnsureCapacity(table) != kTableOk) {
    table.count -= 1;
    return 0;
  }
  const std::int32_t r = table.count;
  ClearSlot(table, r);
  try {
    table.SysTags[r] = std::make_unique<FieldTags>();
  } catch (const std::bad_alloc&) {
    table.count -= 1;
    return 0;
  }
  // 0 signals failure, since no record has index 0.
  return r;
}

int CopyLimited(SecretPtr& slot, std::string_view s, std::size_t limit) {
  // The old value is freed first, so on failure the slot is empty rather than holding the old
  // text.
  slot.reset();
  try {
    // With limit 3, "abcdef" is stored as "abc"; a limit at or above the length keeps the whole
    // string.
    slot = std::make_unique<SecretString>(s.substr(0, std::min(limit, s.size())));
  } catch (const std::bad_alloc&) {
    slot.reset();
    return 1;
  }
  return 0;
}

AuxEntry NewAuxEntry(std::uint8_t flags, const std::tm& now) {
  AuxEntry e;
  e.number = 0;
  e.size = kEntryDefaultSize;
  e.flags = flags;
  e.numberTag = e.sizeTag = e.flagsTag = e.nameTag = e.valueTag = now;
  return e;
}

std::unique_ptr<AuxList> NewAuxList(const std::tm& now) {
  auto list = std::make_unique<AuxList>();
  list->count = 0;
  list->tag = now;
  // A new list holds one shown and one hidden entry while its count stays 0.
  list->entries.reserve(2);
  list->entries.push_back(NewAuxEntry(kEntryFlagsShown, now));
  list->entries.push_back(NewAuxEntry(kEntryFlagsHidden, now));
  return list;
}

int StampRecordDate(SecretTable& table, std::int32_t r) {
  std::string text;
  if (!FormatTag(CurrentUtcTag(), text)) return kTableFailed;
  if (CopyLimited(table.SysPWdat[r], text, kTagTextMax) != 0) return kTableFailed;
  // The formatted date is wiped once it has been copied into the record.
  SecureWipe(text.data(), text.size());
  // The record tag is refreshed from the stored text, so it matches what a later RecordDate parse
  // returns.
  if (table.SysTags[r] != nullptr) table.SysTags[r]->record = RecordDate(table, r);
  return kTableOk;
}

std::tm RecordDate(const SecretTable& table, std::int32_t r) {
  return ParseTag(table.SysPWdat[r] ? table.SysPWdat[r]->c_str() : nullptr);
}

void RebuildDerivedState(SecretTable& table) {
  // Restores the record tags from the stored date text after the table is loaded or changed in
  // bulk.
  for (std::int32_t r = 1; r <= table.count; ++r) {
    if (table.SysTags[r] != nullptr) table.SysTags[r]->record = RecordDate(table, r);
  }
}

std::int32_t FindRecordByName(const SecretTable& table, std::string_view name) {
  for (std::int32_t r = 1; r <= table.count; ++r) {
    // This is an exact, case-sensitive match that includes deleted records; the first match wins,
    // and -1 means none.
    if (table.SysName[r] != nullptr && table.SysName[r]->view() == name) return r;
  }
  return -1;
}

void TruncateTable(SecretTable& table, std::int32_t newCount) {
  // A negative count is clamped to 0, and a count above the current one clears nothing and keeps
  // the count.
  if (newCount < 0) newCount = 0;
  for (std::int32_t r = newCount + 1; r <= table.count; ++r) ClearSlot(table, r);
  if (newCount < table.count) table.count = newCount;
}

void FreeTable(SecretTable& table) {
  // Truncating first frees the strings each slot owns before the vectors themselves are released.
  TruncateTable(table, 0);
  Release(table.SystemFlags);
  Release(table.SysName);
  Release(table.SysLocation);
  Release(table.SysUN);
  Release(table.SysPW);
  Release(table.SysPWdat);
  Release(table.ExData);
  Release(table.SysTags);
  table.count = 0;
}

}  // namespace quorvel
