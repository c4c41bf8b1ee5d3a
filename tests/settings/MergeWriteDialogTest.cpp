// Merge and write up to the point where a database is read or written: the dialogs, their
// messages and what a cancelled or failed choice leaves behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/FileDialogs.h"
#include "settings/MergeWrite.h"
#include "settings/SaveFixture.h"
#include "support/MessageRecorder.h"

namespace quorvel::test {
namespace {

// Answer installs a file dialog that records every spec it is asked with and returns a fixed
// result. It sets the chosen name only when one is given, so cancelled and failed answers leave
// the name untouched.
class MergeWriteDialogTest : public SaveTest {
 protected:
  void Answer(FileDialogResult r, std::string name = {}) {
    ctx.fileDialog = [this, r, name](const FileDialogSpec& spec, std::string& out) {
      asked.push_back(spec);
      if (!name.empty()) out = name;
      return r;
    };
  }
  std::vector<FileDialogSpec> asked;
};

TEST_F(MergeWriteDialogTest, CancelledMergeChangesNothing) {
  AnswerSink sink;
  Answer({kDialogCancelled, 0});
  // A cancelled merge is not an error: it returns kResultOk and shows exactly one notice.
  EXPECT_EQ(MergeFile(ctx), kResultOk);
  ASSERT_EQ(sink.messages.size(), 1u) << sink.Transcript();
  EXPECT_EQ(sink.messages[0].text, "The Open File command was cancelled!");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Open PASSWD File");
  EXPECT_EQ(asked[0].defaultName, "PASSWD");
  EXPECT_TRUE(asked[0].mustExist);
  // Two filters are offered; only the first one is checked here.
  ASSERT_EQ(asked[0].filters.size(), 2u);
  EXPECT_EQ(asked[0].filters[0].label, "PASSWD Files(passwd*)");
  EXPECT_EQ(asked[0].filters[0].pattern, "passwd*");
  EXPECT_FALSE(ctx.changesPending);
}

TEST_F(MergeWriteDialogTest, FailedOpenDialog) {
  AnswerSink sink;
  Answer({kDialogFailed, 0x3002});
  EXPECT_EQ(MergeFile(ctx), kResultOk);
  // The dialog's error code appears in hex in the message.
  EXPECT_TRUE(sink.Saw("GetOpenFileName Failed!\nError code returned was 0x3002.")) << sink.Transcript();
  EXPECT_TRUE(sink.Saw("OpenFileDialg on merge file failed!\nAborting merge..."));
  // No dialog at all behaves the same.
  AnswerSink none;
  // With no dialog installed, the merge reports the same abort message as a failed dialog.
  ctx.fileDialog = nullptr;
  EXPECT_EQ(MergeFile(ctx), kResultOk);
  EXPECT_TRUE(none.Saw("OpenFileDialg on merge file failed!\nAborting merge..."));
}

TEST_F(MergeWriteDialogTest, UnreadableOrEmptyMergeFile) {
  AnswerSink sink;
  Answer({kDialogChosen, 0}, Data("missing"));
  EXPECT_EQ(MergeFile(ctx), kResultOk);
  // A chosen file that cannot be read is reported as an open failure, and the merge is aborted.
  EXPECT_TRUE(sink.Saw("CreateFile Failed!\nUnable to open file for write.")) << sink.Transcript();
  EXPECT_TRUE(sink.Saw("OpenFileDialg on merge file failed!\nAborting merge..."));

  // An empty file is no database: merging it must not start creating a new one.
  AnswerSink empty;
  // A zero-byte file exists but holds nothing, so it is refused with its own message and
  // changesPending stays false.
  WriteFileBytes(Data("empty"), "");
  Answer({kDialogChosen, 0}, Data("empty"));
  EXPECT_EQ(MergeFile(ctx), kResultOk);
  EXPECT_TRUE(empty.Saw("holds no password database")) << empty.Transcript();
  EXPECT_FALSE(ctx.changesPending);
}

TEST_F(MergeWriteDialogTest, TextModeNamesTheFileBeingOpened) {
  ScopedReporterMode text(ReporterMode::Text);
  ctx.namesChosenFiles = true;  // as the text front end sets it
  AnswerSink sink;
  // The file is given content so that it exists, as the spec's mustExist requires.
  WriteFileBytes(Data("other"), "x");
  Answer({kDialogChosen, 0}, Data("other"));
  std::string name;
  EXPECT_EQ(OpenDatabaseFileDialog(ctx, name), kDialogChosen);
  EXPECT_EQ(name, Data("other"));
  EXPECT_TRUE(sink.Saw(" Opening " + Data("other")));
}

TEST_F(MergeWriteDialogTest, CancelledWriteChangesNothing) {
  AnswerSink sink;
  Answer({kDialogCancelled, 0});
  // A cancelled write still returns kSaveOk. The data folder staying empty shows that no file or
  // temporary file was made.
  EXPECT_EQ(WriteFile(ctx), kSaveOk);
  EXPECT_TRUE(sink.Saw("The Save File command was cancelled!"));
  EXPECT_TRUE(sink.Saw("SaveFileDialg for write file failed!\nAborting write..."));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Save Password Database File");
  EXPECT_TRUE(asked[0].confirmOverwrite);
  EXPECT_TRUE(std::filesystem::is_empty(data));
}

TEST_F(MergeWriteDialogTest, FailedSaveDialog) {
  AnswerSink sink;
  Answer({kDialogFailed, 0xFFFF});
  EXPECT_EQ(WriteFile(ctx), kSaveOk);
  // The error code is printed in lowercase hex, so 0xFFFF shows as 0xffff.
  EXPECT_TRUE(sink.Saw("GetSaveFileName Failed!\nError code returned was 0xffff.")) << sink.Transcript();
  EXPECT_TRUE(sink.Saw("SaveFileDialg for write file failed!\nAborting write..."));
}

TEST_F(MergeWriteDialogTest, FailedWriteKeepsAnExistingTargetWhole) {
  AnswerSink sink;
  // One record keeps the table from being empty, so no empty-table question comes between the
  // dialog and the writer.
  AddEmptyRecord(table);
  WriteFileBytes(Data("export"), "an earlier export\n");
  Answer({kDialogChosen, 0}, Data("export"));
  // The writer fails after writing one line; the earlier export must keep its exact bytes.
  ctx.writeDatabase = [](DatabaseSession&, LineWriter& out) {
    out.WriteNumber(1);
    ReportMessage("Error writing the database.");
    return kResultFailed;
  };
  EXPECT_EQ(WriteFile(ctx), kSaveFailed);
  EXPECT_EQ(ReadFileBytes(Data("export")), "an earlier export\n");
  EXPECT_FALSE(ctx.changesPending);
}

TEST_F(MergeWriteDialogTest, WriteGoesToTheChosenFileOnly) {
  ScopedReporterMode text(ReporterMode::Text);
  ctx.namesChosenFiles = true;  // as the text front end sets it
  AnswerSink sink;
  AddEmptyRecord(table);
  WriteFileBytes(paths.workingPath, "working\n");
  Answer({kDialogChosen, 0}, Data("export"));
  // WriteNumber right-aligns the number in 15 columns, giving the line checked below.
  ctx.writeDatabase = [](DatabaseSession&, LineWriter& out) { return out.WriteNumber(7) == kLineOk ? kResultOk : kResultFailed; };
  EXPECT_EQ(WriteFile(ctx), kSaveOk);
  EXPECT_EQ(ReadFileBytes(Data("export")), "              7\n");
  // Writing to a chosen file leaves the working file alone and marks no pending changes, but it
  // does set the file time text.
  EXPECT_EQ(ReadFileBytes(paths.workingPath), "working\n");
  EXPECT_FALSE(ctx.changesPending);
  EXPECT_FALSE(session.fileTimeText.empty());
  EXPECT_TRUE(sink.Saw(" File saved to " + Data("export"))) << sink.Transcript();
}

}  // namespace
}  // namespace quorvel::test
