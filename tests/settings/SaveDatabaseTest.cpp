/*
 * SaveDatabase is tested with a scripted writer on the fixture's table. The tests cover saving to
 * the working file and to another path, and show that a failing writer leaves the previous file
 * whole with no temporary files. They also cover targets that cannot be opened, the question
 * before an empty table is saved, refusal while a load has failed, and a recovered scratch file
 * counting as pending. The fixture sends ctx.writeDatabase to the FakeWriter member and adds one
 * empty record, so the table is not empty unless a test frees it. Leftovers lists anything in the
 * data folder besides the working file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/SaveFixture.h"

namespace quorvel::test {
namespace {

// A writer that writes `lines` lines and then succeeds, or fails when failAfter is reached.
struct FakeWriter {
  int lines = 3;
  int failAfter = -1;
  // Counts the writer's invocations, which lets tests prove the writer was never reached.
  int calls = 0;
  int operator()(DatabaseSession&, LineWriter& out) {
    ++calls;
    for (int i = 0; i < lines; ++i) {
      if (i == failAfter) {
        ReportMessage("Error writing the database.");
        return kResultFailed;
      }
      if (out.WriteNumber(i) != kLineOk) return kResultFailed;
    }
    return kResultOk;
  }
};

class SaveDatabaseTest : public SaveTest {
 protected:
  SaveDatabaseTest() {
    // The callback forwards to the member through this, so tests can change the writer's fields
    // after construction.
    ctx.writeDatabase = [this](DatabaseSession& s, LineWriter& out) { return writer(s, out); };
    AddEmptyRecord(table);
  }
  // Files in the data folder other than the working file: what a save may have left behind.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data))
      if (e.path().string() != paths.workingPath) names.push_back(e.path().filename().string());
    return names;
  }
  FakeWriter writer;
};

TEST_F(SaveDatabaseTest, SavesToTheWorkingFileAndMarksChanges) {
  AnswerSink sink;
  EXPECT_EQ(SaveDatabase(ctx), kSaveOk);
  // Three lines, 0, 1 and 2, each right-aligned in 15 columns.
  EXPECT_EQ(ReadFileBytes(paths.workingPath), "              0\n              1\n              2\n");
  EXPECT_TRUE(ctx.changesPending);
  EXPECT_FALSE(settings.saveFailed);
  // No temporary file is left beside the working file after a good save.
  EXPECT_TRUE(Leftovers().empty());
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SaveDatabaseTest, FailingWriterLeavesThePreviousFileWhole) {
  WriteFileBytes(paths.workingPath, "previous complete database\n");
  AnswerSink sink;
  // 700 lines are written before the failure, so the save fails partway through a large body.
  writer.lines = 1000;
  writer.failAfter = 700;
  EXPECT_EQ(SaveDatabase(ctx), kSaveFailed);
  EXPECT_EQ(ReadFileBytes(paths.workingPath), "previous complete database\n");
  EXPECT_TRUE(settings.saveFailed);
  EXPECT_FALSE(ctx.changesPending);
  EXPECT_TRUE(Leftovers().empty());
  EXPECT_TRUE(sink.Saw("Error writing the database."));
}

TEST_F(SaveDatabaseTest, UnopenableTargets) {
  AnswerSink sink;
  // The folder does not exist. Saving to the working file reports a scratch-file message, while
  // saving to another path reports an output-file message with the name. The writer is never
  // called.
  paths.workingPath = dir.str() + "/gone/PASSWD";
  EXPECT_EQ(SaveDatabase(ctx), kSaveCannotOpen);
  EXPECT_TRUE(sink.Saw("unable to open scratch file for write."));
  const std::string other = dir.str() + "/gone/copy";
  EXPECT_EQ(SaveDatabase(ctx, other), kSaveCannotOpen);
  EXPECT_TRUE(sink.Saw("unable to open output file for write.\nfile name = " + other));
  EXPECT_TRUE(settings.saveFailed);
  EXPECT_EQ(writer.calls, 0);
}

TEST_F(SaveDatabaseTest, EmptyTableAsksUnlessFirstRun) {
  FreeTable(table);
  WriteFileBytes(paths.workingPath, "keep me\n");
  {
    // Answering No skips the write but still returns kSaveOk. The old file stays as it was, and
    // nothing is marked pending.
    AnswerSink sink({kIdNo});
    EXPECT_EQ(SaveDatabase(ctx), kSaveOk);
    EXPECT_TRUE(sink.Saw("You are about to save an empty PASSWD file.\nThis may wipe out existing password data.\n"
                         "Do you wish to save the file?"));
    EXPECT_EQ(ReadFileBytes(paths.workingPath), "keep me\n");
    EXPECT_FALSE(ctx.changesPending);
  }
  {
    AnswerSink sink({kIdYes});
    EXPECT_EQ(SaveDatabase(ctx), kSaveOk);
    EXPECT_EQ(writer.calls, 1);
  }
  // On a first run an empty table is saved without any question.
  firstRun = true;
  AnswerSink sink;
  EXPECT_EQ(SaveDatabase(ctx), kSaveOk);
  EXPECT_EQ(sink.questions, 0);
  EXPECT_EQ(writer.calls, 2);
}

// While the load has failed, saves to both the working file and another path are refused with one
// message each, and the writer is never called.
TEST_F(SaveDatabaseTest, RefusedWhileTheLoadFailed) {
  WriteFileBytes(paths.workingPath, "the file that could not be read\n");
  loadFailed = true;
  AnswerSink sink;
  EXPECT_EQ(SaveDatabase(ctx), kSaveFailed);
  EXPECT_EQ(SaveDatabase(ctx, Data("elsewhere")), kSaveFailed);
  EXPECT_EQ(writer.calls, 0);
  EXPECT_EQ(ReadFileBytes(paths.workingPath), "the file that could not be read\n");
  EXPECT_FALSE(ctx.changesPending);
  EXPECT_EQ(sink.messages.size(), 2u);
}

TEST_F(SaveDatabaseTest, SavingElsewhereLeavesTheWorkingFileAlone) {
  WriteFileBytes(paths.workingPath, "working\n");
  WriteFileBytes(Data("export"), "older export\n");
  AnswerSink sink;
  EXPECT_EQ(SaveDatabase(ctx, Data("export")), kSaveOk);
  EXPECT_EQ(ReadFileBytes(Data("export")), "              0\n              1\n              2\n");
  EXPECT_EQ(ReadFileBytes(paths.workingPath), "working\n");
  // Saving to another path does not mark the session as having pending changes.
  EXPECT_FALSE(ctx.changesPending);
}

TEST_F(SaveDatabaseTest, RecoveredScratchIsPending) {
  EXPECT_FALSE(ctx.changesPending);
  MarkRecoveredScratch(ctx);
  EXPECT_TRUE(ctx.changesPending);
}

}  // namespace
}  // namespace quorvel::test
