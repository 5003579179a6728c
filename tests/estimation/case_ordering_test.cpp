/*
 * Checks the order in which cases reach the estimates: SortCasesByGroup brings equal group values
 * together and counts them, SortCasesByTime then sorts inside the groups, and OrderTiedCases puts
 * failures ahead of censored cases at equal times. Small tables are compared with orders worked
 * out by hand, larger ones with literal versions of the algorithms run on plain copies, because
 * the sorts are not stable and the place of tied cases must still match exactly. Table positions
 * count from 1. A test that sorts by time without the census has to set the group sizes itself.
 * Random input comes from fixed seeds, so a failure can be repeated.
 */
#include "estimation/case_ordering.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/case_table.h"
#include "base/storage.h"
#include "estimation/time_order.h"

namespace {

// One case as the tests write it down: group, time, identification, then 1 for censored or 0 for a
// failure.
struct Case {
  double group;
  double time;
  int id;
  int censored;
};

class CaseOrderingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ReserveCaseTable(table)); }

  void Load(const std::vector<Case>& cases) {
    // The group counts are left alone, so SortCasesByTime needs SetGroups or the census to run
    // after loading.
    table.caseCount = static_cast<std::int32_t>(cases.size());
    for (int i = 1; i <= table.caseCount; ++i) {
      const Case& c = cases[i - 1];
      table.caseGroup[i] = StoredReal(c.group);
      table.caseTime[i] = StoredReal(c.time);
      table.caseId[i] = StoredReal(c.id);
      table.caseCensored[i] = static_cast<std::uint8_t>(c.censored);
    }
  }

  // Groups as the census would leave them, for data already in group order.
  void SetGroups(const std::vector<int>& sizes) {
    // The sizes are laid end to end from position 1. They may add up to less than the case count,
    // and the cases after them then belong to no group.
    table.groupCount = static_cast<std::int32_t>(sizes.size());
    for (std::size_t g = 0; g < sizes.size(); ++g)
      table.groupSize[g + 1] = static_cast<std::int32_t>(sizes[g]);
  }

  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (int i = 1; i <= table.caseCount; ++i)
      ids.push_back(static_cast<int>(ToLongDouble(table.caseId[i])));
    return ids;
  }

  std::vector<int> Censored() const {
    std::vector<int> flags;
    for (int i = 1; i <= table.caseCount; ++i) flags.push_back(table.caseCensored[i]);
    return flags;
  }

  std::vector<double> Groups() const {
    std::vector<double> groups;
    for (int i = 1; i <= table.caseCount; ++i)
      groups.push_back(static_cast<double>(ToLongDouble(table.caseGroup[i])));
    return groups;
  }

  // Orders the cases, in groups of `sizes`, by time and compares every
  // position with the literal algorithm's order of the same cases.
  void ExpectLiteralTimeOrder(const std::vector<Case>& cases, const std::vector<int>& sizes,
                                     const std::string& where);

  CaseTable table;
};

using Ints = std::vector<int>;

TEST_F(CaseOrderingTest, CensusOrdersByGroupValueAndCountsTheGroups) {
  // Four cases give the gaps 4 and 1, and gap 4 finds no pair to compare, so the result comes from
  // the insertion pass alone.
  Load({{2, 10, 1, 0}, {1, 11, 2, 0}, {2, 12, 3, 0}, {1, 13, 4, 0}});
  SortCasesByGroup(table);
  EXPECT_EQ(Groups(), (std::vector<double>{1, 1, 2, 2}));
  EXPECT_EQ(table.groupCount, 2);
  EXPECT_EQ(table.groupSize[1], 2);
  EXPECT_EQ(table.groupSize[2], 2);
  EXPECT_EQ(table.groupValue[1], StoredReal(1));
  EXPECT_EQ(table.groupValue[2], StoredReal(2));
  // The insertion pass moves whole cases: the last case passes both 2s.
  EXPECT_EQ(Ids(), (Ints{2, 4, 1, 3}));
  // Time 13 was loaded with id 4, now at position 2, so the time travelled with its case.
  EXPECT_EQ(table.caseTime[2], StoredReal(13));
}

TEST_F(CaseOrderingTest, CensusOfEqualGroupValuesMovesNothing) {
  std::vector<Case> cases;
  // The times fall from 50 to 1, so a census that looked at times as well as groups would disturb
  // the order.
  for (int i = 1; i <= 50; ++i) cases.push_back({3, double(51 - i), i, i % 2});
  Load(cases);
  SortCasesByGroup(table);
  Ints identity(50);
  for (int i = 0; i < 50; ++i) identity[i] = i + 1;
  EXPECT_EQ(Ids(), identity);
  EXPECT_EQ(table.groupCount, 1);
  EXPECT_EQ(table.groupSize[1], 50);
}

