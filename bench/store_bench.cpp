// Sort-and-merge of the secret table at several sizes: shuffled distinct names, a shuffled table
// where every name arrives twice, and the table a merge with a copy of the database makes (each
// file is read in its own sorted order, the copy's records appended after ours).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "store/SecretTable.h"
#include "store/SortAndMerge.h"
#include "store/TagTime.h"

namespace {

using namespace quorvel;

enum class Layout { kShuffled, kSortedCopies };

void Fill(SecretTable& t, int n, int copies, Layout layout = Layout::kShuffled) {
  std::vector<int> order;
  for (int c = 0; c < copies; ++c) {
    for (int i = 0; i < n / copies; ++i) order.push_back(i);
  }
  if (layout == Layout::kShuffled) {
    std::mt19937 rng(12345);
    std::shuffle(order.begin(), order.end(), rng);
  } else {
    // Each copy in name order ("secret 10" before "secret 2", as the file holds it).
    auto byName = [](int a, int b) { return std::to_string(a) < std::to_string(b); };
    for (int c = 0; c < copies; ++c) {
      std::sort(order.begin() + c * (n / copies), order.begin() + (c + 1) * (n / copies), byName);
    }
  }
  const std::tm older = ParseTag("01-01-2020  00:00:00");
  const std::tm newer = ParseTag("06-01-2020  00:00:00");
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::int32_t r = AddEmptyRecord(t);
    const std::tm& tag = (k % 2) ? newer : older;
    t.SysName[r] = std::make_unique<SecretString>((k % 3 ? "Secret " : "secret ") + std::to_string(order[k]));
    t.SysLocation[r] = std::make_unique<SecretString>("https://example.org/login");
    t.SysUN[r] = std::make_unique<SecretString>("user@example.org");
    t.SysPW[r] = std::make_unique<SecretString>("correct horse battery staple");
    t.SysPWdat[r] = std::make_unique<SecretString>((k % 2) ? "06-01-2020  00:00:00" : "01-01-2020  00:00:00");
    FieldTags& tags = *t.SysTags[r];
    tags.name = tags.location = tags.user = tags.password = tags.record = tag;
    tags.live = 1;
    t.ExData[r] = NewAuxList(tag);
  }
}

void SortAndMerge(benchmark::State& state, int copies, Layout layout = Layout::kShuffled) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    SecretTable t;
    ReserveTable(t, n + kCapacityHeadroom);
    Fill(t, n, copies, layout);
    state.ResumeTiming();
    SortAndMergeTable(t);
    benchmark::DoNotOptimize(t.count);
    state.PauseTiming();
    FreeTable(t);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

// A control for the two above: no sorting, no merging, only one visit to each record's objects
// (its strings, tags and list) in name order, as the merge pass makes them. What this costs per
// record at each size is the price of the memory walk alone, so growth here that outpaces n is
// the caches running out, not the algorithm.
void BM_VisitRecordsInNameOrder(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SecretTable t;
  ReserveTable(t, n + kCapacityHeadroom);
  Fill(t, n, 2);
  std::vector<std::int32_t> order(static_cast<std::size_t>(t.count));
  for (std::int32_t r = 1; r <= t.count; ++r) order[static_cast<std::size_t>(r - 1)] = r;
  std::stable_sort(order.begin(), order.end(), [&t](std::int32_t a, std::int32_t b) {
    return CompareNamesNoCase(t.SysName[a].get(), t.SysName[b].get()) < 0;
  });
  for (auto _ : state) {
    std::size_t sum = 0;
    for (const std::int32_t r : order) {
      for (const auto* slot : {&t.SysName, &t.SysLocation, &t.SysUN, &t.SysPW, &t.SysPWdat}) {
        sum += static_cast<unsigned char>((*slot)[r]->view().front());
      }
      sum += static_cast<std::size_t>(t.SysTags[r]->record.tm_mday + t.SysTags[r]->password.tm_mon);
      sum += t.ExData[r]->entries.size();
    }
    benchmark::DoNotOptimize(sum);
  }
  FreeTable(t);
  state.SetComplexityN(n);
}

void BM_SortAndMergeDistinct(benchmark::State& state) { SortAndMerge(state, 1); }
void BM_SortAndMergeDuplicated(benchmark::State& state) { SortAndMerge(state, 2); }
void BM_SortAndMergeTwoSortedCopies(benchmark::State& state) { SortAndMerge(state, 2, Layout::kSortedCopies); }

BENCHMARK(BM_SortAndMergeDistinct)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_SortAndMergeDuplicated)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_SortAndMergeTwoSortedCopies)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_VisitRecordsInNameOrder)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
