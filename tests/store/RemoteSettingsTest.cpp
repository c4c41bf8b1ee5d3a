/*
 * Checks how remote settings are kept in a SecretTable as a hidden record named
 * kRemoteSettingsMarker. UpdateRemoteSettingsRecord adds or rewrites that record,
 * FindRemoteSettingsRecord locates it and ParseRemoteSettingsRecord reads it back. Each test
 * builds a fresh table through the fixture's Put, so records sit at indexes 1 and up. A successful
 * update resets the settings' update field to kRemoteUpdateNone, while the failing case leaves it
 * as given. MessageRecorder catches reported messages, so tests can require that none, or one
 * exact text, appeared.
 */
#include <gtest/gtest.h>

#include <string>

#include "StoreFixture.h"
#include "store/RemoteSettings.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

using test::Put;
using test::Text;

// Month-first tag text far before any test run, so a renewed date always differs from it and a
// freshly stamped tag is newer than it.
constexpr const char* kLongAgo = "01-01-2001  00:00:00";

// Only type and update vary between tests; the three strings default to one fixed remote so that
// changing just one of them models a single edit.
RemoteSettings Remote(std::int32_t type, std::uint8_t update, const char* location = "sftp.example.org",
                      const char* user = "alice", const char* password = "remote-pw") {
  RemoteSettings remote;
  remote.type = type;
  remote.update = update;
  remote.location.assign(location);
  remote.user.assign(user);
  remote.password.assign(password);
  return remote;
}

TEST(RemoteSettingsRecord, MarkerIsThirtySixCharacters) {
  // The declared length must match the real marker text.
  EXPECT_EQ(std::string(kRemoteSettingsMarker).size(), kRemoteSettingsMarkerLength);
}

TEST(RemoteSettingsRecord, NothingToDoLeavesTheTableAlone) {
  SecretTable t;
  Put(t, {.name = "a"});
  // update set to kRemoteUpdateNone means there is nothing to write, even with a real type.
  RemoteSettings idle = Remote(kRemoteSftp, kRemoteUpdateNone);
  EXPECT_EQ(UpdateRemoteSettingsRecord(t, idle), kRemoteRecordOk);
  EXPECT_EQ(t.count, 1);
  // kRemoteNone also writes nothing, even though update asks for a write.
  RemoteSettings none = Remote(kRemoteNone, 2);
  EXPECT_EQ(UpdateRemoteSettingsRecord(t, none), kRemoteRecordOk);
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(FindRemoteSettingsRecord(t), -1);
}

TEST(RemoteSettingsRecord, AddsTheHiddenRecordAndReadsItBack) {
  test::MessageRecorder recorder;
  SecretTable t;
  Put(t, {.name = "zz"});
  RemoteSettings remote = Remote(kRemoteSftp, 2);
  ASSERT_EQ(UpdateRemoteSettingsRecord(t, remote), kRemoteRecordOk);
  // The add resets the request so the same settings are not written twice.
  EXPECT_EQ(remote.update, kRemoteUpdateNone);
  ASSERT_EQ(t.count, 2);
  const std::int32_t r = FindRemoteSettingsRecord(t);
  ASSERT_GT(r, 0);
  EXPECT_EQ(Text(t.SysName[r]), kRemoteSettingsMarker);
  // Flags hold type * 2 + 1, with the low bit as the archive bit; the literal 3 is the value
  // kRemoteSftp must have, which gives 7.
  EXPECT_EQ(t.SystemFlags[r], 3 * 2 + 1);
  EXPECT_EQ(Text(t.SysLocation[r]), "sftp.example.org");
  EXPECT_EQ(Text(t.SysUN[r]), "alice");
  EXPECT_EQ(Text(t.SysPW[r]), "remote-pw");
  EXPECT_TRUE(t.IsLive(r));
  ASSERT_NE(t.ExData[r], nullptr);
  // The new password tag is stamped with the same time as the record date.
  EXPECT_EQ(TagSeconds(t.SysTags[r]->password), TagSeconds(RecordDate(t, r)));

  RemoteSettings loaded;
  // Preset to a nonzero request to show that parsing clears it.
  loaded.update = 2;
  EXPECT_EQ(ParseRemoteSettingsRecord(t, loaded), kRemoteRecordOk);
  EXPECT_EQ(loaded.type, kRemoteSftp);
  EXPECT_EQ(loaded.location.view(), "sftp.example.org");
  EXPECT_EQ(loaded.password.view(), "remote-pw");
  EXPECT_EQ(loaded.update, kRemoteUpdateNone);
  EXPECT_TRUE(recorder.messages().empty());
}

// The hidden record as an older database holds it.
std::int32_t PutMarker(SecretTable& t, std::int32_t type) {
  // Every tag defaults to the date, so the whole record is stamped kLongAgo.
  return Put(t, {.name = kRemoteSettingsMarker, .date = kLongAgo, .location = "sftp.example.org",
                 .user = "alice", .password = "remote-pw", .flags = static_cast<std::uint8_t>(type * 2 + 1)});
}