// There is no pair to compare, yet the single group must still be counted and its size and value
// recorded.
TEST_F(CaseOrderingTest, CensusOfOneCase) {
  Load({{4, 1, 1, 0}});
  SortCasesByGroup(table);
  EXPECT_EQ(table.groupCount, 1);
  EXPECT_EQ(table.groupSize[1], 1);
  EXPECT_EQ(table.groupValue[1], StoredReal(4));
}

TEST_F(CaseOrderingTest, CensusCountsSevenValuesAndRecordsSix) {
  std::vector<Case> cases;
  // Value 10 occurs once, 20 twice and so on up to 70 seven times, loaded in falling order. After
  // the census the group at rank g therefore has size g and value 10 g.
  for (int v = 7; v >= 1; --v) {
    for (int copy = 0; copy < v; ++copy) cases.push_back({double(v * 10), 1, v, 0});
  }
  Load(cases);
  // Marks in the seventh entries: the census counts the seventh value but must leave both marks as
  // they are.
  table.groupSize[7] = 99;
  table.groupValue[7] = 99;
  SortCasesByGroup(table);
  EXPECT_EQ(table.groupCount, 7);
  for (int g = 1; g <= 6; ++g) {
    EXPECT_EQ(table.groupSize[g], g) << g;
    EXPECT_EQ(table.groupValue[g], StoredReal(g * 10)) << g;
  }
  EXPECT_EQ(table.groupSize[7], 99);
  EXPECT_EQ(table.groupValue[7], StoredReal(99));
  std::vector<double> groups = Groups();
  EXPECT_TRUE(std::is_sorted(groups.begin(), groups.end()));
}

TEST_F(CaseOrderingTest, CensusOfManyCasesIsAnOrderedPermutation) {
  std::vector<Case> cases;
  unsigned seed = 12345;
  for (int i = 1; i <= MaxCases; ++i) {
    // A fixed recurrence on unsigned numbers, whose overflow wraps by definition; the remainder by
    // 5 yields the group values 0 to 4.
    seed = seed * 1103515245u + 12345u;
    cases.push_back({double((seed >> 16) % 5), double(i), i, 0});
  }
  Load(cases);
  SortCasesByGroup(table);
  std::vector<double> groups = Groups();
  EXPECT_TRUE(std::is_sorted(groups.begin(), groups.end()));
  for (int i = 1; i <= MaxCases; ++i) {
    // Every case kept its own values together.
    int id = static_cast<int>(ToLongDouble(table.caseId[i]));
    ASSERT_EQ(table.caseTime[i], StoredReal(id));
    ASSERT_EQ(table.caseGroup[i], StoredReal(cases[id - 1].group));
  }
  // Sorted ids that start at 1 and contain no repeat show that no case was lost or doubled.
  Ints ids = Ids();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(table.groupCount, 5);
}

TEST_F(CaseOrderingTest, TieStepPutsFailuresFirstInExchangeOrder) {
  // censored, censored, failure, failure with ids A, B, C, D gives C, D, A, B.
  Load({{1, 5, 1, 1}, {1, 5, 2, 1}, {1, 5, 3, 0}, {1, 5, 4, 0}});
  // Position 1 trades with 3, giving ids 3, 2, 1, 4; then position 2 trades with 4, giving 3, 4,
  // 1, 2.
  OrderTiedCases(table, 1, 4);
  EXPECT_EQ(Ids(), (Ints{3, 4, 1, 2}));
  EXPECT_EQ(Censored(), (Ints{0, 0, 1, 1}));
}

TEST_F(CaseOrderingTest, PartitionSortSplitsARunAtItsPivotThenOrdersTies) {
  // Worked by hand: the pivot (time 3, id 4) splits the run of threes, the
  // sort leaves ids 2, 3, 4, 1 with the censored id 3 among the threes,
  // and the tie step then moves the failures 4 and 1 ahead of it.
  Load({{1, 3, 1, 0}, {1, 1, 2, 0}, {1, 3, 3, 1}, {1, 3, 4, 0}});
  SetGroups({4});
  // The first partition gives ids 3, 2, 4, 1 with the pivot, id 4, at position 3. Sorting
  // positions 1 and 2 gives 2, 3, 4, 1. In the tie step id 3 trades with id 4 and then with id 1.
  SortCasesByTime(table);
  EXPECT_EQ(Ids(), (Ints{2, 4, 1, 3}));
  EXPECT_EQ(Censored(), (Ints{0, 0, 0, 1}));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(table.caseTime[i], StoredReal(i == 1 ? 1 : 3));
}

