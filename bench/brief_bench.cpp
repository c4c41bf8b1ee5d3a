// The brief lookup as a user runs it: the whole program started with -x, -n and -w on a data
// folder of 1,000 or 10,000 secrets at hash cycles 18, timed from start to exit, with the
// child's peak resident memory (target: under 40 MiB at 10,000 secrets).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "BenchDatabase.h"

extern char** environ;

namespace {

using namespace quorvel::bench;

// Runs the program once; false when it did not exit with 0. peakKiB receives its peak RSS.
bool RunBrief(const std::string& base, const std::string& name, long& peakKiB) {
  std::vector<std::string> args = {QUORVEL_BINARY, "-x", base, "-n", name, "-w", kBenchPassword};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, QUORVEL_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_BriefLookup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int cycles = static_cast<int>(state.range(1));
  const std::string base = BenchFolder("brief-" + std::to_string(n) + "-" + std::to_string(cycles));
  if (!MakeDataFolder(base, n, cycles)) state.SkipWithError("cannot make the data folder");
  long peak = 0;
  for (auto _ : state) {
    if (!RunBrief(base, "Secret " + std::to_string(n / 2), peak)) state.SkipWithError("lookup failed");
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
  std::filesystem::remove_all(base);
}

// Hash cycles 18 as users run it; cycles 1 shows the cost beside the digest.
BENCHMARK(BM_BriefLookup)
    ->Args({1000, 18})->Args({10000, 18})->Args({1000, 1})->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
