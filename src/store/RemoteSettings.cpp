/*
 * Keeps the remote-copy settings in step with a hidden record of the secret table. After a load,
 * ParseRemoteSettingsRecord fills a RemoteSettings from the record that FindRemoteSettingsRecord
 * locates. When the settings' update flag is set, UpdateRemoteSettingsRecord either rewrites the
 * found record's location, user and password, stamping the tags of changed fields, or adds a new
 * record under the marker name; it then sorts and merges the table and clears the flag. The remote
 * type lives in the record's flag byte above the low bit. A failed add truncates the table back to
 * its former count.
 */
#include "store/RemoteSettings.h"

#include <cstring>
#include <new>

#include "messages/Messages.h"
#include "store/RecordEditing.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"

namespace quorvel {
namespace {

// Packs a type above the low (archive) bit and sets that bit: type 3 gives 3 * 2 + 1 = 7.
std::uint8_t RemoteFlags(std::int32_t type) { return static_cast<std::uint8_t>(type * 2 + 1); }

// Drops the low bit: flags 7 give type 3. The round trip holds for types 0 to 127, which fit the
// byte.
std::int32_t StoredRemoteType(std::uint8_t flags) { return flags >> 1; }

// Of StampIfChanged's results, only 2 (old absent) and 4 (different) mean the value changed; 1 and
// 3 do not.
bool StampedAsChanged(int stamp) { return stamp == kStampOldAbsent || stamp == kStampDifferent; }

// Every field is copied whether it changed or not, so a failed copy returns with the earlier
// fields already replaced and no sort done.
int UpdateFoundRecord(SecretTable& table, RemoteSettings& remote, std::int32_t r) {
  if (!table.IsLive(r)) {
    ReportMessage("Impossible error in UpdateRemoteSettingsRecord.");
    return kRemoteImpossible;
  }
  FieldTags& tags = *table.SysTags[r];
  struct Field {
    const SecretString& value;
    SecretPtr& slot;
    std::tm& tag;
    const char* message;
    int failure;
  };
  const Field fields[] = {
      {remote.location, table.SysLocation[r], tags.location, "Error updating remote location data.", kRemoteUpdateLocation},
      {remote.user, table.SysUN[r], tags.user, "Error updating remote user account data.", kRemoteUpdateUser},
      {remote.password, table.SysPW[r], tags.password, "Error updating remote password data.", kRemoteUpdatePassword},
  };
  bool changed = false;
  for (const Field& f : fields) {
    // The stamp must come before the copy, because the copy replaces the old value it compares
    // against.
    if (StampedAsChanged(StampIfChanged(&f.value, f.slot.get(), f.tag))) changed = true;
    if (CopyLimited(f.slot, f.value.view(), f.value.size()) != 0) {
      ReportMessage(f.message);
      return f.failure;
    }
  }
  // A changed type alone also counts as a change and renews the date.
  if (StoredRemoteType(table.SystemFlags[r]) != remote.type) changed = true;
  table.SystemFlags[r] = RemoteFlags(remote.type);
  // Flag 1 keeps the old date even when fields changed; any other non-zero flag renews the date
  // only when something changed.
  if (changed && remote.update != kRemoteUpdateKeepDate) {
    if (StampRecordDate(table, r) != kTableOk) {
      ReportMessage("Error updating remote data change date tag.");
      return kRemoteUpdateDate;
    }
  }
  SortAndMergeTable(table);
  // With the flag cleared, a later update without new edits returns at once.
  remote.update = kRemoteUpdateNone;
  return kRemoteRecordOk;
}

int AddRecord(SecretTable& table, RemoteSettings& remote) {
  // The count before the add, so that every failure below can truncate away the half-built record.
  const std::int32_t before = table.count;
  const std::int32_t r = AddEmptyRecord(table);
  if (r == 0) return kRemoteAddNoRoom;
  struct Field {
    std::string_view value;
    SecretPtr& slot;
    const char* message;
    int failure;
  };
  const Field fields[] = {
      {kRemoteSettingsMarker, table.SysName[r], "Error updating special system name data.", kRemoteAddName},
      {remote.location.view(), table.SysLocation[r], "Error updating remote location data.", kRemoteAddLocation},
      {remote.user.view(), table.SysUN[r], "Error updating remote user account data.", kRemoteAddUser},
      {remote.password.view(), table.SysPW[r], "Error updating remote password data.", kRemoteAddPassword},
  };
  for (const Field& f : fields) {
    // The limit is the value's own length, so nothing is cut.
    if (CopyLimited(f.slot, f.value, f.value.size()) != 0) {
      ReportMessage(f.message);
      TruncateTable(table, before);
      return f.failure;
    }
  }
  table.SystemFlags[r] = RemoteFlags(remote.type);
  if (StampRecordDate(table, r) != kTableOk) {
    ReportMessage("Error updating remote data change date tag.");
    TruncateTable(table, before);
    return kRemoteAddDate;
  }
  // NewAuxList signals a lack of memory by throwing; catching it here drops the record instead of
  // leaving it without an auxiliary list. No message is reported for this case.
  try {
    table.ExData[r] = NewAuxList(CurrentUtcTag());
  } catch (const std::bad_alloc&) {
    TruncateTable(table, before);
    return kRemoteAddNoRoom;
  }
  FieldTags& tags = *table.SysTags[r];
  // The record date just written is parsed back and given to every field tag, so all of them match
  // the record's creation.
  tags.record = RecordDate(table, r);
  tags.name = tags.location = tags.user = tags.password = tags.record;
  tags.live = 1;
  SortAndMergeTable(table);
  remote.update = kRemoteUpdateNone;
  return kRemoteRecordOk;
}

}  // namespace

std::int32_t FindRemoteSettingsRecord(const SecretTable& table) {
  // Records are scanned from 1 to count and the first match wins.
  for (std::int32_t r = 1; r <= table.count; ++r) {
    // A deleted marker record carries no settings; a new one is added beside it instead.
    if ((table.SystemFlags[r] & kArchiveFlag) == 0 || !table.IsLive(r) || table.SysName[r] == nullptr) continue;
    const std::string_view name = table.SysName[r]->view();
    // This is a prefix match: any name that begins with the marker's 36 characters is taken.
    if (name.size() >= kRemoteSettingsMarkerLength &&
        name.substr(0, kRemoteSettingsMarkerLength) == kRemoteSettingsMarker) {
      return r;
    }
  }
  // Here -1, not 0, means none; callers test r > 0 and r < 0.
  return -1;
}

int UpdateRemoteSettingsRecord(SecretTable& table, RemoteSettings& remote) {
  // With no pending edit, the table is not touched and not sorted.
  if (remote.update == kRemoteUpdateNone) return kRemoteRecordOk;
  const std::int32_t r = FindRemoteSettingsRecord(table);
  if (r > 0) return UpdateFoundRecord(table, remote, r);
  // With no record and type none there is nothing to store, so no empty marker record is made.
  if (remote.type == kRemoteNone) return kRemoteRecordOk;
  return AddRecord(table, remote);
}

int ParseRemoteSettingsRecord(const SecretTable& table, RemoteSettings& remote) {
  // Clearing first means that when no record is found, the result is the reset settings with type
  // none.
  FreeRemoteSettings(remote);
  const std::int32_t r = FindRemoteSettingsRecord(table);
  if (r < 0) return kRemoteRecordOk;
  // An absent field reads as empty text.
  auto text = [](const SecretPtr& p) { return p ? p->view() : std::string_view(); };
  remote.location.assign(text(table.SysLocation[r]));
  remote.user.assign(text(table.SysUN[r]));
  remote.password.assign(text(table.SysPW[r]));
  remote.type = StoredRemoteType(table.SystemFlags[r]);
  return kRemoteRecordOk;
}

// Also clears the parsed share fields, so a later share fetch has to parse the location again.
void FreeRemoteSettings(RemoteSettings& remote) {
  remote.location.clear();
  remote.user.clear();
  remote.password.clear();
  remote.parsedHost.clear();
  remote.parsedPort.clear();
  remote.parsedPath.clear();
  remote.parsed = 0;
  remote.type = kRemoteNone;
  remote.update = kRemoteUpdateNone;
}

}  // namespace quorvel
