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

class SaveCrashTest : public SaveTest {};

TEST_F(SaveCrashTest, KilledSavesLeaveACompleteWorkingFile) {
  AddEmptyRecord(table);
  int generationWritten = 0;
  ctx.writeDatabase = [&generationWritten](DatabaseSession&, LineWriter& out) {
    out.WriteString("start " + std::to_string(generationWritten), 40);
    for (int i = 0; i < kBodyLines; ++i) out.WriteNumber(i);
    return out.WriteString("end", 10) > 0 ? kDbOk : kDbFailed;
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
  // The half-written files of killed saves show that the kills did land inside saves.
  int interrupted = 0;
  for (const auto& e : std::filesystem::directory_iterator(data))
    if (e.path().filename().string().rfind("PASSWD.tmp", 0) == 0) ++interrupted;
  EXPECT_GT(interrupted, 10);
}

}  // namespace
}  // namespace quorvel::test
