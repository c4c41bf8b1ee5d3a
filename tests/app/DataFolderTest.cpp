/*
 * Runs database discovery against real temporary folders. Each test builds a passwdData folder
 * under its own base, sometimes with a settings file listing kept copies. It then calls
 * DiscoverDatabase and checks the chosen paths, the scratch file PASSWD, file modes and the
 * messages captured by a MessageRecorder. The answers given to a recorder, as in rec({true}),
 * decide the reply to the recovery question. Environment-dependent cases set XDG_DATA_HOME, HOME
 * or TMPDIR through ScopedEnv. The lower-level calls GetSettingsFileName, StartupLog,
 * CheckSingleInstance, InstanceLock and GetValidTempFileName are also tested on their own.
 */
#include "app/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"
#include "settings/TempFileName.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::MessageRecorder;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Masks to the permission bits, so a 0600 file reads 0600 even if other mode bits are set. A stat
// failure reads as 0, which lets a missing file fail the comparison instead of the helper.
unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  if (stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// Sets an environment variable for one scope and puts the old value back after.
class ScopedEnv {
 public:
  // The old value is copied into a std::string before setenv, which may replace the storage getenv
  // pointed at. A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Puts the old value back, or unsets the variable when it was absent before the scope.
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept; every caller here passes a string literal, which outlives the
  // object.
  const char* name_;
  // Empty when the variable did not exist, which the destructor reads as unset it.
  std::optional<std::string> old_;
};

// Each test gets a fresh base folder in dir_. DataFolder and Scratch name the passwdData folder
// and the PASSWD working file inside it.
class DataFolderTest : public ::testing::Test {
 protected:
  fs::path DataFolder() const { return dir_.path() / "passwdData"; }
  fs::path Scratch() const { return DataFolder() / "PASSWD"; }

  // A data folder whose settings list the given kept copies; those marked present get content.
  void Prepare(const std::vector<std::pair<std::string, bool>>& copies) {
    // create_directory does nothing if the folder exists, so Prepare can be called again on the
    // same folder, as the refused-folder loop does.
    fs::create_directory(DataFolder());
    SettingsState s;
    for (const auto& [name, present] : copies) {
      // Entries are listed in call order with one fixed date. The last listed entry is the one the
      // tests treat as newest.
      s.local.Append((DataFolder() / name).string(), "03-01-2024  10:00:00");
      // Copies marked false stay listed but absent on disk. The "copy NAME" content lets a test
      // tell which copy reached the scratch file.
      if (present) WriteFileBytes(DataFolder() / name, "copy " + name);
    }
    ASSERT_EQ(WriteLocalSettings((DataFolder() / "PasswdSettings.ini").string(), s), kSettingsWriteOk);
  }

  // canAskUser=false takes the look-up path, which reads the newest copy in place and makes no
  // scratch copy.
  int Discover(DataLocations& paths, SettingsState& settings, bool canAskUser = true) {
    DiscoveryInputs in;
    in.baseOverride = dir_.str();
    in.canAskUser = canAskUser;
    return DiscoverDatabase(in, settings, paths);
  }

  // Keeps only the message texts and drops their styles.
  std::vector<std::string> Texts(const MessageRecorder& rec) const {
    std::vector<std::string> all;
    for (const auto& m : rec.messages()) all.push_back(m.text);
    return all;
  }

  TempDir dir_;
};

TEST_F(DataFolderTest, FirstRunOnEmptyBaseFolder) {
  MessageRecorder rec;
  SettingsState settings;
  DataLocations paths;
  ASSERT_EQ(Discover(paths, settings), kDiscoveryOk);

  EXPECT_EQ(ModeOf(DataFolder()), 0700u);
  // The data folder path keeps its trailing slash, while the file paths below are joined onto it.
  EXPECT_EQ(paths.dataFolder, DataFolder().string() + "/");
  EXPECT_EQ(paths.settingsPath, (DataFolder() / "PasswdSettings.ini").string());
  EXPECT_EQ(paths.scratchPath, Scratch().string());
  // On a first run there is no kept copy, so the database and working paths are both the new empty
  // scratch file.
  EXPECT_EQ(paths.databasePath, Scratch().string());
  EXPECT_EQ(paths.workingPath, Scratch().string());
  // The lock is still held when DiscoverDatabase returns; SecondInstanceOnTheSameFolderIsRefused
  // relies on this.
  EXPECT_TRUE(paths.instanceLock.held());

  // The empty settings file was replaced by a default one that reads back.
  EXPECT_EQ(ModeOf(paths.settingsPath), 0600u);
  SettingsState reread;
  EXPECT_EQ(ReadSettings(paths.settingsPath, kSettingsKindLocal, reread), kSettingsOk);
  EXPECT_EQ(reread.local.Count(), 0);
  EXPECT_EQ(reread.local.NumberOfFilesToKeep, 20);
  EXPECT_TRUE(settings.firstRun);

  // An empty database file to create the new database in.
  EXPECT_EQ(ModeOf(Scratch()), 0600u);
  EXPECT_EQ(ReadFileBytes(Scratch()), "");

  // Only the first-run notice; no recovery question.
  ASSERT_EQ(rec.messages().size(), 1u) << rec.Transcript();
  EXPECT_EQ(rec.messages()[0].style, 0x4040u);
}

TEST_F(DataFolderTest, DefaultBaseIsTheUserDataFolder) {
  MessageRecorder rec;
  {
    // Neither folder exists yet; discovery creates the whole chain down to passwdData/PASSWD.
    fs::path xdg = dir_.path() / "xdg" / "data";  // missing: created
    ScopedEnv env("XDG_DATA_HOME", xdg.c_str());
    DataLocations paths;
    SettingsState settings;
    EXPECT_EQ(DiscoverDatabase(DiscoveryInputs{}, settings, paths), kDiscoveryOk);
    EXPECT_EQ(paths.base, xdg.string());
    EXPECT_TRUE(fs::is_regular_file(xdg / "passwdData" / "PASSWD"));
  }
  {
    // A relative XDG_DATA_HOME is passed over, and the base falls back to HOME/.local/share.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", dir_.str().c_str());
    DataLocations paths;
    SettingsState settings;
    EXPECT_EQ(DiscoverDatabase(DiscoveryInputs{}, settings, paths), kDiscoveryOk);
    EXPECT_EQ(paths.base, (dir_.path() / ".local" / "share").string());
  }
}

TEST_F(DataFolderTest, KeptCopyIsCopiedToTheScratchFile) {
  // PASSWD_1, listed last, is opened as the database, and its bytes are copied into the scratch
  // file for work.
  Prepare({{"PASSWD_0", true}, {"PASSWD_1", true}});
  MessageRecorder rec;
  SettingsState settings;
  DataLocations paths;
  ASSERT_EQ(Discover(paths, settings), kDiscoveryOk);
  EXPECT_EQ(paths.databasePath, (DataFolder() / "PASSWD_1").string());
  EXPECT_EQ(paths.workingPath, Scratch().string());
  EXPECT_EQ(ReadFileBytes(Scratch()), "copy PASSWD_1");
  EXPECT_EQ(ModeOf(Scratch()), 0600u);
  EXPECT_FALSE(settings.firstRun);
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
}

TEST_F(DataFolderTest, ALookUpReadsTheNewestCopyWhereItLiesAndMakesNoScratchCopy) {
  Prepare({{"PASSWD_0", true}, {"PASSWD_1", true}});
  MessageRecorder rec;
  SettingsState settings;
  DataLocations paths;
  ASSERT_EQ(Discover(paths, settings, /*canAskUser=*/false), kDiscoveryOk);
  EXPECT_EQ(paths.databasePath, (DataFolder() / "PASSWD_1").string());
  EXPECT_TRUE(paths.workingPath.empty());
  EXPECT_FALSE(fs::exists(Scratch()));
  EXPECT_EQ(ReadFileBytes(DataFolder() / "PASSWD_1"), "copy PASSWD_1");
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
}

// Names with a six-character suffix after ".tmp" are removed. "-notes" is also six characters but
// holds a dash, and that file is kept.
TEST_F(DataFolderTest, UnfinishedWritesOfAKilledRunAreRemoved) {
  Prepare({{"PASSWD_0", true}});
  WriteFileBytes(DataFolder() / "PASSWD.tmpA1b2C3", "half a database");
  WriteFileBytes(DataFolder() / "PasswdSettings.ini.tmpZZZZZZ", "half a list");
  WriteFileBytes(DataFolder() / "PASSWD.tmp-notes", "the user's own file");
  MessageRecorder rec;
  SettingsState settings;
  DataLocations paths;
  ASSERT_EQ(Discover(paths, settings), kDiscoveryOk);
  EXPECT_FALSE(fs::exists(DataFolder() / "PASSWD.tmpA1b2C3"));
  EXPECT_FALSE(fs::exists(DataFolder() / "PasswdSettings.ini.tmpZZZZZZ"));
  EXPECT_TRUE(fs::exists(DataFolder() / "PASSWD.tmp-notes"));
}

TEST_F(DataFolderTest, ScratchRecoveryYesOpensTheScratchFile) {
  Prepare({{"PASSWD_0", true}});
  // A scratch file already present at start marks a run that ended unexpectedly, which triggers
  // the recovery question.
  WriteFileBytes(Scratch(), "unsaved changes");
  MessageRecorder rec({true});
  SettingsState settings;
  DataLocations paths;
  ASSERT_EQ(Discover(paths, settings), kDiscoveryOk);
  EXPECT_EQ(paths.databasePath, Scratch().string());
  EXPECT_EQ(paths.workingPath, Scratch().string());
  EXPECT_EQ(ReadFileBytes(Scratch()), "unsaved changes");
  EXPECT_TRUE(paths.recoveredScratch);
  EXPECT_EQ(Texts(rec), std::vector<std::string>{
                            "The last execution of the program appears to have ended unexpectedly.\nDo you wish to "
                            "attempt a recovery of the last changes?"});
}

// The scratch file is deleted before the list is searched, so the later copy of PASSWD_0 is not
// blocked by the old unsaved changes.
TEST_F(DataFolderTest, ScratchRecoveryNoDeletesItBeforeChoosingACopy) {
  // The newest copy is missing, so the question must come before the missing-file messages.
  Prepare({{"PASSWD_0", true}, {"PASSWD_1", false}});
  WriteFileBytes(Scratch(), "unsaved changes");
  MessageRecorder rec({false});
  SettingsState settings;
  DataLocations paths;
  ASSERT_EQ(Discover(paths, settings), kDiscoveryOk);
  EXPECT_EQ(paths.databasePath, (DataFolder() / "PASSWD_0").string());
  EXPECT_EQ(ReadFileBytes(Scratch()), "copy PASSWD_0");
  ASSERT_GE(rec.messages().size(), 2u);
  EXPECT_NE(rec.messages()[0].text.find("Do you wish to attempt a recovery"), std::string::npos);
  // rfind(x, 0) == 0 checks that the text starts with x.
  EXPECT_EQ(rec.messages()[1].text.rfind("Database file does not exsist.", 0), 0u);
}

TEST_F(DataFolderTest, ScratchThatCannotBeDeletedStopsTheRun) {
  Prepare({{"PASSWD_0", true}});
  // A directory that is not empty cannot be deleted as a file, so the no-answer path fails to
  // delete it and discovery stops.
  fs::create_directory(Scratch());  // not removable as a file, whoever runs the test
  WriteFileBytes(Scratch() / "x", "x");
  MessageRecorder rec({false});
  SettingsState settings;
  DataLocations paths;
  EXPECT_EQ(Discover(paths, settings), kDiscoveryStop);
  ASSERT_EQ(rec.messages().size(), 2u);
  EXPECT_EQ(rec.messages()[1].text.rfind("Scratch file delete failed.\nCheck file permisions, ownership, and \"read "
                                         "only\" satatus or manually delete the file.\nIt's location is:\n" +
                                             Scratch().string() + "\nThe Windows error number is ",
                                         0),
            0u)
      << rec.Transcript();
}

TEST_F(DataFolderTest, MissingNewestCopyFallsBackToOlderOnes) {
  // PASSWD_3 is the newest listed copy and is missing. Only it is reported; the missing PASSWD_2
  // and the removed PASSWD_1 are passed over quietly until PASSWD_0 is found.
  Prepare({{"PASSWD_0", true}, {"PASSWD_1", true}, {"PASSWD_2", false}, {"PASSWD_3", false}});
  fs::remove(DataFolder() / "PASSWD_1");  // only the oldest is left
  MessageRecorder rec;
  SettingsState settings;
  DataLocations paths;
  DiscoveryInputs in;
  in.baseOverride = dir_.str();
  std::vector<std::size_t> severeAt;
  // Records how many messages existed when the severe-error callback ran; a value of 1 places it
  // right after the first message.
  in.showSevereError = [&] { severeAt.push_back(rec.messages().size()); };
  ASSERT_EQ(DiscoverDatabase(in, settings, paths), kDiscoveryOk);
  const std::string d = DataFolder().string() + "/";
  EXPECT_EQ(Texts(rec),
            (std::vector<std::string>{
                "Database file does not exsist.\nPossible bad settings file, corrupted file system, or someone "
                "attempted to move the database files.\nThe file should be located at:\n" + d + "PASSWD_3",
                "My Vaultrix will now try to find an older Database file to open.",
                "My Vaultrix found the following file and will now try to read it:\n" + d + "PASSWD_0."}));
  EXPECT_EQ(severeAt, std::vector<std::size_t>{1});  // between the first two messages
  EXPECT_EQ(paths.databasePath, d + "PASSWD_0");
  EXPECT_EQ(ReadFileBytes(Scratch()), "copy PASSWD_0");
}

TEST_F(DataFolderTest, NoKeptCopyLeftIsNotFound) {
  Prepare({{"PASSWD_0", false}, {"PASSWD_1", false}});
  MessageRecorder rec;
  SettingsState settings;
  DataLocations paths;
  // All listed copies are absent, which gives three messages, kDiscoveryNotFound, and no scratch
  // file.
  EXPECT_EQ(Discover(paths, settings), kDiscoveryNotFound);
  ASSERT_EQ(rec.messages().size(), 3u) << rec.Transcript();
  EXPECT_EQ(rec.messages()[2].text, "My Vaultrix cound not find an older Database file\n");
  EXPECT_FALSE(fs::exists(Scratch()));
}

// An unreadable settings file is neither overwritten with defaults nor treated as a first run, so
// no new database is started over it.
TEST_F(DataFolderTest, DamagedSettingsFileDoesNotStartAFreshDatabase) {
  fs::create_directory(DataFolder());
  WriteFileBytes(DataFolder() / "PasswdSettings.ini", "not a settings file\n");
  MessageRecorder rec;
  SettingsState settings;
  DataLocations paths;
  EXPECT_EQ(Discover(paths, settings), kDiscoveryNotFound);
  EXPECT_EQ(rec.messages().front().text, "Bad settings file. Start string missing or corrupt.");
  EXPECT_FALSE(fs::exists(Scratch()));
  EXPECT_EQ(ReadFileBytes(DataFolder() / "PasswdSettings.ini"), "not a settings file\n");
}

// A lost list (settings file missing, empty, or rewritten with no entries) while database copies
// remain: the copies are listed again by their own save dates and the newest is opened, with one
// notice and no first-run flow.
TEST_F(DataFolderTest, LostListIsRebuiltFromTheCopiesInTheFolder) {
  // Each lost state runs in its own fresh base, so nothing carries over between iterations.
  enum class Lost { Missing, Empty, NoEntries };
  for (Lost lost : {Lost::Missing, Lost::Empty, Lost::NoEntries}) {
    TempDir base;
    fs::path data = base.path() / "passwdData";
    fs::create_directory(data);
    // The copies begin with this content; PASSWD_notes does not and has no numbered name, and it
    // is left out of the count of 3.
    const std::string marker = "0s0t0a0r0t0o0f0f0i0l0e0\n 19\n";
    // Save dates, not numbers, say which copy is newest.
    const std::pair<const char*, int> copies[] = {{"PASSWD_0", 10}, {"PASSWD_1", 300}, {"PASSWD_2", 200}};
    // Ages in minutes: PASSWD_0 is 10 old (newest), PASSWD_2 is 200 and PASSWD_1 is 300 (oldest).
    // The rebuilt list therefore runs oldest first as 1, 2, 0, and PASSWD_0 is opened.
    const auto now = fs::file_time_type::clock::now();
    for (const auto& [name, age] : copies) {
      WriteFileBytes(data / name, marker + name);
      fs::last_write_time(data / name, now - std::chrono::minutes(age));
    }
    WriteFileBytes(data / "PASSWD_notes", "not a database");
    if (lost == Lost::Empty) WriteFileBytes(data / "PasswdSettings.ini", "");
    if (lost == Lost::NoEntries) {
      SettingsState none;
      ASSERT_EQ(WriteLocalSettings((data / "PasswdSettings.ini").string(), none), kSettingsWriteOk);
    }

    MessageRecorder rec;
    SettingsState settings;
    DataLocations paths;
    DiscoveryInputs in;
    in.baseOverride = base.str();
    ASSERT_EQ(DiscoverDatabase(in, settings, paths), kDiscoveryOk);
    EXPECT_FALSE(settings.firstRun);
    EXPECT_EQ(paths.databasePath, (data / "PASSWD_0").string());
    // The scratch file holds the newest copy's bytes, marker included.
    EXPECT_EQ(ReadFileBytes(data / "PASSWD"), marker + "PASSWD_0");
    ASSERT_EQ(rec.messages().size(), 1u) << rec.Transcript();
    EXPECT_EQ(rec.messages()[0].text.rfind("The settings file listed no database files, but 3 were found in " +
                                               data.string() + "/.",
                                           0),
              0u)
        << rec.Transcript();

    SettingsState reread;
    ASSERT_EQ(ReadSettings(paths.settingsPath, kSettingsKindLocal, reread), kSettingsOk);
    const std::string d = data.string() + "/";
    EXPECT_EQ(reread.local.BackupFileName,
              (std::vector<std::string>{d + "PASSWD_1", d + "PASSWD_2", d + "PASSWD_0"}));
  }
}

// The list names copies by full path; a copied or moved data folder still opens its own copy and
// never reads one in the folder it came from.
TEST_F(DataFolderTest, CopiedOrMovedFolderWorksOnItsOwnCopies) {
  Prepare({{"PASSWD_0", true}, {"PASSWD_1", true}});
  TempDir other;
  fs::path copied = other.path() / "copied";
  fs::path moved = other.path() / "moved";
  // The whole base is copied, and then the copy's PASSWD_1 is changed. This way reading the
  // original folder's copy would show up in the scratch content.
  fs::copy(dir_.path(), copied, fs::copy_options::recursive);
  WriteFileBytes(copied / "passwdData" / "PASSWD_1", "copy in the copied folder");
  for (const fs::path& base : {copied, moved}) {
    // The second iteration renames the copied base, so the same files are discovered under a new
    // path.
    if (base == moved) fs::rename(copied, moved);
    MessageRecorder rec;
    SettingsState settings;
    DataLocations paths;
    DiscoveryInputs in;
    in.baseOverride = base.string();
    ASSERT_EQ(DiscoverDatabase(in, settings, paths), kDiscoveryOk) << rec.Transcript();
    const std::string d = (base / "passwdData").string() + "/";
    EXPECT_EQ(paths.databasePath, d + "PASSWD_1");
    EXPECT_EQ(ReadFileBytes(d + "PASSWD"), "copy in the copied folder");
    EXPECT_EQ(settings.local.BackupFileName, (std::vector<std::string>{d + "PASSWD_0", d + "PASSWD_1"}));
    EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
    // Removing the scratch file keeps the next run from seeing it as an unexpected end and asking
    // the recovery question.
    fs::remove(d + "PASSWD");
  }
  // The source folder's copy is unchanged after both runs.
  EXPECT_EQ(ReadFileBytes(DataFolder() / "PASSWD_1"), "copy PASSWD_1");
}

// A data folder someone else owns or may write to is refused before anything in it is read; the
// message names the folder and the fix. (Tests run as root, which owns what it creates.)
TEST_F(DataFolderTest, FolderOfAnotherUserOrWritableByOthersIsRefused) {
  struct Case {
    const char* what;
    unsigned mode;
    bool otherOwner;
    const char* fix;
  } cases[] = {
      {"group-writable", 0770, false, "chmod go-w"},
      {"world-writable", 0707, false, "chmod go-w"},
      {"sticky world-writable", 01777, false, "chmod go-w"},
      {"another owner", 0700, true, "change its owner (chown)"},
  };
  for (const Case& c : cases) {
    Prepare({{"PASSWD_0", true}});
    ASSERT_EQ(::chmod(DataFolder().c_str(), c.mode), 0);
    // Giving the folder away needs root; otherwise the test is skipped. That case comes last, so
    // the earlier cases have already run.
    if (c.otherOwner && ::chown(DataFolder().c_str(), geteuid() + 4242, static_cast<gid_t>(-1)) != 0) {
      GTEST_SKIP() << "cannot give the folder away without root";
    }
    MessageRecorder rec;
    SettingsState settings;
    DataLocations paths;
    EXPECT_EQ(Discover(paths, settings), kDiscoveryStop) << c.what;
    ASSERT_EQ(rec.messages().size(), 1u) << c.what << rec.Transcript();
    EXPECT_NE(rec.messages()[0].text.find("\"" + DataFolder().string() + "\""), std::string::npos) << c.what;
    EXPECT_NE(rec.messages()[0].text.find(c.fix), std::string::npos) << c.what;
    EXPECT_FALSE(fs::exists(Scratch())) << c.what;
    // The refusal comes before the lock is taken, so nothing is left held.
    EXPECT_FALSE(paths.instanceLock.held()) << c.what;
    if (c.otherOwner) {
      // Ownership and mode are restored so that the next case's Prepare, and the final check, work
      // on a usable folder.
      ASSERT_EQ(::chown(DataFolder().c_str(), geteuid(), static_cast<gid_t>(-1)), 0);
    }
    ASSERT_EQ(::chmod(DataFolder().c_str(), 0700), 0);
  }
  // Put right, the same folder opens.
  MessageRecorder rec;
  SettingsState settings;
  DataLocations paths;
  EXPECT_EQ(Discover(paths, settings), kDiscoveryOk) << rec.Transcript();
}

TEST_F(DataFolderTest, SecondInstanceOnTheSameFolderIsRefused) {
  MessageRecorder rec;
  SettingsState settings;
  DataLocations first;
  ASSERT_EQ(Discover(first, settings), kDiscoveryOk);
  std::size_t before = rec.messages().size();

  SettingsState settings2;
  DataLocations second;
  // The lock held by first refuses a second discovery in the same process.
  EXPECT_EQ(Discover(second, settings2), kDiscoveryStop);
  ASSERT_EQ(rec.messages().size(), before + 1);
  EXPECT_EQ(rec.messages().back().text, "The program is already open...");
  EXPECT_FALSE(second.instanceLock.held());

  // Another process is refused as well.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock lock;
    // The child tries the lock file directly and reports through its exit code. _exit skips the
    // exit handlers the child inherited from the test process.
    _exit(lock.Acquire(DataFolder().string() + "/quorvel.lock") == InstanceLock::Result::HeldElsewhere ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // A different data folder runs side by side; the first folder is free once released.
  TempDir other;
  InstanceLock otherLock;
  // CheckSingleInstance takes the folder with its trailing slash, as DataLocations::dataFolder
  // holds it.
  EXPECT_EQ(CheckSingleInstance(other.str() + "/", otherLock), kOnlyInstance);
  first.instanceLock.Release();
  InstanceLock again;
  EXPECT_EQ(CheckSingleInstance(DataFolder().string() + "/", again), kOnlyInstance);
}

TEST_F(DataFolderTest, BaseFolderLengthLimit) {
  // 229 characters: refused before anything is looked at.
  std::string tooLong = dir_.str() + "/";
  // Pads with 'b' so that the base plus slash is exactly 229 characters.
  tooLong += std::string(229 - tooLong.size(), 'b');
  ASSERT_EQ(tooLong.size(), 229u);
  MessageRecorder rec;
  SettingsState settings;
  DataLocations paths;
  DiscoveryInputs in;
  in.baseOverride = tooLong;
  EXPECT_EQ(DiscoverDatabase(in, settings, paths), kDiscoveryNotFound);
  ASSERT_FALSE(rec.messages().empty());
  EXPECT_EQ(rec.messages()[0].text, "The length of \"" + tooLong + "\" is too long!\nIt must be shorter than 229");

  // 228 characters are fine.
  std::string longest = tooLong.substr(0, 228);
  // GetSettingsFileName needs the base to exist (see MissingBaseFolder), so the 228-character base
  // is created first.
  fs::create_directory(longest);
  StartupLog log;
  DataLocations ok;
  EXPECT_EQ(GetSettingsFileName(longest, log, ok), kNameOk);
  EXPECT_EQ(ok.settingsPath, longest + "/passwdData/PasswdSettings.ini");
  // The log records each step taken: the passwdData folder and an empty settings file were both
  // created.
  EXPECT_EQ(log.text,
            "\nThe path exsists...\nThe passwdData folder does not exsist.\nAttempting to create it...\nThe "
            "PasswdSettings.ini file does not exsist.\nThis is not normal if the passwdData folder exsists.\n"
            "Attempting to creat an empty settings file...");
}

TEST_F(DataFolderTest, MissingBaseFolder) {
  MessageRecorder rec;
  StartupLog log;
  DataLocations paths;
  std::string missing = dir_.str() + "/missing";
  EXPECT_EQ(GetSettingsFileName(missing, log, paths), kNameBaseMissing);
  // The message goes to the recorder at once rather than into the start-up log.
  EXPECT_EQ(rec.Transcript(),
            "The folder \"" + missing +
                "\" does not exist...\nIf you specified a -x calling argument, it is wrong.\nIf you did not specify "
                "-x, then there must be a permission or ownership problem with this folder.");
}

// The missing folder is reported at once; the start-up log holds nothing yet and adds no empty
// message after it.
TEST_F(DataFolderTest, MissingBaseFolderShowsOneMessage) {
  MessageRecorder rec;
  DiscoveryInputs in;
  in.baseOverride = dir_.str() + "/missing";
  SettingsState settings;
  DataLocations paths;
  // Only the missing-folder message appears; the still-empty start-up log adds no second message.
  EXPECT_EQ(DiscoverDatabase(in, settings, paths), kDiscoveryNotFound);
  ASSERT_EQ(rec.messages().size(), 1u);
  EXPECT_EQ(rec.messages()[0].text.rfind("The folder \"", 0), 0u);
}

TEST(StartupLog, KeepsAtMost999Characters) {
  StartupLog log;
  // 990 + 10 = 1000 characters offered, and the last one is dropped to keep 999.
  log.Append(std::string(990, 'a'));
  log.Append("0123456789");
  EXPECT_EQ(log.text.size(), 999u);
}

TEST(GetValidTempFileName, CreatesPrivateUniqueFiles) {
  TempDir dir;
  MessageRecorder rec;
  ScopedEnv env("TMPDIR", dir.str().c_str());
  std::string a, b;
  // Two calls give distinct names starting with TMPDIR + "/PASS", each created empty with mode
  // 0600.
  ASSERT_EQ(GetValidTempFileName(a), kTempNameOk);
  ASSERT_EQ(GetValidTempFileName(b), kTempNameOk);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(dir.str() + "/PASS", 0), 0u);
  EXPECT_EQ(ModeOf(a), 0600u);
  EXPECT_EQ(fs::file_size(a), 0u);
  EXPECT_TRUE(rec.messages().empty());
}

TEST(GetValidTempFileName, Failures) {
  TempDir dir;
  struct Case {
    std::string tmpdir;
    int result;
    std::string message;
  };
  const Case cases[] = {
      {dir.str() + "/missing", kTempNoName, "GetTempFileName for remote sync failed!"},
      {dir.str() + "/" + std::string(260, 'd'), kTempNameTooLong,
       "File name generated by GetTempFileName too large, remote sync failed!"},
      {"/" + std::string(1100, 'd'), kTempNoFolder, "GetTempPath for remote sync failed!: File name too long"},
  };
  for (const auto& c : cases) {
    MessageRecorder rec;
    ScopedEnv env("TMPDIR", c.tmpdir.c_str());
    // On every failure the output string is left as it was.
    std::string out = "unchanged";
    EXPECT_EQ(GetValidTempFileName(out), c.result);
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(rec.Transcript(), c.message);
  }
}

}  // namespace
}  // namespace quorvel
