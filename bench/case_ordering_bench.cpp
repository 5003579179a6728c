// Ordering the cases: the census and the time order, on the shapes of
// data files that matter for the partition sort, at the default 5000
// cases and at a million. Every shape should cost about the same per case:
// none may make the ordering quadratic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/case_table.h"
#include "estimation/case_ordering.h"

namespace {

enum Shape {
  Shuffled,  // two groups, times of 1 to 1000 in no order
  Ascending,
  AscendingWithTies,
  Descending,
  DescendingWithTies,
  AllEqual,
  ShuffledFewTimes,  // ten distinct times
  OrganPipe,         // ascending, then descending
  SawTooth,          // ascending teeth of the square root of n cases
  LeastAtTheEnd,     // ascending, then the least: every pivot the least of its range
  GroupedTwoGroups,  // the file in group order, each group shuffled
};

struct Record {
  float group;
  float time;
};

std::vector<Record> MakeRecords(Shape shape, int n) {
  std::vector<Record> records;
  unsigned seed = 2024;
  const int tooth = std::max(2, static_cast<int>(std::sqrt(double(n))));
  for (int i = 1; i <= n; ++i) {
    seed = seed * 1103515245u + 12345u;
    float time = 0;
    float group = 1;
    switch (shape) {
      case Shuffled:
        time = float((seed >> 8) % 1000 + 1);
        group = float((seed >> 20) % 2 + 1);
        break;
      case Ascending: time = float(i); break;
      case AscendingWithTies: time = float(i / 4 + 1); break;
      case Descending: time = float(n + 1 - i); break;
      case DescendingWithTies: time = float((n - i) / 4 + 1); break;
      case AllEqual: time = 7; break;
      case ShuffledFewTimes: time = float((seed >> 8) % 10 + 1); break;
      case OrganPipe: time = float(i <= n / 2 ? i : n + 1 - i); break;
      case SawTooth: time = float((i - 1) % tooth + 1); break;
      case LeastAtTheEnd: time = float(i == n ? 1 : i + 1); break;
      case GroupedTwoGroups:
        time = float((seed >> 8) % 100000 + 1);
        group = i <= n / 2 ? 1.0f : 2.0f;
        break;
    }
    records.push_back({group, time});
  }
  return records;
}

void OrderCases(benchmark::State& state) {
  const int n = static_cast<int>(state.range(1));
  static CaseTable table;
  if (table.capacity < n || !table.caseTime.block) {
    if (!ReserveCaseTable(table, false, std::max(n, MaxCases))) {
      state.SkipWithError("no case table");
      return;
    }
  }
  const std::vector<Record> records = MakeRecords(static_cast<Shape>(state.range(0)), n);
  for (auto _ : state) {
    state.PauseTiming();
    table.caseCount = n;
    for (int i = 1; i <= n; ++i) {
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
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(OrderCases)
    ->ArgNames({"shape", "cases"})
    ->ArgsProduct({{Shuffled, Ascending, AscendingWithTies, Descending, DescendingWithTies, AllEqual, ShuffledFewTimes,
                    OrganPipe, SawTooth, LeastAtTheEnd, GroupedTwoGroups},
                   {MaxCases, 1000000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
