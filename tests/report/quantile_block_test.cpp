#include "report/quantile_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "report/product_limit_table.h"
#include "report/report_fixture.h"

namespace {

class QuantileBlock : public ReportTest {
 protected:
  void WriteWholeGroup(const TestGroup& group) {
    WriteProductLimitTable(pager, settings, "A", GroupEstimates(1, static_cast<int>(group.size())));
  }
};

std::vector<std::string> QuantileLines(const std::string& report) {
  std::vector<std::string> lines;
  for (const char* level : {"75TH", "50TH", "25TH"}) {
    for (const std::string& line : LinesStartingWith(report, level)) lines.push_back(line);
  }
  return lines;
}

std::string QuantileLine(const char* level, double time) {
  char text[64];
  std::snprintf(text, sizeof text, "%s .........%13.2f", level, time);
  return text;
}


struct QuantileCase {
  const char* name;
  TestGroup group;
  std::vector<std::string> lines;
};

// Each level's quantile is the time of the first failure whose estimate is
// at or below it, the first failure of the group included.
TEST_F(QuantileBlock, EachLevelFindsTheFirstFailureAtOrBelowIt) {
  const std::vector<QuantileCase> cases = {
      {"five failures: 0.8, 0.6, 0.4, 0.2, 0", Failures(5),
       {"75TH .........         2.00", "50TH .........         3.00", "25TH .........         4.00"}},
      // The first failure already takes the estimate to 0.5, below 0.75.
      {"two failures: 0.5, 0", Failures(2),
       {"75TH .........         1.00", "50TH .........         1.00", "25TH .........         2.00"}},
      {"three failures: 2/3, 1/3, 0", Failures(3),
       {"75TH .........         1.00", "50TH .........         2.00", "25TH .........         3.00"}},
      {"four failures: exactly 0.75 at the first", Failures(4),
       {"75TH .........         1.00", "50TH .........         2.00", "25TH .........         3.00"}},
      {"tied failures: 0.75, 0.5 at time 1", {{1, false}, {1, false}, {1, true}, {3, false}},
       {"75TH .........         1.00", "50TH .........         1.00", "25TH .........         3.00"}},
      {"only the 75th reached: 5/6, 4/6",
       {{1, false}, {2, false}, {3, true}, {4, true}, {5, true}, {6, true}},
       {"75TH .........         2.00"}},
  };
  for (const QuantileCase& c : cases) {
    NextCase();
    LoadGroups({c.group});
    WriteWholeGroup(c.group);
    EXPECT_EQ(QuantileLines(Report()), c.lines) << c.name;
    EXPECT_NE(Report().find("\n\nQUANTILE        ESTIMATE\n"), std::string::npos) << c.name;
    // The block counts 6 lines, however many levels it shows.
    EXPECT_EQ(pager.LineCount(), 6 + static_cast<int>(c.group.size()) + 6) << c.name;
    EXPECT_EQ(Report().back(), '\n') << c.name;
  }
}

// Failures at 1 to n: S(j) = (n - j)/n, so each level is reached at the
// first j with j/n >= 1 - p, and exactly on it whenever 4 divides that
// product, where the rounded running product may end a hair above it.
TEST_F(QuantileBlock, UncensoredSamplesReachEachLevelAtTheExactRank) {
  struct Ranks {
    int n, q75, q50, q25;
  };
  const std::vector<Ranks> ranks = {
      {4, 1, 2, 3}, {5, 2, 3, 4}, {6, 2, 3, 5}, {7, 2, 4, 6}, {8, 2, 4, 6},
      {9, 3, 5, 7}, {10, 3, 5, 8}, {11, 3, 6, 9}, {12, 3, 6, 9}, {13, 4, 7, 10},
      {14, 4, 7, 11}, {15, 4, 8, 12}, {16, 4, 8, 12}, {17, 5, 9, 13}, {18, 5, 9, 14},
      {19, 5, 10, 15}, {20, 5, 10, 15}, {21, 6, 11, 16}, {22, 6, 11, 17}, {23, 6, 12, 18},
      {24, 6, 12, 18}, {25, 7, 13, 19}, {26, 7, 13, 20}, {27, 7, 14, 21}, {28, 7, 14, 21},
      {29, 8, 15, 22}, {30, 8, 15, 23}, {31, 8, 16, 24}, {32, 8, 16, 24}, {33, 9, 17, 25},
      {34, 9, 17, 26}, {35, 9, 18, 27}, {36, 9, 18, 27}, {37, 10, 19, 28}, {38, 10, 19, 29},
      {39, 10, 20, 30}, {40, 10, 20, 30},
  };
  for (const Ranks& r : ranks) {
    NextCase();
    LoadGroups({Failures(r.n)});
    WriteWholeGroup(Failures(r.n));
    const std::vector<std::string> expected = {
        QuantileLine("75TH", r.q75), QuantileLine("50TH", r.q50), QuantileLine("25TH", r.q25)};
    EXPECT_EQ(QuantileLines(Report()), expected) << "n = " << r.n;
  }
}

// The estimate as a reduced fraction, by the same rule as the table: each
// failure, at its position i of n, multiplies by (r - 1)/r with r = n - i + 1.
__extension__ typedef __int128 Whole;

struct Fraction {
  Whole numerator = 1, denominator = 1;
};

Whole Gcd(Whole a, Whole b) {
  while (b != 0) {
    Whole t = a % b;
    a = b;
    b = t;
  }
  return a;
}

void MultiplyFraction(Fraction& f, int r) {
  f.numerator *= r - 1;
  f.denominator *= r;
  Whole g = Gcd(f.numerator, f.denominator);
  if (g > 1) {
    f.numerator /= g;
    f.denominator /= g;
  }
}

// The expected quantile lines of a group in the analysis order, and
// whether its exact estimate lands on one of the levels.
std::vector<std::string> ExactQuantileLines(const TestGroup& group, bool& hitsALevel) {
  const char* names[] = {"75TH", "50TH", "25TH"};
  const int quarters[] = {3, 2, 1};
  double found[3] = {};
  Fraction s;
  hitsALevel = false;
  int n = static_cast<int>(group.size());
  for (int i = 1; i <= n; ++i) {
    if (group[i - 1].censored) continue;
    MultiplyFraction(s, n - i + 1);
    for (int m = 0; m < 3; ++m) {
      Whole scaled = 4 * s.numerator, level = quarters[m] * s.denominator;
      if (scaled == level) hitsALevel = true;
      if (found[m] == 0 && scaled <= level) found[m] = group[i - 1].time;
    }
  }
  std::vector<std::string> lines;
  for (int m = 0; m < 3; ++m) {
    if (found[m] != 0) lines.push_back(QuantileLine(names[m], found[m]));
  }
  return lines;
}

// Random groups of 4 to 30 cases with tied times and censored cases, put in
// the analysis order (times ascending, a failure before a censored case of
// its time); the run keeps going until 150 of them land exactly on a level.
TEST_F(QuantileBlock, RandomGroupsWithTiesAndCensoringAgreeWithExactFractions) {
  std::mt19937 random(20261224);
  int hits = 0;
  for (int design = 0; design < 20000 && hits < 150; ++design) {
    int n = std::uniform_int_distribution<int>(4, 30)(random);
    std::uniform_int_distribution<int> time(1, std::max(2, n / 2));
    std::bernoulli_distribution censored(design % 2 == 0 ? 0.15 : 0.4);
    TestGroup group;
    for (int c = 0; c < n; ++c) group.push_back({double(time(random)), censored(random)});
    std::sort(group.begin(), group.end(), [](const TestCase& a, const TestCase& b) {
      return a.time != b.time ? a.time < b.time : !a.censored && b.censored;
    });
    bool hitsALevel = false;
    std::vector<std::string> expected = ExactQuantileLines(group, hitsALevel);
    if (hitsALevel) ++hits;
    NextCase();
    LoadGroups({group});
    WriteWholeGroup(group);
    ASSERT_EQ(QuantileLines(Report()), expected) << "design " << design << ", n = " << n;
  }
  EXPECT_EQ(hits, 150);
}

TEST_F(QuantileBlock, NothingIsWrittenWhenTheEstimateStaysAboveEveryLevel) {
  LoadGroups({{{1, false}, {2, true}, {3, true}, {4, true}, {5, true}}});  // S = 0.8
  WriteProductLimitTable(pager, settings, "A", GroupEstimates(1, 5));
  EXPECT_EQ(Report().find("QUANTILE"), std::string::npos);
  EXPECT_EQ(pager.LineCount(), 6 + 5);
  EXPECT_NE(Report().back(), '\n');  // the last row stays open
}

TEST_F(QuantileBlock, ABlockWithoutSevenLinesLeftStartsOnANewPageWithoutTheTableHeading) {
  // 47 rows leave 60 - 53 = 7 lines, 48 rows only 6.
  for (int rows : {47, 48}) {
    NextCase();
    LoadGroups({Failures(rows)});
    WriteProductLimitTable(pager, settings, "A", GroupEstimates(1, rows));
    std::vector<std::string> pages = Pages(Report());
    bool moved = rows == 48;
    ASSERT_EQ(pages.size(), moved ? 3u : 2u) << rows;
    const std::string& last = pages.back();
    EXPECT_NE(last.find("QUANTILE"), std::string::npos) << rows;
    if (moved) {
      EXPECT_EQ(last.find("PAGE   3\nTEST RUN\n\nQUANTILE        ESTIMATE\n"), last.find("PAGE   3"))
          << last;
      EXPECT_EQ(pager.LineCount(), 3 + 6);
    }
  }
}

}  // namespace
