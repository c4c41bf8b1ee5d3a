// Merging real database files: what survives by its dates, and what the merge must not change.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "settings/MergeWrite.h"
#include "settings/SaveFixture.h"
#include "store/RecordEditing.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"

namespace quorvel::test {
namespace {

// One record to seed a table with; Fill gives every secret the same location and user, so only the
// name, password, date and live flag differ between records.
struct Secret {
  const char* name;
  const char* password;
  const char* date;  // record date and the date of every field
  // A secret with live set to false is added and then deleted, so the table keeps it as a deleted
  // record that carries the given date.
  bool live = true;
};

// Adds each secret through AddSecret and finds its record number by name. It deletes the record if
// the secret is not live, then writes the secret's date into the record date and into all four
// field tags. Merge outcomes therefore depend only on the dates given here. It ends by rebuilding
// derived state and sorting the table.
void Fill(SecretTable& table, const std::vector<Secret>& secrets) {
  for (const Secret& s : secrets) {
    SecretInput in;
    in.name = s.name;
    in.location = "https://example.org";
    in.user = "me";
    in.password = s.password;
    // An ASSERT inside a void helper returns only from Fill, not from the calling test, which goes
    // on and reports the failure at its end.
    ASSERT_EQ(AddSecret(table, in, EditUi::Text, nullptr, nullptr), kAddDone) << s.name;
    std::int32_t r = FindRecordByName(table, s.name);
    ASSERT_GT(r, 0);
    if (!s.live) {
      // The date is written after the delete, so whatever the delete changed in the record date is
      // replaced by the secret's own date.
      ASSERT_EQ(DeleteSecret(table, r, nullptr), r);
    }
    ASSERT_EQ(CopyLimited(table.SysPWdat[r], s.date, kTagTextMax), 0);
    // One parsed time goes into every field tag, so per-field dates never disagree with the record
    // date.
    std::tm t = ParseTag(s.date);
    FieldTags& tags = *table.SysTags[r];
    tags.name = tags.location = tags.user = tags.password = t;
  }
  // The arrays were edited directly above, so derived state is rebuilt before the table is sorted
  // and merged.
  RebuildDerivedState(table);
  SortAndMergeTable(table);
}

// name -> "live:password" or "deleted", for comparing whole tables.
std::map<std::string, std::string> Snapshot(const SecretTable& table) {
  std::map<std::string, std::string> out;
  // Records are numbered from 1 to count inclusive. Slots without a name are skipped.
  for (std::int32_t r = 1; r <= table.count; ++r) {
    if (!table.SysName[r]) continue;
    std::string state = table.IsLive(r) ? "live:" + std::string(table.SysPW[r] ? table.SysPW[r]->view() : "")
                                        : std::string("deleted");
    // Each value has the form "live:b-pass 03-01-2024  10:00:00" or "deleted <date>", so equal
    // snapshots mean equal state, password and date. The map is keyed by name, so of two records
    // with one name only the later one is kept.
    out[std::string(table.SysName[r]->view())] = state + " " + (table.SysPWdat[r] ? table.SysPWdat[r]->c_str() : "");
  }
  return out;
}

class MergeFileTest : public SaveTest {
 protected:
  MergeFileTest() {
    session.enterMasterPassword = [this](SecretString& out) {
      ++prompts;
      // The first five prompts get `typed`; the sixth ends the program, so a wrong password cannot
      // keep the merge asking forever.
      if (prompts > 5) return kEndProgram;
      out = typed;
      return kResultOk;
    };
  }
  // Writes `secrets` to `file` under `password`, as another run would have.
  void MakeOtherFile(const std::string& file, const char* password, const std::vector<Secret>& secrets) {
    // A separate run with its own table and password, so the file is written exactly as another
    // session would write it.
    OtherRun other;
    other.masterPassword = password;
    Fill(other.table, secrets);
    AnswerSink quiet;
    ASSERT_EQ(SaveDatabase(other.ctx, file), kSaveOk) << quiet.Transcript();
  }
  void ChooseFile(const std::string& file) {
    // The file name is captured by value because the dialog callback outlives this call.
    ctx.fileDialog = [file](const FileDialogSpec&, std::string& name) {
      name = file;
      return FileDialogResult{kDialogChosen, 0};
    };
  }
  // Opens `file` in a fresh run with `password`: the table, or a failure.
  ::testing::AssertionResult Reopen(const std::string& file, const char* password, SecretTable*& out) {
    // The run is kept in a member so the table pointer handed back stays valid after Reopen
    // returns. Each call replaces the previous run, which makes earlier pointers dangle.
    reopened = std::make_unique<OtherRun>();
    reopened->session.enterMasterPassword = [password](SecretString& s) {
      s = password;
      return kResultOk;
    };
    AnswerSink quiet;
    int rc = OpenDatabase(reopened->session, file);
    if (rc != kResultOk) return ::testing::AssertionFailure() << "open gave " << rc << "\n" << quiet.Transcript();
    out = &reopened->table;
    return ::testing::AssertionSuccess();
  }

