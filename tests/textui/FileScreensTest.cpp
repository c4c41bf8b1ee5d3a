/*
 * Drives the text-mode file chooser screens through scripted menu answers: 1 changes folder, 2
 * lists it, 3 types a file name, 4 accepts and 5 cancels. GetOpenFileNameTX needs the chosen file
 * to exist, while GetSaveFileNameTX takes a new name. Both start from the folder of the name
 * passed in, or from the current folder for a bare name, and write the chosen full path back into
 * it. TextFileDialogHook sends each request to one of the two by kind, and the last test writes
 * and merges a database with every file chosen this way.
 */
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "settings/MergeWrite.h"
#include "settings/SaveFixture.h"
#include "store/RecordEditing.h"
#include "textui/FileScreensTX.h"
#include "tutor/TutorFixture.h"

namespace quorvel::test {
namespace {

class FileScreensTest : public TutorTest {
 protected:
  void SetUp() override {
    TutorTest::SetUp();
    char real[PATH_MAX];
    // root holds the resolved path of the temp folder, so it can be compared with the folders the
    // screens report.
    ASSERT_NE(::realpath(dir.str().c_str(), real), nullptr);
    root = real;
    // The tree: a 2-byte PASSWD in root, PASSWD_3 in sub, and an empty sub/deeper for relative
    // moves.
    std::filesystem::create_directories(root + "/sub/deeper");
    WriteFileBytes(root + "/PASSWD", "db");
    WriteFileBytes(root + "/sub/PASSWD_3", "copy");
  }
  std::string root;
};

TEST_F(FileScreensTest, OpenAcceptsAnExistingFileAndShowsFolderAndName) {
  MessageRecorder rec;
  ASSERT_EQ(Start("4\n"), kTutOk);
  std::string name = root + "/PASSWD";
  EXPECT_EQ(GetOpenFileNameTX(st, name), kDialogChosen);
  EXPECT_EQ(name, root + "/PASSWD");
  EXPECT_NE(Out().find("The current folder is " + root), std::string::npos) << Out();
  EXPECT_NE(Out().find("The current file name is PASSWD"), std::string::npos);
  EXPECT_NE(Out().find("4) Open the file and return to the previous menu"), std::string::npos);
}

TEST_F(FileScreensTest, OpenRefusesAMissingFileThenCancels) {
  MessageRecorder rec;
  // A missing name is refused with an error, and 5 then cancels, so the call returns
  // kDialogCancelled.
  ASSERT_EQ(Start("3\nnothing-here\n4\n5\n"), kTutOk);
  std::string name = root + "/PASSWD";
  EXPECT_EQ(GetOpenFileNameTX(st, name), kDialogCancelled);
  EXPECT_TRUE(rec.Saw("***error*** The file does not exist or is not accessible\n  Try again with a different file."))
      << rec.Transcript();
  // A folder is no file to open either.
  MessageRecorder again;
  ASSERT_EQ(Start("3\nsub\n4\n5\n"), kTutOk);
  EXPECT_EQ(GetOpenFileNameTX(st, name), kDialogCancelled);
  EXPECT_TRUE(again.Saw("***error*** The file does not exist"));
}

TEST_F(FileScreensTest, FolderChangesRelativeAbsoluteAndUp) {
  MessageRecorder rec;
  // Trace: "./sub/deeper" moves down two levels, ".." returns to sub, and PASSWD_3 is then found
  // there and accepted.
  ASSERT_EQ(Start("1\n./sub/deeper\n1\n..\n3\nPASSWD_3\n4\n"), kTutOk);
  std::string name = root + "/PASSWD";
  EXPECT_EQ(GetOpenFileNameTX(st, name), kDialogChosen) << rec.Transcript();
  EXPECT_EQ(name, root + "/sub/PASSWD_3");

  ASSERT_EQ(Start("1\n" + root + "/sub\n1\n\n4\n"), kTutOk);  // an empty answer keeps the folder
  name = root + "/PASSWD";
  EXPECT_EQ(GetSaveFileNameTX(st, name), kDialogChosen);
  EXPECT_EQ(name, root + "/sub/PASSWD");
  // rec covers both runs; neither one may log anything.
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
}

TEST_F(FileScreensTest, BadFolderIsReportedAndKept) {
  MessageRecorder rec;
  ASSERT_EQ(Start("1\nno-such-folder\n1\nPASSWD\n4\n"), kTutOk);
  std::string name = root + "/PASSWD";
  EXPECT_EQ(GetOpenFileNameTX(st, name), kDialogChosen);
  EXPECT_EQ(name, root + "/PASSWD");
  // "PASSWD" names a file, so the second folder change fails too and the folder stays root, which
  // gives two messages.
  ASSERT_EQ(rec.messages().size(), 2u) << rec.Transcript();
  EXPECT_EQ(rec.messages()[0].text, "The directory change failed.\n");
}

TEST_F(FileScreensTest, ListShowsTheFolderWithoutAShell) {
  MessageRecorder rec;
  ASSERT_EQ(Start("2\n5\n"), kTutOk);
  std::string name = root + "/PASSWD";
  EXPECT_EQ(GetOpenFileNameTX(st, name), kDialogCancelled);
  const std::string out = Out();
  EXPECT_NE(out.find("Directory of " + root), std::string::npos) << out;
  EXPECT_NE(out.find("<DIR>"), std::string::npos);
  EXPECT_NE(out.find(" sub\n"), std::string::npos);
  // The listing gives each file's size before its name; PASSWD holds 2 bytes.
  EXPECT_NE(out.find("2 PASSWD\n"), std::string::npos);  // its size, then its name
}

TEST_F(FileScreensTest, NameTooLongIsDiscarded) {
  MessageRecorder rec;
  // A 256-character name is discarded with a message; 255 characters are accepted.
  ASSERT_EQ(Start("3\n" + std::string(256, 'n') + "\n3\n" + std::string(255, 'm') + "\n4\n"), kTutOk);
  std::string name = root + "/PASSWD";
  EXPECT_EQ(GetSaveFileNameTX(st, name), kDialogChosen);
  EXPECT_EQ(name, root + "/" + std::string(255, 'm'));
  ASSERT_EQ(rec.messages().size(), 1u) << rec.Transcript();
  EXPECT_EQ(rec.messages()[0].text,
            "The file name entered is too long. Your name is 256 characters.\n  The maximum permitted is 255\n"
            "  Input discarded.");
}

TEST_F(FileScreensTest, CombinedPathMustFitTheBuffer) {
  MessageRecorder rec;
  ASSERT_EQ(Start("4\n3\nP\n4\n"), kTutOk);
  std::string name = root + "/PASSWD";
  // size counts the terminator. The first "4" tries root/PASSWD, which needs root.size() + 8
  // bytes, and is refused. "P" then needs exactly root.size() + 3 and fits.
  const std::size_t size = root.size() + 3;  // room for "/P" and the terminator only
  EXPECT_EQ(GetSaveFileNameTX(st, name, size), kDialogChosen);
  EXPECT_EQ(name, root + "/P");
  ASSERT_EQ(rec.messages().size(), 1u) << rec.Transcript();
  EXPECT_EQ(rec.messages()[0].text, "The combination of file name and directory is too long.\n  The maximum permitted is " +
                                        std::to_string(size - 1) + "\n  Try again with a shorter fully qualified name.");
}

TEST_F(FileScreensTest, StartsInTheCurrentFolder) {
  MessageRecorder rec;
  char saved[PATH_MAX];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(::chdir(root.c_str()), 0);
  ASSERT_EQ(Start("4\n"), kTutOk);
  std::string name = "PASSWD";
  // A bare name is placed in the process's current folder, here root.
  int rc = GetOpenFileNameTX(st, name);

  // A current folder that no longer exists cannot be read.
  ASSERT_EQ(::chdir((root + "/sub/deeper").c_str()), 0);
  // Removing the current folder makes getcwd fail with errno 2 (ENOENT), so the save screen
  // returns kDialogFailed.
  std::filesystem::remove(root + "/sub/deeper");
  std::string other = "PASSWD";
  int gone = GetSaveFileNameTX(st, other);
  // Both results are stored and checked only after the original working folder is restored.
  ASSERT_EQ(::chdir(saved), 0);

  EXPECT_EQ(rc, kDialogChosen);
  EXPECT_EQ(name, root + "/PASSWD");
  EXPECT_EQ(gone, kDialogFailed);
  EXPECT_TRUE(rec.Saw("getcwd failed in GetSaveFileNameTX with errno = 2")) << rec.Transcript();
}

TEST_F(FileScreensTest, HookPicksTheScreenByKind) {
  MessageRecorder rec;
  // The script serves two dialogs in turn. The save screen accepts "new-file". The open screen
  // refuses it because it does not exist, and 5 cancels.
  ASSERT_EQ(Start("3\nnew-file\n4\n3\nnew-file\n4\n5\n"), kTutOk);
  FileDialogHook hook = TextFileDialogHook(st);
  FileDialogSpec save;
  save.kind = FileDialogKind::SaveDatabase;
  std::string name = root + "/PASSWD";
  EXPECT_EQ(hook(save, name).result, kDialogChosen);  // the save screen takes a new name
  EXPECT_EQ(name, root + "/new-file");
  FileDialogSpec open;
  open.kind = FileDialogKind::OpenDatabase;
  name = root + "/PASSWD";
  EXPECT_EQ(hook(open, name).result, kDialogCancelled);  // the open screen wants it to exist
  EXPECT_TRUE(rec.Saw("***error*** The file does not exist"));
}

// Write, then merge back, with every file chosen on the text screens.
TEST_F(FileScreensTest, WriteAndMergeThroughTheTextScreens) {
  ScopedReporterMode text(ReporterMode::Text);
  TempDir dataDir;
  std::filesystem::create_directories(dataDir.path() / "passwdData");
  OtherRun run;
  run.paths.settingsPath = dataDir.str() + "/passwdData/PasswdSettings.ini";
  run.paths.scratchPath = run.paths.workingPath = dataDir.str() + "/passwdData/PASSWD";
  run.masterPassword = "correct horse";
  run.session.enterMasterPassword = [](SecretString& out) {
    out = "correct horse";
    return kResultOk;
  };
  run.ctx.fileDialog = TextFileDialogHook(st);
  run.ctx.namesChosenFiles = true;
  SecretInput in;
  in.name = "Bank";
  in.password = "b-pass";
  // The table holds one secret, so the export and the merge have a record to carry.
  ASSERT_EQ(AddSecret(run.table, in, EditUi::Text, nullptr, nullptr), kAddDone);

  MessageRecorder rec;
  // The script holds two answers, one for the save screen WriteFile opens and one for the open
  // screen MergeFile opens; both pick sub/PASSWD_export.
  ASSERT_EQ(Start("1\n" + root + "/sub\n3\nPASSWD_export\n4\n" + "1\n" + root + "/sub\n3\nPASSWD_export\n4\n"), kTutOk);
  EXPECT_EQ(WriteFile(run.ctx), kSaveOk) << rec.Transcript();
  EXPECT_TRUE(rec.Saw(" File saved to " + root + "/sub/PASSWD_export")) << rec.Transcript();
  // After the export the working copy does not exist. The merge recreates it with one record and
  // leaves changes pending.
  EXPECT_FALSE(std::filesystem::exists(run.paths.workingPath));

  EXPECT_EQ(MergeFile(run.ctx), kResultOk) << rec.Transcript();
  EXPECT_TRUE(rec.Saw(" Opening " + root + "/sub/PASSWD_export"));
  EXPECT_EQ(run.table.count, 1);
  EXPECT_TRUE(run.ctx.changesPending);
  EXPECT_TRUE(std::filesystem::exists(run.paths.workingPath));
}

}  // namespace
}  // namespace quorvel::test
