// Kills a process in the middle of saving, hundreds of times, and checks that the working file is
// always one complete save: the previous one or the new one, never a mix or a stump.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "settings/SaveFixture.h"
#include "store/RecordEditing.h"

namespace quorvel::test {
namespace {

constexpr int kRounds = 300;
constexpr int kBodyLines = 3000;

// Forks a child that runs `saveForever`, kills it at a random moment and runs `check` on what it
// left. The first save happens before the kill window opens, so there is always a file.
void KillDuringSaves(SaveContext& ctx, const std::function<void(int generation)>& save,
                     const std::function<void(int round)>& check) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  save(0);
  for (int round = 0; round < kRounds; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int generation = 1;; ++generation) save(generation);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    check(round);
    if (::testing::Test::HasFailure()) return;
  }
  (void)ctx;
}

// The half-written files of killed saves: they show that the kills did land inside saves.
int InterruptedSaves(const std::string& folder) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind("PASSWD.tmp", 0) == 0) ++n;
  return n;
}

class SaveCrashTest : public SaveTest {};

TEST_F(SaveCrashTest, KilledSavesLeaveACompleteWorkingFile) {
  AddEmptyRecord(table);
  int generationWritten = 0;
  ctx.writeDatabase = [&generationWritten](DatabaseSession&, LineWriter& out) {
    out.WriteString("start " + std::to_string(generationWritten), 40);
    for (int i = 0; i < kBodyLines; ++i) out.WriteNumber(i);
    return out.WriteString("end", 10) > 0 ? kResultOk : kResultFailed;
  };
  auto save = [&](int generation) {
    generationWritten = generation;
    AnswerSink quiet;
    SaveDatabase(ctx);
  };
  auto check = [&](int round) {
    const std::string text = ReadFileBytes(paths.workingPath);
    ASSERT_EQ(text.rfind("start ", 0), 0u) << "round " << round;
    ASSERT_TRUE(text.size() > 4 && text.compare(text.size() - 4, 4, "end\n") == 0) << "round " << round;
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), kBodyLines + 2) << "round " << round;
  };
  KillDuringSaves(ctx, save, check);
  EXPECT_GT(InterruptedSaves(data), 10);
}

TEST_F(SaveCrashTest, KilledDatabaseSavesAlwaysLeaveAFileThatOpens) {
  constexpr int kSecrets = 150;
  for (int i = 0; i < kSecrets; ++i) {
    SecretInput in;
    in.name = "Secret " + std::to_string(1000 + i);
    in.location = "https://example.org/login";
    in.user = "someone@example.org";
    in.password = "pw-" + std::to_string(i);
    ASSERT_EQ(AddSecret(table, in, EditUi::Text, nullptr, nullptr), kAddDone);
  }
  auto save = [&](int generation) {
    // Every save differs (a changed password), so old and new files are told apart.
    std::int32_t r = FindRecordByName(table, "Secret 1000");
    CopyLimited(table.SysPW[r], "generation " + std::to_string(generation), kFieldMaxLength);
    AnswerSink quiet;
    SaveDatabase(ctx);
  };
  auto check = [&](int round) {
    OtherRun reader;
    reader.session.enterMasterPassword = [](SecretString& out) {
      out = "correct horse";
      return kResultOk;
    };
    AnswerSink quiet;
    ASSERT_EQ(OpenDatabase(reader.session, paths.workingPath), kResultOk) << "round " << round << "\n" << quiet.Transcript();
    ASSERT_EQ(reader.table.count, kSecrets) << "round " << round;
    std::int32_t r = FindRecordByName(reader.table, "Secret 1000");
    ASSERT_GT(r, 0);
    ASSERT_EQ(reader.table.SysPW[r]->view().rfind("generation ", 0), 0u) << "round " << round;
  };
  KillDuringSaves(ctx, save, check);
  EXPECT_GT(InterruptedSaves(data), 10);
}

}  // namespace
}  // namespace quorvel::test