  // The default matches the password the other files are saved under, not the fixture's own master
  // password.
  std::string typed = "other secret";
  int prompts = 0;
  std::unique_ptr<OtherRun> reopened;
};

const std::vector<Secret> kMine = {
    {"Bank", "b-pass", "03-01-2024  10:00:00"},
    {"Mail", "m-pass", "03-01-2024  10:00:00"},
    {"Shop", "s-pass", "03-01-2024  10:00:00"},
};

// Merging an identical file under the same password must add no duplicates and change no record.
// It still marks changes as pending.
TEST_F(MergeFileTest, MergingACopyChangesNothing) {
  Fill(table, kMine);
  typed = "correct horse";
  MakeOtherFile(Data("copy"), "correct horse", kMine);
  const auto before = Snapshot(table);
  ChooseFile(Data("copy"));
  AnswerSink sink;
  EXPECT_EQ(MergeFile(ctx), kResultOk) << sink.Transcript();
  EXPECT_EQ(Snapshot(table), before);
  EXPECT_EQ(table.count, 3);
  EXPECT_TRUE(ctx.changesPending);
}

// Bank was deleted there on 04-01 after its 03-01 change here, so the deletion wins. Mail was
// deleted there on 04-01 but edited here on 05-01, so the edit survives. Travel exists only there
// and is added.
TEST_F(MergeFileTest, LaterDeletionThereDeletesHereNewerEditHereSurvives) {
  Fill(table, {{"Bank", "b-pass", "03-01-2024  10:00:00"},
               {"Mail", "m-newer", "05-01-2024  10:00:00"},
               {"Shop", "s-pass", "03-01-2024  10:00:00"}});
  MakeOtherFile(Data("other"), "other secret",
                {{"Bank", "b-pass", "04-01-2024  10:00:00", false},   // deleted after our last change
                 {"Mail", "m-pass", "04-01-2024  10:00:00", false},   // deleted before our edit
                 {"Travel", "t-pass", "04-01-2024  10:00:00"}});      // new over there
  ChooseFile(Data("other"));
  AnswerSink sink;
  ASSERT_EQ(MergeFile(ctx), kResultOk) << sink.Transcript();
  auto merged = Snapshot(table);
  EXPECT_EQ(merged["Bank"].rfind("deleted", 0), 0u) << merged["Bank"];
  EXPECT_EQ(merged["Mail"].rfind("live:m-newer", 0), 0u) << merged["Mail"];
  EXPECT_EQ(merged["Shop"].rfind("live:s-pass", 0), 0u);
  EXPECT_EQ(merged["Travel"].rfind("live:t-pass", 0), 0u);

  // The working file holds the merged table under the user's own password.
  SecretTable* back = nullptr;
  // The merge also saved the working file, which must open with the user's password and hold the
  // same merged table.
  ASSERT_TRUE(Reopen(paths.workingPath, "correct horse", back));
  EXPECT_EQ(Snapshot(*back), merged);
}

TEST_F(MergeFileTest, MasterPasswordSurvivesTheMerge) {
  Fill(table, kMine);
  MakeOtherFile(Data("other"), "other secret", {{"Travel", "t-pass", "04-01-2024  10:00:00"}});
  ChooseFile(Data("other"));
  AnswerSink sink;
  ASSERT_EQ(MergeFile(ctx), kResultOk) << sink.Transcript();
  EXPECT_EQ(masterPassword, "correct horse");
  EXPECT_FALSE(loadFailed);
  SecretTable* back = nullptr;
  EXPECT_TRUE(Reopen(paths.workingPath, "correct horse", back));
  EXPECT_FALSE(Reopen(paths.workingPath, "other secret", back));
}

// A save first gives a working file to compare against. Clearing changesPending then shows that
// the failed merge does not set it again.
TEST_F(MergeFileTest, WrongPasswordLeavesTheTableAsItWas) {
  Fill(table, kMine);
  ASSERT_EQ(SaveDatabase(ctx), kSaveOk);
  const std::string workingBefore = ReadFileBytes(paths.workingPath);
  ctx.changesPending = false;
  MakeOtherFile(Data("other"), "other secret", {{"Travel", "t-pass", "04-01-2024  10:00:00"}});
  const auto before = Snapshot(table);
  // Every prompt is answered wrongly, so the merge ends through the prompt limit of five.
  typed = "not it";
  ChooseFile(Data("other"));
  AnswerSink sink;
  int rc = MergeFile(ctx);
  EXPECT_NE(rc, kResultOk);
  EXPECT_EQ(Snapshot(table), before);
  EXPECT_EQ(table.count, 3);
  EXPECT_EQ(masterPassword, "correct horse");
  EXPECT_FALSE(loadFailed);  // later saves of the user's own table still work
  EXPECT_EQ(ReadFileBytes(paths.workingPath), workingBefore);
  EXPECT_FALSE(ctx.changesPending);
  EXPECT_EQ(SaveDatabase(ctx), kSaveOk);
}

TEST_F(MergeFileTest, BadFileLeavesTheTableAsItWas) {
  Fill(table, kMine);
  WriteFileBytes(Data("garbage"), "this is not a database\n");
  const auto before = Snapshot(table);
  ChooseFile(Data("garbage"));
  AnswerSink sink;
  EXPECT_NE(MergeFile(ctx), kResultOk);
  EXPECT_EQ(Snapshot(table), before);
  EXPECT_EQ(masterPassword, "correct horse");
  EXPECT_FALSE(loadFailed);
}

TEST_F(MergeFileTest, WrittenFileOpensWithTheSamePasswordAndTable) {
  Fill(table, kMine);
  ChooseFile(Data("export"));
  AnswerSink sink;
  ASSERT_EQ(WriteFile(ctx), kSaveOk) << sink.Transcript();
  // WriteFile writes only the chosen file; no working file is created.
  EXPECT_FALSE(std::filesystem::exists(paths.workingPath));
  SecretTable* back = nullptr;
  ASSERT_TRUE(Reopen(Data("export"), "correct horse", back));
  EXPECT_EQ(Snapshot(*back), Snapshot(table));
}

}  // namespace
}  // namespace quorvel::test
