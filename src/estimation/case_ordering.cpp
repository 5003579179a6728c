// The analysis order of the case table: the census (cases by group value,
// the group table filled), then the time order within each group and the
// failures ahead of the censored cases at equal times. The arrangement is
// exactly that of the sorts of shell_sort.h and time_order.h, since it
// decides where each identification value ends up in the report.
#include "estimation/case_ordering.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/case_table.h"
#include "base/program_end.h"
#include "estimation/shell_sort.h"
#include "estimation/time_order.h"

namespace {

double TimeValue(StoredReal value) { return static_cast<double>(ToLongDouble(value)); }

// Puts the entries first to first + n - 1 of one column in the order
// `from` gives (from[k] is the index, from first, of the entry that goes
// to first + k), through `scratch` of n entries.
template <typename T>
void Rearrange(CaseColumn<T>& column, int first, int n, const std::uint32_t* from, void* scratch) {
  if (!column.block) return;
  T* copy = static_cast<T*>(scratch);
  T* entries = &column[first];
  for (int k = 0; k < n; ++k) copy[k] = entries[from[k]];
  std::copy(copy, copy + n, entries);
}

// Moves whole cases: time, group, identification, status and stratum.
void RearrangeCases(CaseTable& table, int first, int n, const std::uint32_t* from, void* scratch) {
  Rearrange(table.caseTime, first, n, from, scratch);
  Rearrange(table.caseGroup, first, n, from, scratch);
  Rearrange(table.caseId, first, n, from, scratch);
  Rearrange(table.caseCensored, first, n, from, scratch);
  Rearrange(table.caseStratum, first, n, from, scratch);
}

// The group values' ranks among the distinct values. A census has few
// distinct values as a rule; they are kept in order as they are met, and
// only beyond a handful are all the values sorted to find them.
std::uint32_t GroupRanks(const CaseTable& table, int n, std::uint32_t* rank) {
  constexpr std::size_t Few = 32;
  std::vector<double> distinct;
  for (int i = 1; i <= n && distinct.size() <= Few; ++i) {
    const double value = TimeValue(table.caseGroup[i]);
    auto at = std::lower_bound(distinct.begin(), distinct.end(), value);
    if (at == distinct.end() || *at != value) distinct.insert(at, value);
  }
  if (distinct.size() > Few) {
    distinct.resize(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) distinct[i - 1] = TimeValue(table.caseGroup[i]);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  }
  for (int i = 1; i <= n; ++i) {
    const double value = TimeValue(table.caseGroup[i]);
    rank[i - 1] = static_cast<std::uint32_t>(std::lower_bound(distinct.begin(), distinct.end(), value) - distinct.begin());
  }
  return static_cast<std::uint32_t>(distinct.size());
}

void ShellSortByGroup(CaseTable& table, int n) {
  bool ordered = true;  // then no pass of the sort moves a case
  for (int i = 2; i <= n && ordered; ++i) ordered = !(table.caseGroup[i - 1] > table.caseGroup[i]);
  if (ordered) return;
  ReservedBlocks blocks;
  auto* rank = blocks.Reserve<std::uint32_t>(static_cast<std::size_t>(n));
  auto* from = blocks.Reserve<std::uint32_t>(static_cast<std::size_t>(n));
  if (!rank || !from) MemoryFailureStop();
  const std::uint32_t rankCount = GroupRanks(table, n, rank);
  if (!ShellSortByRank(rank, rankCount, n, from)) MemoryFailureStop();
  void* copy = blocks.Reserve<StoredReal>(static_cast<std::size_t>(n));
  if (!copy) MemoryFailureStop();
  RearrangeCases(table, 1, n, from, copy);
}
// Ends one run of equal group values of length `runLength` ending at `last`.
void CountGroup(CaseTable& table, int runLength, int last) {
  ++table.groupCount;
  if (table.groupCount <= MaxGroups) {
    table.groupSize[table.groupCount] = runLength;
    table.groupValue[table.groupCount] = table.caseGroup[last];
  }
}

void CountGroups(CaseTable& table, int n) {
  table.groupCount = 0;
  int run = 1;
  for (int i = 2; i <= n; ++i) {
    if (table.caseGroup[i] == table.caseGroup[i - 1]) {
      ++run;
    } else {
      CountGroup(table, run, i - 1);
      run = 1;
    }
  }
  CountGroup(table, run, n);
}

// The time order works on a copy of one group's times and the positions
// the cases came from; the cases are moved once, when it is done.
void PartitionSortByTime(CaseTable& table, int first, int last, double* time, std::uint32_t* from) {
  const int n = last - first + 1;
  for (int k = 0; k < n; ++k) {
    time[k] = TimeValue(table.caseTime[first + k]);
    from[k] = static_cast<std::uint32_t>(k);
  }
  std::fill(time + n, time + n + TimeOrderReach, 0.0);
  if (!PartitionSortTimes(time, from, n, TimeOrderPlainDepth(n))) MemoryFailureStop();
  RearrangeCases(table, first, n, from, time);  // the times are no longer needed
}

void OrderTiedRuns(CaseTable& table, int first, int last) {
  int runStart = first;
  for (int i = first + 1; i <= last + 1; ++i) {
    if (i <= last && table.caseTime[i] == table.caseTime[runStart]) continue;
    if (i - 1 > runStart) OrderTiedCases(table, runStart, i - 1);
    runStart = i;
  }
}

}  // namespace

void SortCasesByGroup(CaseTable& table) {
  int n = table.caseCount;
  if (n < 1) {
    // Callers never ask for the census of no case; leave a table that
    // describes no group rather than one read from the previous pass.
    table.groupCount = 0;
    return;
  }
  ShellSortByGroup(table, n);
  CountGroups(table, n);
}

void SortCasesByTime(CaseTable& table) {
  int longest = 0;
  for (int g = 1; g <= table.groupCount; ++g) longest = std::max(longest, static_cast<int>(table.groupSize[g]));
  ReservedBlocks blocks;
  auto* time = blocks.Reserve<double>(static_cast<std::size_t>(longest) + TimeOrderReach);
  auto* from = blocks.Reserve<std::uint32_t>(static_cast<std::size_t>(longest));
  if (!time || !from) MemoryFailureStop();
  for (int g = 1; g <= table.groupCount; ++g) {
    PartitionSortByTime(table, table.GroupFirst(g), table.GroupLast(g), time, from);
  }
  for (int g = 1; g <= table.groupCount; ++g) OrderTiedRuns(table, table.GroupFirst(g), table.GroupLast(g));
}

// The exchanges of every position p with the first failure after it: once
// p holds a failure nothing more moves it, so each censored p is exchanged
// with the first failure q after it, and as every position between p and q
// is censored, the next censored position's first failure lies beyond q.
void OrderTiedCases(CaseTable& table, int a, int b) {
  int q = a;
  for (int p = a; p <= b - 1; ++p) {
    if (table.IsFailure(p)) continue;
    if (q <= p) q = p + 1;
    while (q <= b && !table.IsFailure(q)) ++q;
    if (q > b) return;  // no failure after p, nor after any later position
    std::swap(table.caseId[p], table.caseId[q]);
    if (table.caseStratum.block) std::swap(table.caseStratum[p], table.caseStratum[q]);
    table.caseCensored[q] = 1;
    table.caseCensored[p] = 0;
  }
}
