/*
 * Tests the backups made at the end of a run. BackupAgeMinutes and NextBackupName are checked
 * alone; RotateBackups and EndOfRunBackups then run against the fixture's data folder, scratch
 * file and settings file. A rotation with changes pending moves the scratch file to the next
 * numbered PASSWD copy, lists it with its date, deletes the oldest copies past NumberOfFilesToKeep
 * and rewrites the settings file; within MinAgeDifference it replaces the newest copy instead.
 * Each failure must show a message through AnswerSink and keep the scratch file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "settings/BackupRotation.h"
#include "settings/SaveFixture.h"

namespace quorvel::test {
namespace {

// Dates are month-day-year, two spaces, then hours, minutes and seconds.
constexpr const char* kNow = "03-05-2024  14:07:09";

// Age in minutes with every month counted as 28 days and every year as 365; seconds are ignored,
// so 14:07:09 to 14:07:59 is 0. Example: 12-31-2023 23:59 to 01-01-2024 00:00 is 365 - 11*28 - 30
// = 27 days, 38880 minutes, less 23*60 + 59 = 1439, giving 37441. An empty newest date counts from
// zero.
TEST(BackupAge, MonthsOf28DaysYearsOf365) {
  struct Case {
    const char* newest;
    const char* now;
    std::int64_t minutes;
  } cases[] = {
      {"03-05-2024  14:07:09", "03-05-2024  14:07:59", 0},
      {"03-05-2024  14:07:09", "03-05-2024  15:07:00", 60},
      {"03-05-2024  14:00:00", "03-06-2024  14:00:00", 1440},
      {"03-05-2024  14:00:00", "04-05-2024  14:00:00", 28 * 1440},
      {"01-31-2024  00:00:00", "02-01-2024  00:00:00", -2 * 1440},  // a 31st counts past a 28-day month
      {"03-05-2023  14:00:00", "03-05-2024  14:00:00", 365 * 1440},
      {"12-31-2023  23:59:00", "01-01-2024  00:00:00", 37441},
      // Leading zeros are decimal: August and September, the 8th and 9th, 08 and 09 o'clock.
      {"08-09-2024  08:09:00", "08-09-2024  09:09:00", 60},
      {"09-08-2024  09:08:00", "09-09-2024  09:08:00", 1440},
      {"3-5-2024  4:07:00", "3-5-2024  5:07:00", 60},
      {"", "03-05-2024  14:07:09", (((3 * 28 + 5) * 24 + 14) * 60 + 7) + 2024LL * 365 * 1440},
  };
  for (const auto& c : cases) EXPECT_EQ(BackupAgeMinutes(c.newest, c.now), c.minutes) << c.newest << " -> " << c.now;
}

// Digits after the last underscore of the file name become their value plus one, so 007 gives 8;
// anything else, a missing underscore, or a number too large gets "_1" appended, and an empty
// number gives 1. The underscore in the folder "/my_data" is not used.
TEST(BackupName, CountsUpAfterTheLastUnderscore) {
  struct Case {
    const char* name;
    const char* next;
  } cases[] = {
      {"/d/PASSWD_0", "/d/PASSWD_1"},
      {"/d/PASSWD_9", "/d/PASSWD_10"},
      {"/d/PASSWD_007", "/d/PASSWD_8"},
      {"/d/PASSWD_old", "/d/PASSWD_old_1"},
      {"/d/PASSWD_1a", "/d/PASSWD_1a_1"},
      {"/d/PASSWD", "/d/PASSWD_1"},
      {"/my_data/PASSWD", "/my_data/PASSWD_1"},
      {"/d/PASSWD_", "/d/PASSWD_1"},
      {"/d/PASSWD_99999999999999999999999", "/d/PASSWD_99999999999999999999999_1"},
  };
  for (const auto& c : cases) EXPECT_EQ(NextBackupName(c.name), c.next) << c.name;
}

class RotationTest : public SaveTest {
 protected:
  // Lists copies PASSWD_0 .. PASSWD_<n-1> (files made too) dated well before kNow.
  void ListCopies(int n) {
    // Copies dated 01-01-2024 are far older than kNow, so a minimum age never applies to them.
    for (int i = 0; i < n; ++i) {
      std::string name = Data("PASSWD_" + std::to_string(i));
      WriteFileBytes(name, "copy " + std::to_string(i));
      settings.local.Append(name, "01-01-2024  10:00:00");
    }
  }
  // Changes pending is what makes RotateBackups make a new copy rather than only delete the
  // scratch file.
  void Scratch(const std::string& contents) {
    WriteFileBytes(paths.scratchPath, contents);
    ctx.changesPending = true;
  }
  // Reads the settings file back from disk, so checks see what was written rather than the list in
  // memory.
  SettingsState ReadBack() {
    SettingsState back;
    EXPECT_EQ(ReadSettings(paths.settingsPath, kSettingsKindLocal, back), kSettingsOk);
    return back;
  }
};

TEST_F(RotationTest, FirstRotationMakesPasswd0AndWritesTheList) {
  AnswerSink sink;
  Scratch("run one");
  RotateBackups(ctx, kNow);
  EXPECT_TRUE(sink.messages.empty()) << sink.Transcript();
  // The scratch file is moved into PASSWD_0, not copied, and changesPending is cleared.
  EXPECT_FALSE(Exists(paths.scratchPath));
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_0")), "run one");
  EXPECT_FALSE(ctx.changesPending);
  SettingsState back = ReadBack();
  ASSERT_EQ(back.local.Count(), 1);
  EXPECT_EQ(back.local.BackupFileName[0], Data("PASSWD_0"));
  EXPECT_EQ(back.local.BackupFileDate[0], kNow);
}

TEST_F(RotationTest, LaterRotationsCountUp) {
  AnswerSink sink;
  // The next name follows the newest listed one, PASSWD_2 giving PASSWD_3, and older copies stay
  // as they are.
  ListCopies(3);
  Scratch("run four");
  RotateBackups(ctx, kNow);
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_3")), "run four");
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_2")), "copy 2");
  Scratch("run five");
  RotateBackups(ctx, "03-05-2024  15:00:00");
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_4")), "run five");
  SettingsState back = ReadBack();
  ASSERT_EQ(back.local.Count(), 5);
  EXPECT_EQ(back.local.BackupFileName.back(), Data("PASSWD_4"));
  EXPECT_EQ(back.local.BackupFileDate.back(), "03-05-2024  15:00:00");
  EXPECT_TRUE(sink.messages.empty()) << sink.Transcript();
}

TEST_F(RotationTest, NonDigitsAfterTheUnderscoreGetUnderscoreOneNext) {
  AnswerSink sink;
  // "old" after the underscore is not a number, so the new copy is named PASSWD_old_1.
  WriteFileBytes(Data("PASSWD_old"), "old");
  settings.local.Append(Data("PASSWD_old"), "01-01-2024  10:00:00");
  Scratch("new");
  RotateBackups(ctx, kNow);
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_old_1")), "new");
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_old")), "old");
}

// A file the list does not hold is never written over: the new copy takes the next free number.
TEST_F(RotationTest, NewCopyNeverReplacesAFileTheListDoesNotHold) {
  AnswerSink sink;
  // An unlisted PASSWD_0 on disk pushes the first copy to PASSWD_1.
  WriteFileBytes(Data("PASSWD_0"), "unlisted 0");
  Scratch("first");
  RotateBackups(ctx, kNow);
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_0")), "unlisted 0");
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_1")), "first");

  // With PASSWD_2 and PASSWD_3 taken, the name after PASSWD_1 moves on to PASSWD_4, and only
  // listed names end up in the list.
  WriteFileBytes(Data("PASSWD_2"), "unlisted 2");
  WriteFileBytes(Data("PASSWD_3"), "unlisted 3");
  Scratch("second");
  RotateBackups(ctx, kNow);
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_2")), "unlisted 2");
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_3")), "unlisted 3");
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_4")), "second");
  EXPECT_EQ(ReadBack().local.BackupFileName, (std::vector<std::string>{Data("PASSWD_1"), Data("PASSWD_4")}));
  EXPECT_TRUE(sink.messages.empty()) << sink.Transcript();
}

// Entries pointing outside the data folder (planted, or left from the folder this one was copied
// from) are taken by their names inside it: nothing outside is deleted or written.
TEST_F(RotationTest, ListedPathsOutsideTheDataFolderAreNeverTouched) {
  // Both entries are taken as files of the same name in the data folder. With the new copy there
  // are three entries for a keep count of 2, so the oldest is dropped without touching the outside
  // victim; the newest is PASSWD_4 there, so the new copy is PASSWD_5.
  AnswerSink sink;
  TempDir outside;
  const std::string victim = outside.str() + "/victim";
  const std::string foreign = outside.str() + "/passwdData/PASSWD_4";
  WriteFileBytes(victim, "not ours");
  std::filesystem::create_directories(outside.str() + "/passwdData");
  WriteFileBytes(foreign, "the other folder's copy");
  settings.local.Append(victim, "01-01-2024  10:00:00");
  settings.local.Append(foreign, "01-02-2024  10:00:00");
  settings.local.NumberOfFilesToKeep = 2;
  Scratch("this run");
  RotateBackups(ctx, kNow);
  EXPECT_EQ(ReadFileBytes(victim), "not ours");
  EXPECT_EQ(ReadFileBytes(foreign), "the other folder's copy");
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_5")), "this run");
  EXPECT_EQ(ReadBack().local.BackupFileName, (std::vector<std::string>{Data("PASSWD_4"), Data("PASSWD_5")}));
}

TEST_F(RotationTest, FullListDeletesTheOldestCopy) {
  AnswerSink sink;
  // Twenty listed copies fill the list here, so one new copy deletes PASSWD_0 and drops it from
  // the front.
  ListCopies(20);
  Scratch("twenty-first");
  RotateBackups(ctx, kNow);
  EXPECT_FALSE(Exists(Data("PASSWD_0")));
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_20")), "twenty-first");
  EXPECT_TRUE(Exists(Data("PASSWD_1")));
  SettingsState back = ReadBack();
  ASSERT_EQ(back.local.Count(), 20);
  EXPECT_EQ(back.local.BackupFileName.front(), Data("PASSWD_1"));
  EXPECT_EQ(back.local.BackupFileName.back(), Data("PASSWD_20"));
}

TEST_F(RotationTest, SmallerNumberToKeepTrimsTheListToIt) {
  AnswerSink sink;
  ListCopies(5);
  // The trim goes all the way to the keep count: 5 copies plus the new one is 6, cut to 3 by
  // deleting PASSWD_0 to PASSWD_2.
  settings.local.NumberOfFilesToKeep = 3;
  Scratch("new");
  RotateBackups(ctx, kNow);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Exists(Data("PASSWD_" + std::to_string(i)))) << i;
  EXPECT_EQ(ReadBack().local.Count(), 3);
}

TEST_F(RotationTest, MissingOldestCopyIsDroppedQuietly) {
  AnswerSink sink;
  ListCopies(20);
  // The oldest file is already gone; deleting it is no error and shows nothing.
  std::filesystem::remove(Data("PASSWD_0"));
  Scratch("new");
  RotateBackups(ctx, kNow);
  EXPECT_TRUE(sink.messages.empty()) << sink.Transcript();
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_20")), "new");
  EXPECT_EQ(ReadBack().local.Count(), 20);
}

// With MinAgeDifference 60, the newest copy dated 13:30:00 is 37 minutes old at kNow, so PASSWD_1
// is written over, and neither the list nor the settings file changes. At 14:31:00 it is 61
// minutes old, so PASSWD_2 is made.
TEST_F(RotationTest, MinimumAgeReplacesTheNewestCopyWithinTheHour) {
  AnswerSink sink;
  ListCopies(2);
  settings.local.MinAgeDifference = 60;
  settings.local.BackupFileDate.back() = "03-05-2024  13:30:00";  // 37 minutes before kNow
  ASSERT_EQ(WriteLocalSettings(paths.settingsPath, settings), kSettingsWriteOk);
  const std::string before = ReadFileBytes(paths.settingsPath);
  Scratch("second change");
  RotateBackups(ctx, kNow);
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_1")), "second change");
  EXPECT_FALSE(Exists(Data("PASSWD_2")));
  EXPECT_FALSE(Exists(paths.scratchPath));
  EXPECT_EQ(settings.local.Count(), 2);
  EXPECT_EQ(ReadFileBytes(paths.settingsPath), before);
  EXPECT_FALSE(ctx.changesPending);

  // Past the hour a new copy is made.
  Scratch("third change");
  RotateBackups(ctx, "03-05-2024  14:31:00");
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_2")), "third change");
  EXPECT_EQ(ReadBack().local.Count(), 3);
}

// Without pending changes the scratch file is only deleted: no copy is made and the settings file
// is not rewritten. A second call, with no scratch file left, still does nothing and shows
// nothing.
TEST_F(RotationTest, RunWithoutChangesDeletesTheScratchCopyOnly) {
  AnswerSink sink;
  ListCopies(2);
  ASSERT_EQ(WriteLocalSettings(paths.settingsPath, settings), kSettingsWriteOk);
  const std::string before = ReadFileBytes(paths.settingsPath);
  WriteFileBytes(paths.scratchPath, "copy 1");
  RotateBackups(ctx, kNow);
  EXPECT_FALSE(Exists(paths.scratchPath));
  EXPECT_FALSE(Exists(Data("PASSWD_2")));
  EXPECT_EQ(settings.local.Count(), 2);
  EXPECT_EQ(ReadFileBytes(paths.settingsPath), before);
  // Nothing listed either: still nothing to do.
  RotateBackups(ctx, kNow);
  EXPECT_TRUE(sink.messages.empty()) << sink.Transcript();
}

TEST_F(RotationTest, UnchangedRunNeverDeletesADatabaseItWorkedOnDirectly) {
  AnswerSink sink;
  WriteFileBytes(Data("elsewhere"), "the only copy");
  // The working path is the database itself here, so the scratch delete of an unchanged run must
  // spare it.
  paths.databasePath = paths.workingPath = Data("elsewhere");
  RotateBackups(ctx, kNow);
  EXPECT_EQ(ReadFileBytes(Data("elsewhere")), "the only copy");
}

TEST_F(RotationTest, RecoveredScratchCountsAsChanged) {
  AnswerSink sink;
  // A recovered scratch file makes a new SaveContext start with changes pending, so
  // EndOfRunBackups with result 1 rotates it.
  paths.recoveredScratch = true;
  SaveContext recovered(session, paths, settings);
  EXPECT_TRUE(recovered.changesPending);
  ListCopies(1);
  WriteFileBytes(paths.scratchPath, "recovered");
  EndOfRunBackups(recovered, 1);
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_1")), "recovered");
}

TEST_F(RotationTest, EndOfRunSkipsAfterQuitOrSaveFailure) {
  AnswerSink sink;
  ListCopies(1);
  Scratch("pending");
  // Ending with kEndProgram, or after a failed save, skips the rotation and keeps the scratch
  // file; once saveFailed is cleared the rotation goes ahead.
  EndOfRunBackups(ctx, kEndProgram);
  settings.saveFailed = true;
  EndOfRunBackups(ctx, 1);
  EXPECT_EQ(ReadFileBytes(paths.scratchPath), "pending");
  EXPECT_FALSE(Exists(Data("PASSWD_1")));
  settings.saveFailed = false;
  EndOfRunBackups(ctx, 1);
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_1")), "pending");
}

TEST_F(RotationTest, QuitWithoutChangesRemovesTheUntouchedScratchCopy) {
  AnswerSink sink;
  ListCopies(1);
  WriteFileBytes(paths.scratchPath, "copy of the newest");
  // A quit without changes still removes the scratch file and leaves the list alone.
  EndOfRunBackups(ctx, kEndProgram);
  EXPECT_FALSE(Exists(paths.scratchPath));
  EXPECT_EQ(settings.local.Count(), 1);
}

// --- failures: the message, and the scratch file kept whenever data might be lost ---

TEST_F(RotationTest, UnwritableSettingsKeepsTheScratchFile) {
  AnswerSink sink;
  ListCopies(1);
  // The settings file cannot be opened in a missing folder; saveFailed is set, and no copy is
  // made, so the scratch file and PASSWD_0 keep their contents.
  paths.settingsPath = dir.str() + "/no-such-folder/PasswdSettings.ini";
  Scratch("pending");
  RotateBackups(ctx, kNow);
  EXPECT_TRUE(sink.Saw("unable to open settings file for write.")) << sink.Transcript();
  EXPECT_TRUE(settings.saveFailed);
  EXPECT_EQ(ReadFileBytes(paths.scratchPath), "pending");
  EXPECT_FALSE(Exists(Data("PASSWD_1")));
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_0")), "copy 0");
}

TEST_F(RotationTest, ReadOnlyDataFolder) {
  // The superuser is not bound by folder permissions, so the write would not fail.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ListCopies(1);
  ASSERT_EQ(WriteLocalSettings(paths.settingsPath, settings), kSettingsWriteOk);
  Scratch("pending");
  ::chmod(data.c_str(), 0500);
  {
    AnswerSink sink;
    RotateBackups(ctx, kNow);
    EXPECT_TRUE(sink.Saw("unable to open settings file for write.")) << sink.Transcript();
  }
  ::chmod(data.c_str(), 0700);
  // With permissions restored: the scratch file, the old copy and the one-entry list are all
  // unchanged.
  EXPECT_EQ(ReadFileBytes(paths.scratchPath), "pending");
  EXPECT_EQ(ReadFileBytes(Data("PASSWD_0")), "copy 0");
  EXPECT_EQ(ReadBack().local.Count(), 1);
}

// Replacing PASSWD_1 fails because a folder holds that name. The failure asks whether to create
// the recover instructions, Cancel is answered, the scratch file and changesPending are kept, and
// the newest entry is left out of the list that is written.
TEST_F(RotationTest, ReplaceFailureAsksAndCancelDropsTheNewestEntry) {
  // Within the minimum age the newest copy is replaced; here its name is taken by a folder.
  ListCopies(1);
  std::filesystem::create_directory(Data("PASSWD_1"));
  settings.local.Append(Data("PASSWD_1"), kNow);
  settings.local.MinAgeDifference = 60;
  Scratch("pending");
  AnswerSink sink({kIdCancel});
  RotateBackups(ctx, kNow);
  EXPECT_TRUE(sink.Saw("unable to delete backup file.\nData not saved")) << sink.Transcript();
  EXPECT_TRUE(sink.Saw("Do you wish to create the recover instructions file?"));
  EXPECT_EQ(ReadFileBytes(paths.scratchPath), "pending");
  EXPECT_TRUE(ctx.changesPending);
  SettingsState back = ReadBack();
  ASSERT_EQ(back.local.Count(), 1);
  EXPECT_EQ(back.local.BackupFileName[0], Data("PASSWD_0"));
}

TEST_F(RotationTest, MissingScratchFileIsReportedNotListed) {
  ListCopies(1);
  // Changes are pending but there is no scratch file, so the copy fails with the recovery hint and
  // no entry is added to the list.
  ctx.changesPending = true;  // saved, but the scratch file has gone since
  AnswerSink sink({kIdCancel});
  RotateBackups(ctx, kNow);
  EXPECT_TRUE(sink.Saw("unable to copy scratch file to backup file.\nData not saved\n"
                       "Try recovering data from the scratch file by re-executing the program"))
      << sink.Transcript();
  EXPECT_EQ(ReadBack().local.Count(), 1);
  EXPECT_EQ(settings.local.BackupFileName.back(), Data("PASSWD_0"));
}

}  // namespace
}  // namespace quorvel::test
