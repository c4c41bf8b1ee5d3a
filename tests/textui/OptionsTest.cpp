// The options menu, global options, remote settings and database options.
#include <signal.h>

#include "sync/cloudatcost/CloudAtCostBackend.h"
#include "textui/TextUiCommon.h"
#include "textui/TextUiFixture.h"

namespace quorvel::test {
namespace {

using OptionsTest = TextUiTest;

// With no remote type, item 6 reads as not available and choosing it gives the message; 7 leaves.
TEST_F(OptionsTest, SyncWithoutRemoteTypeIsNotAvailable) {
  EXPECT_EQ(Run("6\n7\n", {}, OptionsMenuTX), kResultOk);
  EXPECT_TRUE(Saw(" Option not available\n Try again..."));
  EXPECT_NE(Out().find("  6) <option not available>\n"), std::string::npos);
}

// Once a remote type is set, item 6 gets its real caption and calls the sync hook once.
TEST_F(OptionsTest, SyncWithRemoteTypeCallsTheHook) {
  remote.type = kRemoteSftp;
  int syncs = 0;
  ctx->hooks.sync = [&syncs] {
    ++syncs;
    return 1;
  };
  EXPECT_EQ(Run("6\n7\n", {}, OptionsMenuTX), kResultOk);
  EXPECT_EQ(syncs, 1);
  EXPECT_NE(Out().find("  6) Synchronize your present Secret Database file with your Remote Backup\n"),
            std::string::npos);
}

// SIGINT raised inside the sync marks JobKilled instead of ending the process. Afterwards the flag
// is cleared and SIGINT's handler is back to the default.
TEST_F(OptionsTest, CtrlCDuringTheSyncStopsTheSyncNotTheProgram) {
  remote.type = kRemoteShare;
  SyncState state;
  ctx->syncState = &state;
  bool stopSeen = false;
  ctx->hooks.sync = [&] {
    raise(SIGINT);
    stopSeen = state.JobKilled;
    return 1;
  };
  EXPECT_EQ(Run("6\n7\n", {}, OptionsMenuTX), kResultOk);
  EXPECT_TRUE(stopSeen);
  EXPECT_FALSE(state.JobKilled);
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// Answers 4 and 5 call the merge and write hooks once each.
TEST_F(OptionsTest, MergeAndWriteGoThroughTheirHooks) {
  int merges = 0, writes = 0;
  ctx->hooks.merge = [&merges] { return ++merges, 1; };
  ctx->hooks.writeFile = [&writes] { return ++writes, 1; };
  EXPECT_EQ(Run("4\n5\n7\n", {}, OptionsMenuTX), kResultOk);
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(writes, 1);
}

// The bare line answers the press-return prompt. The file time and the count of 2 come from the
// fixture, and Help Pages reads none until helpPage is set.
TEST_F(OptionsTest, AboutScreen) {
  Put(table, {.name = "alpha"});
  Put(table, {.name = "beta"});
  dbOptions.lastFormatNumber = 19;
  EXPECT_EQ(Run("1\n\n7\n", {}, OptionsMenuTX), kResultOk);
  const std::string out = Out();
  EXPECT_NE(out.find("   About the My Vaultrix program:\n   My Vaultrix Version 1.2.3\n   Copyright (C) 2026 Tessaly\n"),
            std::string::npos);
  EXPECT_NE(out.find("        2                  03-04-2026  10:11:12\n"), std::string::npos);
  EXPECT_NE(out.find("   My Vaultrix Data Folder Location:\n   /home/u/.local/share/passwdData\n"), std::string::npos);
  EXPECT_NE(out.find("   Remote Sync Location:\n   none\n"), std::string::npos);
  EXPECT_NE(out.find("   File Format Version:\n   19\n"), std::string::npos);
  EXPECT_NE(out.find("   Help Pages:\n   none\n"), std::string::npos);
  EXPECT_NE(out.find("[PRESSRET]"), std::string::npos);

  ctx->helpPage = "/usr/share/quorvel/help/index.html";
  EXPECT_EQ(Run("1\n\n7\n", {}, OptionsMenuTX), kResultOk);
  EXPECT_NE(Out().find("   Help Pages:\n   /usr/share/quorvel/help/index.html\n"), std::string::npos);
}

// The first screen shows 20 and 0 before answers 1 and 2 set 35 and 60; answer 4 writes the
// settings once.
TEST_F(OptionsTest, GlobalOptionsChangeAndWriteSettings) {
  EXPECT_EQ(Run("2\n1\n35\n2\n60\n4\n7\n", {}, OptionsMenuTX), kResultOk);
  EXPECT_EQ(settings.local.NumberOfFilesToKeep, 35);
  EXPECT_EQ(settings.local.MinAgeDifference, 60);
  EXPECT_EQ(settingsWrites, 1);
  EXPECT_NE(Out().find("   Number of Backups to Keep = 20\n   Minimum Backup Age Difference = 0\n"
                       "   Remote Backup type = none\n"),
            std::string::npos);
  EXPECT_NE(Out().find("   Number of Backups to Keep = 35\n"), std::string::npos);
}

// Choosing Cloud at Cost also fills in the members page as the location. Saving with 5 stores a
// hidden record flagged type * 2 + 1 and returns kResultChanged.
TEST_F(OptionsTest, RemoteSettingsCloudAtCostStoresRecordAndSaves) {
  EXPECT_EQ(Run("1\n2\n3\nme\n4\nsecret\n5\n", {}, RemoteSettingsTX), kResultChanged);
  EXPECT_EQ(remote.type, kRemoteCloudAtCost);
  EXPECT_EQ(remote.location, kCloudAtCostMembersPage);
  EXPECT_EQ(remote.user, "me");
  const std::int32_t r = FindRemoteSettingsRecord(table);
  ASSERT_GT(r, 0);
  EXPECT_EQ(Text(table.SysPW[r]), "secret");
  EXPECT_EQ(table.SystemFlags[r], kRemoteCloudAtCost * 2 + 1);
  EXPECT_EQ(saves, 1);
  EXPECT_NE(Out().find("   1)  Remote Type = \"Cloud at Cost\"\n   2)  Location    = \"" +
                       std::string(kCloudAtCostMembersPage) + "\"\n"),
            std::string::npos);
  // The hidden record never shows in the lists.
  EXPECT_EQ(ShownSecretCount(table), 0);
}

// Leaving with 0 drops every edit, including the type; no record is made and nothing is saved.
TEST_F(OptionsTest, RemoteSettingsLeaveWithoutSaving) {
  EXPECT_EQ(Run("1\n4\n2\nhost\n0\n", {}, RemoteSettingsTX), kResultOk);
  EXPECT_EQ(remote.type, kRemoteNone);
  EXPECT_TRUE(remote.location.empty());
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(saves, 0);
}

// The 255-character user name is refused and asked again. Setting type 1 (none) also empties the
// location.
TEST_F(OptionsTest, RemoteSettingsNoneClearsTheLocationAndTooLongIsAskedAgain) {
  remote.type = kRemoteShare;
  remote.location = "/mnt/vault";
  const std::string tooLong(255, 'u');
  EXPECT_EQ(Run("3\nme\n3\n" + tooLong + "\nyou\n1\n1\n5\n", {}, RemoteSettingsTX), kResultChanged);
  EXPECT_TRUE(Saw("The Account or User Name that you entered is too long.\nIt must be less than 254 characters."));
  EXPECT_EQ(remote.user, "you");
  EXPECT_EQ(remote.type, kRemoteNone);
  EXPECT_EQ(remote.location, "");
}

// An index with no name, such as 9, gets the undefined text.
TEST_F(OptionsTest, RemoteTypeNames) {
  EXPECT_STREQ(RemoteSettingsText(kRemoteNone), "none");
  EXPECT_STREQ(RemoteSettingsText(kRemoteFtp), "Yahoo Small Biz (FTPS)");
  EXPECT_STREQ(RemoteSettingsText(kRemoteSftp), "Secure FTP (SFTP)");
  EXPECT_STREQ(RemoteSettingsText(kRemoteShare), "Windows Network Share");
  EXPECT_STREQ(RemoteSettingsText(9), "Remote Backup undefined");
}

// Items 1 to 4 set 12 cycles, the automatic cycles flag, a vector size of 500 and automatic
// reserve off. Leaving with 5 saves once.
TEST_F(OptionsTest, DatabaseOptionsChangeAndSave) {
  ctx->hooks.suggestedHashCycles = [] { return 17; };
  dbOptions.autoReserve = true;
  EXPECT_EQ(Run("3\n1\n12\n2\n1\n3\n500\n4\n0\n5\n7\n", {}, OptionsMenuTX), kResultOk);
  EXPECT_EQ(dbOptions.hashCycles, 12);
  EXPECT_TRUE(dbOptions.autoHashCycles);
  EXPECT_EQ(dbOptions.vectorSize, 500);
  EXPECT_FALSE(dbOptions.autoReserve);
  EXPECT_EQ(saves, 1);
  EXPECT_NE(Out().find("   The suggested number of cycles for the hash algorithm = 17\n"), std::string::npos);
  EXPECT_NE(Out().find("   The reserved memory \"Automatic\" option flag is \"Not Set\"\n"), std::string::npos);
  // 32 is beyond the prompt's range of 1 to 31.
  Run("1\n32\n31\n5\n", {}, DatabaseOptionsTX);
  EXPECT_TRUE(Saw("Only integers from 1 to 31 are allowed here."));
  EXPECT_EQ(dbOptions.hashCycles, 31);
}

// Item 4 of the edit menu opens the options menu; 7 returns to it and 5 leaves.
TEST_F(OptionsTest, EditMenuReachesOptionsAndBack) {
  EXPECT_EQ(Run("4\n6\n7\n5\n", {}, EditMenuTX), kResultOk);
  EXPECT_TRUE(Saw(" Option not available"));
}

}  // namespace
}  // namespace quorvel::test