TEST(RemoteSettingsRecord, UpdateRenewsTheDateOnlyWhenSomethingChangedAndTheFlagAllows) {
  struct Case {
    const char* what;
    RemoteSettings remote;
    bool dateRenewed;
    bool passwordTagStamped;
  };
  // Flag 2 renews the record date when anything changed, and flag 1 never renews it. The password
  // tag is stamped whenever the password text changed, under either flag.
  Case cases[] = {
      {"same values, flag 2", Remote(kRemoteSftp, 2), false, false},
      {"new password, flag 2", Remote(kRemoteSftp, 2, "sftp.example.org", "alice", "changed"), true, true},
      {"new password, flag 1", Remote(kRemoteSftp, 1, "sftp.example.org", "alice", "changed"), false, true},
      {"new type only, flag 2", Remote(kRemoteFtp, 2), true, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    SecretTable t;
    Put(t, {.name = "other"});
    PutMarker(t, kRemoteSftp);
    ASSERT_EQ(UpdateRemoteSettingsRecord(t, c.remote), kRemoteRecordOk);
    EXPECT_EQ(c.remote.update, kRemoteUpdateNone);
    // The existing marker is rewritten in place rather than added a second time.
    ASSERT_EQ(t.count, 2);
    const std::int32_t r = FindRemoteSettingsRecord(t);
    ASSERT_GT(r, 0);
    EXPECT_EQ(t.SystemFlags[r], c.remote.type * 2 + 1);
    EXPECT_EQ(Text(t.SysPW[r]), c.remote.password.view());
    // Tells whether the record date was renewed or kept.
    EXPECT_EQ(Text(t.SysPWdat[r]) != kLongAgo, c.dateRenewed);
    EXPECT_EQ(TagIsNewer(t.SysTags[r]->password, ParseTag(kLongAgo)), c.passwordTagStamped);
    // The location text never changes in these cases, so its tag stays old.
    EXPECT_FALSE(TagIsNewer(t.SysTags[r]->location, ParseTag(kLongAgo)));
  }
}

TEST(RemoteSettingsRecord, AnArchivedMarkerIsRequiredAndADeletedOneIsReplaced) {
  SecretTable t;
  // A secret that merely carries the marker's name without the archive bit is not the record.
  Put(t, {.name = kRemoteSettingsMarker, .flags = 0});
  EXPECT_EQ(FindRemoteSettingsRecord(t), -1);

  SecretTable d;
  // Flags 7 mark an archived sftp marker, but the record is deleted, so it is not found.
  Put(d, {.name = kRemoteSettingsMarker, .live = false, .date = kLongAgo, .flags = 7});
  EXPECT_EQ(FindRemoteSettingsRecord(d), -1);
  RemoteSettings remote = Remote(kRemoteShare, 2);
  ASSERT_EQ(UpdateRemoteSettingsRecord(d, remote), kRemoteRecordOk);
  ASSERT_EQ(d.count, 1);  // the new record wins the merge over the old tombstone
  EXPECT_EQ(FindRemoteSettingsRecord(d), 1);
  // 9 = 4 * 2 + 1, so kRemoteShare must be 4.
  EXPECT_EQ(d.SystemFlags[1], 9);
}

TEST(RemoteSettingsRecord, NoRoomForTheRecordIsCodeOne) {
  test::MessageRecorder recorder;
  SecretTable t;
  // A growth limit of 100 fits 80 records. Adding an 81st needs room for 81 plus 20 headroom,
  // which is 101, so the add is refused.
  t.maxCapacity = 100;
  for (int i = 0; i < 80; ++i) Put(t, {.name = "n" + std::to_string(i)});
  RemoteSettings remote = Remote(kRemoteSftp, 2);
  EXPECT_EQ(UpdateRemoteSettingsRecord(t, remote), kRemoteAddNoRoom);
  EXPECT_EQ(t.count, 80);
  // The request survives the failure so a later update can retry it.
  EXPECT_EQ(remote.update, 2);
  EXPECT_TRUE(recorder.Saw("Error re-allocating memory for SystemFlags."));
}

TEST(RemoteSettingsRecord, FreeWipesEveryString) {
  RemoteSettings remote = Remote(kRemoteSftp, 2);
  // The parsed fields are set too, to show that Free resets them as well as the given strings.
  remote.parsedHost.assign("host");
  remote.parsed = 1;
  FreeRemoteSettings(remote);
  EXPECT_TRUE(remote.location.empty());
  EXPECT_TRUE(remote.user.empty());
  EXPECT_TRUE(remote.password.empty());
  EXPECT_TRUE(remote.parsedHost.empty());
  EXPECT_EQ(remote.type, kRemoteNone);
  EXPECT_EQ(remote.parsed, 0);
}

}  // namespace
}  // namespace quorvel
