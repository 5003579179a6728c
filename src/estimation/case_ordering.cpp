// The analysis order of the case table: the census (cases by group value,
// the group table filled), then the time order within each group and the
// failures ahead of the censored cases at equal times. The exchanges are
// exactly those of the sorts below, since they decide where each
// identification value ends up in the report.
#include "estimation/case_ordering.h"

#include <cstdint>
#include <utility>

#include "estimation/shell_sort.h"
#include "run/analysis_state.h"

namespace {

// One case: the values of the four reordered columns at one position.
struct CaseValues {
  StoredReal time;
  StoredReal group;
  StoredReal id;
  std::uint8_t censored;
};

CaseValues TakeCase(int i) {
  return {analysis.caseTime[i], analysis.caseGroup[i], analysis.caseId[i], analysis.caseCensored[i]};
}

void PutCase(int i, const CaseValues& c) {
  analysis.caseTime[i] = c.time;
  analysis.caseGroup[i] = c.group;
  analysis.caseId[i] = c.id;
  analysis.caseCensored[i] = c.censored;
}

void ExchangeCases(int a, int b) {
  CaseValues kept = TakeCase(a);
  PutCase(a, TakeCase(b));
  PutCase(b, kept);
}

void ShellSortByGroup(int n) {
  ShellSortPositions(n, TakeCase, PutCase,
                     [](int i, const CaseValues& aside) { return analysis.caseGroup[i] > aside.group; });
}

// Ends one run of equal group values of length `runLength` ending at `last`.
void CountGroup(int runLength, int last) {
  ++analysis.groupCount;
  if (analysis.groupCount <= MaxGroups) {
    analysis.groupSize[analysis.groupCount] = static_cast<std::int16_t>(runLength);
    analysis.groupValue[analysis.groupCount] = analysis.caseGroup[last];
  }
}

void CountGroups(int n) {
  analysis.groupCount = 0;
  int run = 1;
  for (int i = 2; i <= n; ++i) {
    if (analysis.caseGroup[i] == analysis.caseGroup[i - 1]) {
      ++run;
    } else {
      CountGroup(run, i - 1);
      run = 1;
    }
  }
  CountGroup(run, n);
}

// One partition of L..R around the time at R (both scans stop at equal
// times); returns the pivot's final position.
int PartitionByTime(int left, int right) {
  StoredReal v = analysis.caseTime[right];
  int i = left - 1;
  int j = right;
  CaseValues beforeLast{};
  do {
    do ++i;
    while (analysis.caseTime[i] < v);
    do --j;
    while (!(analysis.caseTime[j] <= v || j == left));
    beforeLast = TakeCase(i);
    ExchangeCases(i, j);
  } while (j > i);
  PutCase(j, TakeCase(i));
  PutCase(i, TakeCase(right));
  PutCase(right, beforeLast);
  return i;
}

// The two parts of a partition are disjoint, so sorting the smaller one by
// recursion and looping on the larger gives the result of the plain
// recursion with a depth of at most log2 of the range's length.
void PartitionSortByTime(int left, int right) {
  while (left < right) {
    int i = PartitionByTime(left, right);
    if (i - left < right - i) {
      PartitionSortByTime(left, i - 1);
      left = i + 1;
    } else {
      PartitionSortByTime(i + 1, right);
      right = i - 1;
    }
  }
}

// On strictly ascending times every partition ends where it began (the
// pivot is the largest and both exchanges are undone), so such a range is
// left as it is without its quadratic number of comparisons.
bool StrictlyAscending(int first, int last) {
  for (int i = first + 1; i <= last; ++i) {
    if (!(analysis.caseTime[i - 1] < analysis.caseTime[i])) return false;
  }
  return true;
}

void OrderTiedRuns(int first, int last) {
  int runStart = first;
  for (int i = first + 1; i <= last + 1; ++i) {
    if (i <= last && analysis.caseTime[i] == analysis.caseTime[runStart]) continue;
    if (i - 1 > runStart) OrderTiedCases(runStart, i - 1);
    runStart = i;
  }
}

}  // namespace

void SortCasesByGroup() {
  int n = analysis.caseCount;
  if (n < 1) {
    // Callers never ask for the census of no case; leave a table that
    // describes no group rather than one read from the previous pass.
    analysis.groupCount = 0;
    return;
  }
  ShellSortByGroup(n);
  CountGroups(n);
}

void SortCasesByTime() {
  for (int g = 1; g <= analysis.groupCount; ++g) {
    if (!StrictlyAscending(GroupFirst(g), GroupLast(g))) PartitionSortByTime(GroupFirst(g), GroupLast(g));
  }
  for (int g = 1; g <= analysis.groupCount; ++g) OrderTiedRuns(GroupFirst(g), GroupLast(g));
}

void OrderTiedCases(int a, int b) {
  for (int p = a; p <= b - 1; ++p) {
    for (int q = p + 1; q <= b; ++q) {
      if (analysis.caseCensored[p] == 1 && analysis.caseCensored[q] == 0) {
        std::swap(analysis.caseId[p], analysis.caseId[q]);
        analysis.caseCensored[q] = 1;
        analysis.caseCensored[p] = 0;
      }
    }
  }
}
