// Ordering 5000 cases: the census and the time order, on the shapes of
// data files that matter for the partition sort.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/case_table.h"
#include "estimation/case_ordering.h"

namespace {

enum Shape { Shuffled, Ascending, AscendingWithTies, Descending, DescendingWithTies, AllEqual, ShuffledFewTimes };

struct Record {
  float group;
  float time;
};

std::vector<Record> MakeRecords(Shape shape) {
  std::vector<Record> records;
  unsigned seed = 2024;
  for (int i = 1; i <= MaxCases; ++i) {
    seed = seed * 1103515245u + 12345u;
    float time = 0;
    switch (shape) {
      case Shuffled:
        time = float((seed >> 8) % 1000);
        break;
      case Ascending:
        time = float(i);
        break;
      case AscendingWithTies:
        time = float(i / 4);
        break;
      case Descending:
        time = float(MaxCases - i);
        break;
      case DescendingWithTies:
        time = float((MaxCases - i) / 4);
        break;
      case AllEqual:
        time = 7;
        break;
      case ShuffledFewTimes:
        time = float((seed >> 8) % 10);
        break;
    }
    records.push_back({shape == Shuffled ? float((seed >> 20) % 2 + 1) : 1.0f, time});
  }
  return records;
}

void OrderCases(benchmark::State& state) {
  static CaseTable table;
  static bool reserved = ReserveCaseTable(table);
  if (!reserved) {
    state.SkipWithError("no case table");
    return;
  }
  std::vector<Record> records = MakeRecords(static_cast<Shape>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    table.caseCount = MaxCases;
    for (int i = 1; i <= MaxCases; ++i) {
      table.caseGroup[i] = records[i - 1].group;
      table.caseTime[i] = records[i - 1].time;
      table.caseId[i] = float(i);
      table.caseCensored[i] = static_cast<std::uint8_t>(i % 3 == 0);
    }
    state.ResumeTiming();
    SortCasesByGroup(table);
    SortCasesByTime(table);
    benchmark::DoNotOptimize(table.caseId[1]);
  }
}

BENCHMARK(OrderCases)
    ->ArgName("shape")
    ->Arg(Shuffled)
    ->Arg(Ascending)
    ->Arg(AscendingWithTies)
    ->Arg(Descending)
    ->Arg(DescendingWithTies)
    ->Arg(AllEqual)
    ->Arg(ShuffledFewTimes)
    ->Unit(benchmark::kMillisecond);

}  // namespace