TEST_F(CaseOrderingTest, PartitionSortIsNotStableAmongEqualTimes) {
  // Worked by hand: times 2, 1, 2, 2 (all failures) end as ids 2, 3, 4, 1.
  Load({{1, 2, 1, 0}, {1, 1, 2, 0}, {1, 2, 3, 0}, {1, 2, 4, 0}});
  // With no censored case the tie step exchanges nothing, so the partition sort alone is what
  // moves id 1 behind ids 3 and 4.
  SetGroups({4});
  SortCasesByTime(table);
  EXPECT_EQ(Ids(), (Ints{2, 3, 4, 1}));
}

TEST_F(CaseOrderingTest, RunsAreSplitAtGroupBoundaries) {
  // Group 1 ends with a censored 5, group 2 starts with a failure at 5: one
  // run across the boundary would exchange them.
  Load({{1, 2, 1, 0}, {1, 5, 2, 1}, {2, 5, 3, 0}, {2, 7, 4, 0}});
  SetGroups({2, 2});
  SortCasesByTime(table);
  EXPECT_EQ(Ids(), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(Censored(), (Ints{0, 1, 0, 0}));
}

TEST_F(CaseOrderingTest, EachGroupIsSortedOnItsOwnAndLaterPositionsStay) {
  Load({{1, 9, 1, 0},
        {1, 4, 2, 0},
        {2, 3, 3, 0},
        {3, 8, 4, 0},
        {3, 2, 5, 1},
        {3, 5, 6, 0},
        {1.0E30, 1, 7, 0},
        {1.0E30, 0.5, 8, 0}});
  SetGroups({2, 1, 3});  // the last two cases belong to no group
  SortCasesByTime(table);
  // Group 3 has times 8, 2, 5 at positions 4 to 6, hence ids 5, 6, 4. Ids 7 and 8 stay although
  // their times, 1 and 0.5, are out of order.
  EXPECT_EQ(Ids(), (Ints{2, 1, 3, 5, 6, 4, 7, 8}));
  EXPECT_EQ(Censored(), (Ints{0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(CaseOrderingTest, AllEqualTimesBecomeOneRunWithFailuresFirst) {
  std::vector<Case> cases;
  for (int i = 1; i <= 9; ++i) cases.push_back({1, 4, i, i % 3 == 0 ? 0 : 1});
  Load(cases);
  SetGroups({9});
  SortCasesByTime(table);
  Ints flags = Censored();
  EXPECT_EQ(flags, (Ints{0, 0, 0, 1, 1, 1, 1, 1, 1}));
  // Each identification keeps its status.
  std::vector<std::pair<int, int>> pairs;
  for (int i = 1; i <= 9; ++i) pairs.push_back({Ids()[i - 1], flags[i - 1]});
  std::sort(pairs.begin(), pairs.end());
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(pairs[i - 1], std::make_pair(i, i % 3 == 0 ? 0 : 1));
}

TEST_F(CaseOrderingTest, GroupOfOneIsLeftAsItIs) {
  Load({{1, 6, 1, 1}, {2, 3, 2, 1}, {2, 1, 3, 0}});
  SetGroups({1, 2});
  SortCasesByTime(table);
  EXPECT_EQ(Ids(), (Ints{1, 3, 2}));
  EXPECT_EQ(table.caseTime[1], StoredReal(6));
}

TEST_F(CaseOrderingTest, TimesDifferingBeyondSinglePrecision) {
  StoredReal close;
  ASSERT_TRUE(TextToStoredReal("1.00000001", close));
  Load({{1, 1, 1, 1}, {1, 1, 2, 1}, {1, 0, 3, 0}});
  table.caseTime[3] = close;
  SetGroups({3});
  SortCasesByTime(table);
  // As equal times, the three leave the partition sort as ids 2, 3, 1, and the failure 3 then
  // trades places with the censored 2. As different times, id 3 stays last and no tie step reaches
  // it.
  if (RealBits == 87) {
    // One run of three equal singles: the failure moves ahead.
    EXPECT_EQ(Ids(), (Ints{3, 2, 1}));
    EXPECT_EQ(Censored(), (Ints{0, 1, 1}));
  } else {
    // The 48-bit real keeps the failure at a later time of its own.
    EXPECT_EQ(Ids(), (Ints{2, 1, 3}));
    EXPECT_EQ(Censored(), (Ints{1, 1, 0}));
  }
}

// Runs `work` on a thread with a small stack, so that a recursion as deep as
// a long group would overflow it.
void RunOnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 64 * 1024);
  pthread_t thread;
  auto body = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  // The thread gets a pointer to the caller's function object, which is valid because the join
  // comes before the return. The const removed here to fit the void pointer is put back by the
  // cast in the body.
  ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST_F(CaseOrderingTest, LongSortedAndReversedGroupsNeedNoDeepRecursion) {
  enum Shape { Ascending, AscendingWithFinalTie, Descending };
  // In these orders the last case, which is the pivot, is the greatest or least of its range, so a
  // partition splits off about one case. Plain recursion into the rest would go nearly MaxCases
  // levels deep.
  for (Shape shape : {Ascending, AscendingWithFinalTie, Descending}) {
    std::vector<Case> cases;
    for (int i = 1; i <= MaxCases; ++i)
      cases.push_back({1, double(shape == Descending ? MaxCases + 1 - i : i), i, 0});
    if (shape == AscendingWithFinalTie) cases.back().time = MaxCases - 1;
    Load(cases);
    SetGroups({MaxCases});
    RunOnSmallStack([this] { SortCasesByTime(table); });
    for (int i = 1; i <= MaxCases; ++i) {
      int id = shape == Descending ? MaxCases + 1 - i : i;
      double time = i;
      if (shape == AscendingWithFinalTie && i >= MaxCases - 1) {
        // The pivot, id 5000, lands on the first of the two equal times.
        id = i == MaxCases ? MaxCases - 1 : MaxCases;
        time = MaxCases - 1;
      }
      ASSERT_EQ(table.caseTime[i], StoredReal(time)) << shape << " at " << i;
      ASSERT_EQ(table.caseId[i], StoredReal(id)) << shape << " at " << i;
    }
  }
}

TEST_F(CaseOrderingTest, LongGroupWithManyTiesIsOrdered) {
  std::vector<Case> cases;
  // Integer division makes runs of seven equal times, apart from six cases at time 0 and a run cut
  // off at the end; failures and censored cases alternate within them.
  for (int i = 1; i <= MaxCases; ++i) cases.push_back({1, double(i / 7), i, i % 2});
  Load(cases);
  SetGroups({MaxCases});
  RunOnSmallStack([this] { SortCasesByTime(table); });
  for (int i = 2; i <= MaxCases; ++i) {
    ASSERT_LE(table.caseTime[i - 1], table.caseTime[i]);
    if (table.caseTime[i - 1] == table.caseTime[i]) {
      ASSERT_LE(table.caseCensored[i - 1], table.caseCensored[i]) << i;
    }
  }
}

// The ordering exactly as written out: the partition sort with its three
// closing moves and the quadratic tie step, on a plain copy of the cases,
// positions from 1.
struct LiteralCase {
  // What the time sort and the tie step need of a case. Vectors of these carry an unused element
  // 0, so that indices equal table positions.
  StoredReal time;
  int id;
  int censored;
};

// Sorts positions left to right by time with the last case of a range as its pivot. The waiting
// ranges are kept in a vector instead of on the call stack; they do not overlap, so the order in
// which they are taken does not affect the result.
void LiteralPartitionSort(std::vector<LiteralCase>& c, int left, int right) {
  std::vector<std::pair<int, int>> pending{{left, right}};
  while (!pending.empty()) {
    auto [l, r] = pending.back();
    pending.pop_back();
    if (l >= r) continue;
    // Copied, because the closing moves overwrite position r.
    const StoredReal v = c[r].time;
    int i = l - 1, j = r;
    LiteralCase beforeLast{};
    do {
      // This scan needs no bound of its own: the pivot still lies at r and is not less than
      // itself. The scan from the right has no such stop and tests for l.
      do ++i;
      while (c[i].time < v);
      do --j;
      while (!(c[j].time <= v || j == l));
      // The last exchange happens after the scans have met or crossed and must be undone. The case
      // from position i is kept here so that the closing moves can send it to r.
      beforeLast = c[i];
      std::swap(c[i], c[j]);
    } while (j > i);
    // These moves depend on their order: the case at i returns to j, the pivot takes i, and the
    // kept case goes to r. With times 3, 1, 3, 3 the scans end at i = 3 and j = 2, and the pivot
    // lands at position 3.
    c[j] = c[i];
    c[i] = c[r];
    c[r] = beforeLast;
    // Both ranges leave out the pivot at i, which is already in its final place, so they shrink
    // with every partition and the loop ends.
    pending.push_back({l, i - 1});
    pending.push_back({i + 1, r});
  }
}

// A position p trades at most once, because it holds a failure afterwards. Only id and status
// change places, so positions a to b must be a run of equal times.
void LiteralTieStep(std::vector<LiteralCase>& c, int a, int b) {
  for (int p = a; p <= b - 1; ++p) {
    for (int q = p + 1; q <= b; ++q) {
      if (c[p].censored == 1 && c[q].censored == 0) {
        std::swap(c[p].id, c[q].id);
        c[q].censored = 1;
        c[p].censored = 0;
      }
    }
  }
}

std::vector<LiteralCase> LiteralTimeOrder(std::vector<LiteralCase> c, const std::vector<int>& sizes) {
  int first = 1;
  for (int size : sizes) {
    const int last = first + size - 1;
    LiteralPartitionSort(c, first, last);
    int runStart = first;
    // Goes one past the last position so that the run ending there is closed as well. The test of
    // i comes first in the condition below, so no case beyond the group is read.
    for (int i = first + 1; i <= last + 1; ++i) {
      if (i <= last && c[i].time == c[runStart].time) continue;
      if (i - 1 > runStart) LiteralTieStep(c, runStart, i - 1);
      runStart = i;
    }
    first = last + 1;
  }
  return c;
}

// Sorts the table and a literal copy of the same cases and compares them position by position.
// Exact equality is right, since sorting moves the stored values and computes none. An assertion
// leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void CaseOrderingTest::ExpectLiteralTimeOrder(const std::vector<Case>& cases, const std::vector<int>& sizes,
                                              const std::string& where) {
  std::vector<LiteralCase> literal(1);
  for (const Case& c : cases) literal.push_back({StoredReal(c.time), c.id, c.censored});
  Load(cases);
  SetGroups(sizes);
  SortCasesByTime(table);
  const std::vector<LiteralCase> expected = LiteralTimeOrder(literal, sizes);
  for (int i = 1; i <= table.caseCount; ++i) {
    ASSERT_EQ(table.caseTime[i], expected[i].time) << where << " at " << i;
    ASSERT_EQ(table.caseId[i], StoredReal(expected[i].id)) << where << " at " << i;
    ASSERT_EQ(table.caseCensored[i], expected[i].censored) << where << " at " << i;
  }
}

// Orders in which the times of a group arrive. The pivot is the last time of a range, so the shape
// decides how evenly the partitions split.
enum class TimeShape {
  Shuffled,
  RunsAscending,
  Descending,
  RunsDescending,
  Valley,
  Peak,  // the organ pipe
  NearlySorted,
  SawTooth,        // ascending teeth of about the square root of n
  LeastAtTheEnd,  // ascending, then the least: every pivot the least of its range
};

// Times of one group of n cases in the shape, from `distinct` values.
std::vector<double> ShapedTimes(TimeShape shape, int n, int distinct, std::mt19937& random) {
  std::vector<double> times(n);
  std::uniform_int_distribution<int> value(1, distinct);
  for (double& t : times) t = value(random);
  switch (shape) {
    case TimeShape::Shuffled: break;
    case TimeShape::RunsAscending: std::sort(times.begin(), times.end()); break;
    // Takes no account of `distinct`: the times run from n down to 1, all different.
    case TimeShape::Descending:
      for (int i = 0; i < n; ++i) times[i] = n - i;
      break;
    case TimeShape::RunsDescending: std::sort(times.rbegin(), times.rend()); break;
    case TimeShape::Valley:
      std::sort(times.begin(), times.begin() + n / 2, std::greater<>());
      std::sort(times.begin() + n / 2, times.end());
      break;
    case TimeShape::Peak:
      std::sort(times.begin(), times.begin() + n / 2);
      std::sort(times.begin() + n / 2, times.end(), std::greater<>());
      break;
    case TimeShape::NearlySorted:
      std::sort(times.begin(), times.end());
      // Both draws may name the same position, and the times then stay sorted.
      if (n > 1) std::swap(times[value(random) % n], times[value(random) % n]);
      break;
    case TimeShape::SawTooth: {
      // 100 times give ten teeth of 10. A tooth has at least 2 times, and the last one is cut off
      // at n.
      const int tooth = std::max(2, static_cast<int>(std::sqrt(double(n))));
      for (int start = 0; start < n; start += tooth) {
        std::sort(times.begin() + start, times.begin() + std::min(n, start + tooth));
      }
      break;
    }
    case TimeShape::LeastAtTheEnd:
      std::sort(times.begin(), times.end());
      // Moves the least time to the end: 1, 2, 3, 4 becomes 2, 3, 4, 1.
      std::rotate(times.begin(), times.begin() + 1, times.end());
      break;
  }
  for (double& t : times) t /= 4;  // quarters: held exactly by both reals
  return times;
}

TEST_F(CaseOrderingTest, TimeOrderMatchesTheLiteralAlgorithmOnRandomCases) {
  struct Shape {
    TimeShape shape;
    int distinct;  // 0: as many as cases
  };
  const Shape shapes[] = {
      {TimeShape::Shuffled, 0},       {TimeShape::Shuffled, 3},       {TimeShape::Shuffled, 1},
      {TimeShape::RunsAscending, 0},  {TimeShape::RunsAscending, 7},  {TimeShape::RunsAscending, 1},
      {TimeShape::Descending, 0},     {TimeShape::RunsDescending, 0}, {TimeShape::RunsDescending, 5},
      {TimeShape::Valley, 9},         {TimeShape::Peak, 0},           {TimeShape::NearlySorted, 0},
      {TimeShape::NearlySorted, 4},
  };
  std::mt19937 random(20240511);
  for (int round = 0; round < 60; ++round) {
    for (const Shape& s : shapes) {
      // One to three groups, of 1 to 400 cases, each in the shape.
      std::uniform_int_distribution<int> groupCount(1, 3), size(1, round < 50 ? 60 : 400);
      std::vector<int> sizes(groupCount(random));
      std::vector<Case> cases;
      // Taken by reference so that the size drawn here is stored and the address of n gives the
      // group number, counted from 1, when the cases are made.
      for (int& n : sizes) {
        n = size(random);
        const int distinct = s.distinct > 0 ? s.distinct : n;
        for (double t : ShapedTimes(s.shape, n, distinct, random)) {
          // Numbered through all groups, so a case that strayed into another group would show by
          // its id.
          const int id = static_cast<int>(cases.size()) + 1;
          const int censored = static_cast<int>(random() % 2);
          cases.push_back({double(&n - sizes.data() + 1), t, id, censored});
        }
      }
      ASSERT_NO_FATAL_FAILURE(ExpectLiteralTimeOrder(cases, sizes, "round " + std::to_string(round)));
    }
  }
}

TEST_F(CaseOrderingTest, LongGroupsMatchTheLiteralAlgorithm) {
  // The shapes whose partitions peel off a case or a run at a time.
  std::mt19937 random(7);
  for (TimeShape shape : {TimeShape::RunsAscending, TimeShape::Descending, TimeShape::RunsDescending}) {
    for (int distinct : {1, 50, 2000}) {
      const int n = 2000;
      std::vector<Case> cases;
      for (double t : ShapedTimes(shape, n, distinct, random)) {
        const int id = static_cast<int>(cases.size()) + 1;
        const int censored = static_cast<int>(random() % 3 == 0);
        cases.push_back({1, t, id, censored});
      }
      ASSERT_NO_FATAL_FAILURE(ExpectLiteralTimeOrder(
          cases, {n}, std::to_string(static_cast<int>(shape)) + "/" + std::to_string(distinct)));
    }
  }
}

TEST_F(CaseOrderingTest, TieStepMatchesTheQuadraticExchangesOnRandomRuns) {
  std::mt19937 random(99);
  for (int round = 0; round < 2000; ++round) {
    const int n = 2 + static_cast<int>(random() % 40);
    const unsigned censoredShare = random() % 5;  // of four: none to all censored
    std::vector<LiteralCase> literal(1);
    std::vector<Case> cases;
    for (int i = 1; i <= n; ++i) {
      // The draw is 0 to 3, so a share of 0 censors no case, 2 about half and 4 all of them.
      const int censored = random() % 4 < censoredShare ? 1 : 0;
      cases.push_back({1, 5, i, censored});
      literal.push_back({StoredReal(5), i, censored});
    }
    Load(cases);
    // Gives 1 <= a < b <= n. The cases outside a to b are compared as well, which shows that the
    // tie step leaves them alone.
    const int a = 1 + static_cast<int>(random() % (n - 1));
    const int b = a + 1 + static_cast<int>(random() % (n - a));
    OrderTiedCases(table, a, b);
    LiteralTieStep(literal, a, b);
    for (int i = 1; i <= n; ++i) {
      ASSERT_EQ(table.caseId[i], StoredReal(literal[i].id)) << "round " << round << " at " << i;
      ASSERT_EQ(table.caseCensored[i], literal[i].censored) << "round " << round << " at " << i;
    }
  }
}

// Past what 16 bits count, each case still moves with its time: distinct
// times in a shuffled order, each case identified by its time.
TEST_F(CaseOrderingTest, AGroupLargerThanSixteenBitsCountKeepsEachCaseWithItsTime) {
  constexpr int Count = 40000;
  ASSERT_TRUE(ReserveCaseTable(table, false, Count));
  std::vector<Case> cases;
  for (int i = 1; i <= Count; ++i) cases.push_back({1, double(i), i, i % 3 == 0});
  std::shuffle(cases.begin(), cases.end(), std::mt19937(27));
  Load(cases);
  // The census also records the group size that SortCasesByTime reads, so SetGroups is not needed
  // here.
  SortCasesByGroup(table);
  ASSERT_EQ(table.groupCount, 1);
  ASSERT_EQ(table.groupSize[1], Count);
  SortCasesByTime(table);
  for (int i = 1; i <= Count; ++i) {
    ASSERT_EQ(table.caseTime[i], StoredReal(i)) << i;
    ASSERT_EQ(table.caseId[i], StoredReal(i)) << i;
    ASSERT_EQ(table.caseCensored[i], i % 3 == 0) << i;
  }
}

// The census exactly as written out: the Shell sort of whole cases, on a
// plain copy, positions from 1.
struct FullCase {
  // Unlike LiteralCase this keeps the group, the value the census sorts by.
  StoredReal group;
  StoredReal time;
  int id;
  int censored;
};

// Sorts by group with gaps from the series 1, 4, 13, 40 and so on: for 100 cases the gap grows to
// 121 and the passes use 40, 13, 4 and 1. n must be at least 1, or the gap would never be 1 and
// the loop would not end.
void LiteralShellSort(std::vector<FullCase>& c, int n) {
  int h = 1;
  while (h <= n) h = 3 * h + 1;
  do {
    h = h / 3;
    for (int i = h + 1; i <= n; ++i) {
      const FullCase aside = c[i];
      int j = i;
      // The strict comparison keeps a case from passing an equal one within its pass, but the
      // wider gaps can still change the order of equal groups.
      while (c[j - h].group > aside.group) {
        c[j] = c[j - h];
        j = j - h;
        // For j <= h the next comparison would look at position 0 or below.
        if (j <= h) break;
      }
      c[j] = aside;
    }
  } while (h != 1);
}

// How the group values are spread over the cases, which decides in what order the census hands the
// times to the partition sort.
enum class GroupPattern {
  One,          // nothing moves in the census; the time shape reaches the partition sort whole
  TwoInOrder,   // the file's first half group 1: each group keeps the shape of its half
  TwoReversed,  // the first half group 2: every case moves
  TwoShuffled,
  SixShuffled,
  Many,  // about n / 3 values: the census sorts all the values to rank them
};

double GroupOf(GroupPattern pattern, int i, int n, std::mt19937& random) {
  switch (pattern) {
    case GroupPattern::One: return 1;
    case GroupPattern::TwoInOrder: return i <= n / 2 ? 1 : 2;
    case GroupPattern::TwoReversed: return i <= n / 2 ? 2 : 1;
    case GroupPattern::TwoShuffled: return 1 + static_cast<double>(random() % 2);
    // The values run from -2.5 to 2.5 in steps of 1, so negative and fractional groups are ranked
    // too.
    case GroupPattern::SixShuffled: return -2.5 + static_cast<double>(random() % 6);
    // Adding 1 keeps the divisor above 0 for n below 3. Eighths are exact in binary, so equal
    // draws stay equal groups.
    case GroupPattern::Many: return static_cast<double>(random() % static_cast<unsigned>(n / 3 + 1)) / 8;
  }
  return 0;
}

TEST_F(CaseOrderingTest, WholeOrderMatchesTheLiteralSortsOnEveryShape) {
  struct Row {
    TimeShape shape;
    int distinct;  // 0: as many values as cases
    GroupPattern groups;
  };
  const Row rows[] = {
      {TimeShape::Shuffled, 0, GroupPattern::TwoShuffled},    {TimeShape::Shuffled, 0, GroupPattern::SixShuffled},
      {TimeShape::Shuffled, 0, GroupPattern::Many},           {TimeShape::Shuffled, 4, GroupPattern::TwoShuffled},
      {TimeShape::Shuffled, 1, GroupPattern::One},            {TimeShape::Shuffled, 1, GroupPattern::TwoReversed},
      {TimeShape::RunsAscending, 0, GroupPattern::One},       {TimeShape::RunsAscending, 3, GroupPattern::TwoInOrder},
      {TimeShape::Descending, 0, GroupPattern::One},          {TimeShape::Descending, 0, GroupPattern::TwoReversed},
      {TimeShape::RunsDescending, 0, GroupPattern::TwoInOrder}, {TimeShape::RunsDescending, 6, GroupPattern::One},
      {TimeShape::Peak, 0, GroupPattern::One},                {TimeShape::Peak, 9, GroupPattern::TwoInOrder},
      {TimeShape::Valley, 0, GroupPattern::One},              {TimeShape::Valley, 5, GroupPattern::TwoInOrder},
      {TimeShape::SawTooth, 0, GroupPattern::One},            {TimeShape::SawTooth, 7, GroupPattern::TwoInOrder},
      {TimeShape::LeastAtTheEnd, 0, GroupPattern::One},       {TimeShape::LeastAtTheEnd, 20, GroupPattern::TwoInOrder},
      {TimeShape::NearlySorted, 2, GroupPattern::TwoShuffled},
  };
  for (const int n : {1, 2, 3, 16, 17, 100, 1000, MaxCases}) {
    for (std::size_t row = 0; row < std::size(rows); ++row) {
      const Row& r = rows[row];
      for (const unsigned seed : {1u, 2u}) {
        const std::string where = "row " + std::to_string(row) + ", " + std::to_string(n) + " cases, seed " +
                                  std::to_string(seed);
        // The seed depends on the repetition and the number of cases, so a row can be repeated
        // without running the rows before it.
        std::mt19937 random(seed * 7919 + static_cast<unsigned>(n));
        const std::vector<double> times = ShapedTimes(r.shape, n, r.distinct > 0 ? r.distinct : n, random);
        std::vector<Case> cases;
        std::vector<FullCase> literal(1);
        for (int i = 1; i <= n; ++i) {
          const Case c{GroupOf(r.groups, i, n, random), times[i - 1], i, static_cast<int>(random() % 3 == 0)};
          cases.push_back(c);
          literal.push_back({StoredReal(c.group), StoredReal(c.time), c.id, c.censored});
        }
        Load(cases);
        SortCasesByGroup(table);
        LiteralShellSort(literal, n);
        // The group sizes are the lengths of the equal runs in the literal result, so the table's
        // own counts are not used to check themselves.
        std::vector<int> sizes{1};
        for (int i = 2; i <= n; ++i) {
          if (literal[i].group == literal[i - 1].group) {
            ++sizes.back();
          } else {
            sizes.push_back(1);
          }
        }
        ASSERT_EQ(table.groupCount, static_cast<int>(sizes.size())) << where;
        std::vector<LiteralCase> expected(1);
        for (int i = 1; i <= n; ++i) expected.push_back({literal[i].time, literal[i].id, literal[i].censored});
        // With more than MaxGroups values the time sort is not run, and the table must still be in
        // the order the census left, ties included.
        if (sizes.size() <= MaxGroups) {
          SortCasesByTime(table);
          expected = LiteralTimeOrder(expected, sizes);
        }
        for (int i = 1; i <= n; ++i) {
          ASSERT_EQ(table.caseGroup[i], literal[i].group) << where << " at " << i;
          ASSERT_EQ(table.caseTime[i], expected[i].time) << where << " at " << i;
          ASSERT_EQ(table.caseId[i], StoredReal(expected[i].id)) << where << " at " << i;
          ASSERT_EQ(table.caseCensored[i], expected[i].censored) << where << " at " << i;
        }
      }
    }
  }
}

// The partition sort with the block extremes from a given depth on (0:
// every partition) against the literal one, where they must make the same
// exchanges: the positions around the blocks' edges, every shape.
TEST(TimeOrder, PartitionsThroughBlockExtremesMatchTheLiteralSort) {
  const TimeShape shapes[] = {TimeShape::Shuffled,  TimeShape::RunsAscending, TimeShape::Descending,
                              TimeShape::RunsDescending, TimeShape::Valley,   TimeShape::Peak,
                              TimeShape::NearlySorted, TimeShape::SawTooth,  TimeShape::LeastAtTheEnd};
  std::mt19937 random(31);
  for (const int n : {1, 2, 5, 15, 16, 17, 31, 33, 64, 255, 1000, 3000}) {
    for (const TimeShape shape : shapes) {
      for (const int distinct : {1, 3, n}) {
        const std::vector<double> times = ShapedTimes(shape, n, distinct, random);
        std::vector<LiteralCase> literal(1);
        // Ids count from 0 here, to match the indices in `from`, while positions in the literal
        // vector still start at 1.
        for (int k = 0; k < n; ++k) literal.push_back({StoredReal(times[k]), k, 0});
        LiteralPartitionSort(literal, 1, n);
        for (const int plainDepth : {0, 1, 3, TimeOrderPlainDepth(n)}) {
          // A new copy for every depth, since the sort works in place and the original times are
          // needed for the comparison.
          std::vector<double> time(times);
          // Adds TimeOrderReach entries behind the n times; `from` gets no such extension.
          time.resize(static_cast<std::size_t>(n) + TimeOrderReach);
          std::vector<std::uint32_t> from(static_cast<std::size_t>(n));
          // Starts as the identity, so that after the sort from[k] tells which original time
          // stands at position k.
          for (int k = 0; k < n; ++k) from[k] = static_cast<std::uint32_t>(k);
          ASSERT_TRUE(PartitionSortTimes(time.data(), from.data(), n, plainDepth));
          for (int k = 0; k < n; ++k) {
            ASSERT_EQ(static_cast<int>(from[k]), literal[k + 1].id)
                << n << " times, shape " << static_cast<int>(shape) << ", " << distinct << " values, depth "
                << plainDepth << ", at " << k;
            // Shows that times and indices moved together; the comparison of ids alone would not
            // notice a time left behind.
            ASSERT_EQ(time[k], times[from[k]]);
          }
        }
      }
    }
  }
}

}  // namespace
