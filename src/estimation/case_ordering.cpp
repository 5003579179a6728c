// The analysis order of the case table: the census (cases by group value,
// the group table filled), then the time order within each group and the
// failures ahead of the censored cases at equal times. The exchanges are
// exactly those of the sorts below, since they decide where each
// identification value ends up in the report.
#include "estimation/case_ordering.h"

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/case_table.h"
#include "estimation/shell_sort.h"

namespace {

// One case: the values of the four reordered columns at one position.
struct CaseValues {
  StoredReal time;
  StoredReal group;
  StoredReal id;
  std::uint8_t censored;
  StoredReal stratum;  // moves with the case when there is a strata column
};

CaseValues TakeCase(const CaseTable& table, int i) {
  return {table.caseTime[i], table.caseGroup[i], table.caseId[i], table.caseCensored[i],
          table.caseStratum.block ? table.caseStratum[i] : StoredReal(0)};
}

void PutCase(CaseTable& table, int i, const CaseValues& c) {
  table.caseTime[i] = c.time;
  table.caseGroup[i] = c.group;
  table.caseId[i] = c.id;
  table.caseCensored[i] = c.censored;
  if (table.caseStratum.block) table.caseStratum[i] = c.stratum;
}

void ShellSortByGroup(CaseTable& table, int n) {
  ShellSortPositions(
      n, [&table](int i) { return TakeCase(table, i); },
      [&table](int i, const CaseValues& c) { PutCase(table, i, c); },
      [&table](int i, const CaseValues& aside) { return table.caseGroup[i] > aside.group; });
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
// The upward scan reads up to three times beyond the range's end.
constexpr int ScanReach = 3;

// Sized for the table's capacity at its first use and kept for the run.
struct TimeOrder {
  std::vector<double> timeStore;
  std::vector<std::int32_t> fromStore;
  double* time = nullptr;
  std::int32_t* from = nullptr;

  void Reserve(int capacity) {
    if (fromStore.size() >= std::size_t(capacity) + 1) return;
    timeStore.resize(std::size_t(capacity) + 1 + ScanReach);
    fromStore.resize(std::size_t(capacity) + 1);
    time = timeStore.data();
    from = fromStore.data();
  }
  void Exchange(int a, int b) {
    std::swap(time[a], time[b]);
    std::swap(from[a], from[b]);
  }
};

TimeOrder order;

// The scans of a partition, four times at a step: on the shapes that make
// the partition sort quadratic they run over nearly the whole range.
// The first position from `i` up whose time is at least v (the pivot stops it).
inline int FirstAtLeast(const double* time, int i, double v) {
  if (time[i] >= v) return i;  // the common case, without the set-up
#if defined(__SSE2__)
  const __m128d pivot = _mm_set1_pd(v);
  for (;; i += 4) {
    const int low = _mm_movemask_pd(_mm_cmpge_pd(_mm_loadu_pd(time + i), pivot));
    const int high = _mm_movemask_pd(_mm_cmpge_pd(_mm_loadu_pd(time + i + 2), pivot));
    if (const int found = low | high << 2) return i + std::countr_zero(static_cast<unsigned>(found));
  }
#else
  while (time[i] < v) ++i;
  return i;
#endif
}

// The last position from `j` down to `left` whose time is at most v, or left.
inline int LastAtMost(const double* time, int j, int left, double v) {
  if (time[j] <= v || j <= left) return j;
#if defined(__SSE2__)
  const __m128d pivot = _mm_set1_pd(v);
  for (; j - 3 >= left; j -= 4) {
    const int low = _mm_movemask_pd(_mm_cmple_pd(_mm_loadu_pd(time + j - 3), pivot));
    const int high = _mm_movemask_pd(_mm_cmple_pd(_mm_loadu_pd(time + j - 1), pivot));
    if (const int found = low | high << 2) return j - 3 + std::bit_width(static_cast<unsigned>(found)) - 1;
  }
#endif
  while (!(time[j] <= v || j <= left)) --j;
  return j;
}

// One partition of L..R around the time at R (both scans stop at equal
// times); returns the pivot's final position. The last exchange of the
// scans is taken back at the end, so it is not made.
int PartitionByTime(int left, int right) {
  double* time = order.time;
  const double v = time[right];
  int i = left - 1;
  int j = right;
  for (;;) {
    i = FirstAtLeast(time, i + 1, v);
    j = LastAtMost(time, j - 1, left, v);
    if (j <= i) break;
    order.Exchange(i, j);
  }
  order.Exchange(i, right);
  return i;
}

// The two parts of a partition are disjoint, so sorting the smaller one by
// recursion and looping on the larger gives the result of the plain
// recursion with a depth of at most log2 of the range's length.
template <typename Finished>
void PartitionSort(int left, int right, Finished finished) {
  while (left < right && !finished(left, right)) {
    int i = PartitionByTime(left, right);
    if (i - left < right - i) {
      PartitionSort(left, i - 1, finished);
      left = i + 1;
    } else {
      PartitionSort(i + 1, right, finished);
      right = i - 1;
    }
  }
}

// A run of equal times: every part of it is one, so no shortcut applies.
void SortEqualTimes(int left, int right) {
  PartitionSort(left, right, [](int, int) { return false; });
}

// A range whose times never descend: each partition touches only the run
// of times equal to its pivot at the top (everything below is smaller, so
// the scans pass it as they would pass nothing), and the part below the
// pivot is again such a range. Sorting each run of equal times on its own
// therefore gives the same arrangement, without the scans over the rest.
bool SortedByRuns(int left, int right) {
  const double* time = order.time;
  for (int i = left + 1; i <= right; ++i) {
    if (time[i] < time[i - 1]) return false;
  }
  int runEnd = right;
  for (int i = right - 1; i >= left - 1; --i) {
    if (i >= left && time[i] == time[runEnd]) continue;
    if (runEnd - i > 1) SortEqualTimes(i + 1, runEnd);
    runEnd = i;
  }
  return true;
}

// Strictly descending times: the first partition exchanges the ends (the
// smallest is the pivot and the right scan runs down to L), the second
// finds the largest as its pivot at the top and moves nothing, and leaves
// the inner range strictly descending again: the range is reversed.
bool ReversedDescending(int left, int right) {
  const double* time = order.time;
  for (int i = left + 1; i <= right; ++i) {
    if (!(time[i] < time[i - 1])) return false;
  }
  for (int a = left, b = right; a < b; ++a, --b) order.Exchange(a, b);
  return true;
}

void SortByTime(int left, int right) {
  PartitionSort(left, right, [](int l, int r) { return SortedByRuns(l, r) || ReversedDescending(l, r); });
}

void PartitionSortByTime(CaseTable& table, int first, int last) {
  order.Reserve(table.capacity);
  for (int i = first; i <= last; ++i) {
    order.time[i] = static_cast<double>(ToLongDouble(table.caseTime[i]));
    order.from[i] = i;
  }
  SortByTime(first, last);
  static std::vector<CaseValues> movedStore;
  if (movedStore.size() < std::size_t(table.capacity) + 1) movedStore.resize(std::size_t(table.capacity) + 1);
  CaseValues* moved = movedStore.data();
  for (int i = first; i <= last; ++i) moved[i] = TakeCase(table, order.from[i]);
  for (int i = first; i <= last; ++i) PutCase(table, i, moved[i]);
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
  for (int g = 1; g <= table.groupCount; ++g) {
    PartitionSortByTime(table, table.GroupFirst(g), table.GroupLast(g));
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
