/*
 * Tests the severe-error dialog that offers to write a reset-instructions file. It checks the
 * repeated Yes/No/Cancel question, the pruning of backup-list entries on Cancel, and a Yes answer
 * that runs through an injected file dialog. After that, WriteTextResource writes the instructions
 * text with its placeholders filled in. The fixture seeds two backup-list entries, an executable
 * folder and a writable Desktop target. AnswerSink scripts the answers and records each message,
 * and ChooseInstructionsFile swaps in a dialog that records every spec it is shown.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/SaveFixture.h"
#include "settings/SevereError.h"
#include "support/MessageRecorder.h"

namespace quorvel::test {
namespace {

class SevereErrorTest : public SaveTest {
 protected:
  // Two entries are seeded so the Cancel tests can watch the newest go first and then the older
  // one. The Desktop folder is created so that the default target path can be opened for writing.
  SevereErrorTest() {
    settings.local.Append(Data("PASSWD_0"), "01-01-2024  10:00:00");
    settings.local.Append(Data("PASSWD_1"), "01-02-2024  10:00:00");
    ctx.executableFolder = "/opt/quorvel/bin";
    instructions = dir.str() + "/Desktop/ResetInstructions.txt";
    std::filesystem::create_directories(dir.path() / "Desktop");
  }
  // A dialog that picks `instructions` and remembers what it was asked.
  void ChooseInstructionsFile() {
    // The lambda reads `instructions` when the dialog runs, not when it is installed, so a test
    // may still change the path afterwards.
    ctx.fileDialog = [this](const FileDialogSpec& spec, std::string& name) {
      asked.push_back(spec);
      name = instructions;
      // The second value is the error code that the failure message prints in hex. It is zero here
      // because the dialog succeeds.
      return FileDialogResult{kDialogChosen, 0};
    };
  }

  std::string instructions;
  std::vector<FileDialogSpec> asked;
};

TEST_F(SevereErrorTest, NoAsksAgainWithTheOwnCaptionEachTime) {
  // Each No asks the same question again, so two Nos and a Cancel make exactly three questions,
  // each checked below for the same style, caption and text.
  AnswerSink sink({kIdNo, kIdNo, kIdCancel});
  EXPECT_EQ(SevereErrorDialog(ctx), kIdCancel);
  ASSERT_EQ(sink.questions, 3);
  for (const auto& m : sink.messages) {
    EXPECT_EQ(m.style, 0x23u);
    EXPECT_EQ(m.caption, "Select Yes, No, or Cancel");
    EXPECT_EQ(m.text.rfind("The error that was just encountered is a significant problem.", 0), 0u);
    EXPECT_NE(m.text.find("Do you wish to create the recover instructions file?"), std::string::npos);
  }
  EXPECT_EQ(MessageCaption(), nullptr);  // the caption was for those questions only
}

// Each Cancel removes the newest entry. PASSWD_1 goes first, then PASSWD_0, and a further Cancel
// on the empty list removes nothing.
TEST_F(SevereErrorTest, CancelDropsTheNewestListEntry) {
  AnswerSink sink({kIdCancel});
  EXPECT_EQ(SevereErrorDialog(ctx), kIdCancel);
  ASSERT_EQ(settings.local.Count(), 1);
  EXPECT_EQ(settings.local.BackupFileName[0], Data("PASSWD_0"));
  AnswerSink again({kIdCancel});
  SevereErrorDialog(ctx);
  EXPECT_EQ(settings.local.Count(), 0);
  SevereErrorDialog(ctx);  // an empty list stays empty
  EXPECT_EQ(settings.local.Count(), 0);
}

TEST_F(SevereErrorTest, YesWritesTheInstructionsWithPlaceholdersReplaced) {
  AnswerSink sink({kIdYes});
  ChooseInstructionsFile();
  // Yes is passed back as the result, and writing the file leaves both backup-list entries in
  // place.
  EXPECT_EQ(SevereErrorDialog(ctx), kIdYes);
  EXPECT_EQ(settings.local.Count(), 2);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Save Reset Instructions File");
  EXPECT_EQ(asked[0].defaultName, "ResetInstructions.txt");
  EXPECT_EQ(asked[0].defaultExtension, "txt");
  ASSERT_EQ(asked[0].filters.size(), 2u);
  EXPECT_EQ(asked[0].filters[0].label, "Text Files(ResetInstructions*.txt)");
  EXPECT_EQ(asked[0].filters[0].pattern, "*.txt");
  EXPECT_EQ(asked[0].filters[1].label, "All Files(*.*)");

  // The written text must contain no NUL bytes and no leftover placeholder names. Both
  // placeholders are replaced by real folders.
  const std::string text = ReadFileBytes(instructions);
  ASSERT_FALSE(text.empty()) << sink.Transcript();
  EXPECT_EQ(text.find('\0'), std::string::npos);
  EXPECT_EQ(text.find("SETTINGSLOCATION"), std::string::npos);
  EXPECT_EQ(text.find("EXECUTABLELOCATION"), std::string::npos);
  const std::string settingsFolder = data.substr(0, data.size() - 1);  // the settings path cut at its last "/"
  EXPECT_NE(text.find(settingsFolder), std::string::npos);
  EXPECT_NE(text.find("/opt/quorvel/bin"), std::string::npos);
}

TEST_F(SevereErrorTest, TextModeSaysWhereTheFileGoes) {
  ScopedReporterMode text(ReporterMode::Text);
  // In text mode the message starts with a blank and ends with the full chosen path.
  ctx.namesChosenFiles = true;  // as the text front end sets it
  AnswerSink sink({kIdYes});
  ChooseInstructionsFile();
  SevereErrorDialog(ctx);
  EXPECT_TRUE(sink.Saw(" The Save Reset Instructions File will be saved at " + instructions)) << sink.Transcript();
}

TEST_F(SevereErrorTest, YesThenCancelledDialogWritesNothing) {
  AnswerSink sink({kIdYes});
  // Cancelling the file dialog gets its own message and not the failure message, and no file is
  // created.
  ctx.fileDialog = [](const FileDialogSpec&, std::string&) { return FileDialogResult{kDialogCancelled, 0}; };
  EXPECT_EQ(SevereErrorDialog(ctx), kIdYes);
  EXPECT_TRUE(sink.Saw("The Save Reset Instructions File command was cancelled!"));
  EXPECT_FALSE(sink.Saw("SaveFileDialg for text file failed!"));
  EXPECT_FALSE(std::filesystem::exists(instructions));
}

TEST_F(SevereErrorTest, YesThenFailedDialogReportsIt) {
  AnswerSink sink({kIdYes});
  // A failed dialog produces two messages: one with the returned code and one saying the write is
  // aborted.
  ctx.fileDialog = [](const FileDialogSpec&, std::string&) { return FileDialogResult{kDialogFailed, 0x3003}; };
  SevereErrorDialog(ctx);
  EXPECT_TRUE(sink.Saw("SaveTextHelpFile Failed!\nError code returned was 0x3003.")) << sink.Transcript();
  EXPECT_TRUE(sink.Saw("SaveFileDialg for text file failed!\nAborting write..."));
}

TEST_F(SevereErrorTest, UncreatableInstructionsFile) {
  AnswerSink sink({kIdYes});
  // The parent folder is never created, so opening the file for writing fails even though the
  // dialog reported a choice.
  instructions = dir.str() + "/missing-folder/ResetInstructions.txt";
  ChooseInstructionsFile();
  SevereErrorDialog(ctx);
  EXPECT_TRUE(sink.Saw("CreateFile Failed!\nUnable to open file for write.")) << sink.Transcript();
  EXPECT_TRUE(sink.Saw("SaveFileDialg for text file failed!\nAborting write..."));
}

TEST_F(SevereErrorTest, NobodyToAnswerGivesUpInsteadOfAskingForEver) {
  {
    AnswerSink sink;  // No, for ever
    EXPECT_EQ(SevereErrorDialog(ctx), kIdCancel);
    // When every answer is No, the dialog must give up with Cancel after more than one question
    // but no more than a hundred.
    EXPECT_GT(sink.questions, 1);
    EXPECT_LE(sink.questions, 100);
  }
  ScopedReporterMode brief(ReporterMode::Brief);
  // With canAskUser false, Cancel comes back without a single question being asked.
  ctx.canAskUser = false;  // as brief mode sets it
  AnswerSink sink;
  EXPECT_EQ(SevereErrorDialog(ctx), kIdCancel);
  EXPECT_EQ(sink.questions, 0);
}

TEST_F(SevereErrorTest, WriteTextResourceFailures) {
  AnswerSink sink;
  // An empty pair list means no substitution. The path's folder does not exist, so the file cannot
  // be created and the message suggests another location.
  EXPECT_EQ(WriteTextResource(kResetInstructionsResource, dir.str() + "/no/such/file.txt", {}), kTextCannotCreate);
  EXPECT_TRUE(sink.Saw("unable to create the output text file...\nYour disk may be full or you might not have "
                       "permission to write to this folder.\nTry a different location."));
  // /dev/full opens but rejects every write with "no space", which separates a write failure from
  // a create failure. The check is skipped where the device does not exist.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(WriteTextResource(kResetInstructionsResource, "/dev/full", {}), kTextCannotWrite);
    EXPECT_TRUE(sink.Saw("An error occurred while creating the /dev/full file.\nYour disk may be full"));
  }
  // No pairs: the text as carried, placeholders and all.
  const std::string plain = dir.str() + "/plain.txt";
  EXPECT_EQ(WriteTextResource(kResetInstructionsResource, plain, {}), kTextWritten);
  EXPECT_NE(ReadFileBytes(plain).find("SETTINGSLOCATION"), std::string::npos);
}

// The instructions file is written through the name chosen (a link stays a link) and, made new,
// is private: it names where the user's data lies.
TEST_F(SevereErrorTest, WriteTextResourceThroughTheNameAndPrivate) {
  AnswerSink sink;
  const std::string made = dir.str() + "/made.txt";
  // A newly created file must carry owner read and write permission only, with no group or other
  // access.
  ASSERT_EQ(WriteTextResource(kResetInstructionsResource, made, {}), kTextWritten);
  EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string link = dir.str() + "/link.txt";
  std::filesystem::create_symlink(made, link);
  // Writing through a symlink replaces the target's contents and keeps the link itself, so the
  // substitution shows up in `made`.
  ASSERT_EQ(WriteTextResource(kResetInstructionsResource, link, {{"SETTINGSLOCATION", "/x"}}), kTextWritten);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(made).find("SETTINGSLOCATION"), std::string::npos);
}

// FolderOf keeps the text before the last slash, and a name with no slash becomes "/".
TEST(FolderOf, CutsBeforeTheLastSlash) {
  EXPECT_EQ(FolderOf("/home/u/.local/share/passwdData/PasswdSettings.ini"), "/home/u/.local/share/passwdData");
  EXPECT_EQ(FolderOf("PasswdSettings.ini"), "/");
  EXPECT_EQ(FolderOf("/x"), "");
}

}  // namespace
}  // namespace quorvel::test
