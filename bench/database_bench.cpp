// Opening and saving a database of 1,000 and 10,000 secrets in-process. Opening runs at hash
// cycles 1, so its time is the per-record cost (target: at most 3 µs a record); saving runs at
// hash cycles 18 after an unlock, and shows that a save does not pay the digest again (the
// digests_computed counter stays 0).
#include <benchmark/benchmark.h>

#include "BenchDatabase.h"
#include "dbfile/CipherResources.h"

namespace {

using namespace quorvel;
using namespace quorvel::bench;

void BM_Open(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = BenchFolder("open-" + std::to_string(n));
  {
    BenchSession s;
    s.options.hashCycles = 1;
    FillTable(s.table, n);
    if (!WriteBenchDatabase(s, path)) state.SkipWithError("cannot write the database");
  }
  for (auto _ : state) {
    BenchSession s;
    if (OpenDatabase(s.session, path) != kResultOk || s.table.count != n) state.SkipWithError("open failed");
    state.PauseTiming();
    FreeTable(s.table);
    state.ResumeTiming();
  }
  state.counters["us_per_record"] =
      benchmark::Counter(static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
  state.counters["bench_process_peak_MiB"] = PeakMiB();  // this whole benchmark process, table included
  std::filesystem::remove(path);
}

void BM_SaveAfterUnlock(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = BenchFolder("save-" + std::to_string(n));
  BenchSession s;
  s.options.hashCycles = 18;
  FillTable(s.table, n);
  if (!WriteBenchDatabase(s, path)) state.SkipWithError("cannot write the database");
  FreeTable(s.table);
  // Unlock as a run does: the digest is computed here, once.
  if (OpenDatabase(s.session, path) != kResultOk) state.SkipWithError("open failed");
  const std::uint64_t before = ProcessCipherState().digestMemo.computed;
  for (auto _ : state) {
    if (!WriteBenchDatabase(s, path)) state.SkipWithError("save failed");
  }
  state.counters["digests_computed"] = static_cast<double>(ProcessCipherState().digestMemo.computed - before);
  state.counters["bench_process_peak_MiB"] = PeakMiB();  // this whole benchmark process, table included
  std::filesystem::remove(path);
}

// Unlocking a database at hash cycles 18 as a run does (the pre-keys of the file, the digest,
// a record read), without the memo a run keeps after its first unlock: the digest's cost.
void BM_UnlockCycles18(benchmark::State& state) {
  const std::string path = BenchFolder("unlock-18");
  {
    BenchSession s;
    s.options.hashCycles = 18;
    FillTable(s.table, 1);
    if (!WriteBenchDatabase(s, path)) state.SkipWithError("cannot write the database");
  }
  for (auto _ : state) {
    ProcessCipherState().digestMemo.Drop();
    BenchSession s;
    if (OpenDatabase(s.session, path) != kResultOk) state.SkipWithError("open failed");
  }
  std::filesystem::remove(path);
}

BENCHMARK(BM_Open)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterUnlock)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnlockCycles18)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
