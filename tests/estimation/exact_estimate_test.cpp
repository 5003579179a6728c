#include "estimation/exact_estimate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Consecutive failures from `from` cases at risk down to `to` + 1 multiply
// the estimate by to/from; the cases between two runs are censored.
struct FailureRun {
  std::uint64_t from, to;
};

struct ExactCase {
  const char* name;
  std::vector<FailureRun> runs;
  bool landsOnALevel;
};

// Every failure's estimate is checked against each level with the
// telescoped fraction of its runs, in 64-bit whole numbers, while the
// estimate itself multiplies thousands of factors.
TEST(ExactEstimate, EachFailureIsAtOrBelowALevelAsTheTelescopedFractionIs) {
  const std::vector<ExactCase> cases = {
      {"5000 failures down to S = 0", {{5000, 0}}, true},
      {"3/4 then, after 600 censored, 2/3: exactly 1/2", {{4800, 3600}, {3000, 2000}}, true},
      {"one failure of four: exactly 3/4", {{4, 3}}, true},
      {"three runs ending a hair off the levels", {{4999, 4001}, {3001, 2003}, {1999, 1}}, false},
      {"runs of one failure each", {{17, 16}, {13, 12}, {11, 10}, {7, 6}, {5, 4}, {3, 2}}, false},
  };
  for (const ExactCase& c : cases) {
    ExactEstimate s;
    StartExactEstimate(s);
    for (int quarters = 1; quarters <= 3; ++quarters) {
      EXPECT_FALSE(ExactEstimateAtOrBelow(s, quarters)) << c.name;  // S = 1
    }
    std::uint64_t numerator = 1, denominator = 1;  // the runs before this one
    int hits = 0;
    for (const FailureRun& run : c.runs) {
      for (std::uint64_t r = run.from; r > run.to; --r) {
        MultiplyExactEstimate(s, static_cast<int>(r));
        for (std::uint64_t quarters = 1; quarters <= 3; ++quarters) {
          std::uint64_t scaled = 4 * numerator * (r - 1);
          std::uint64_t level = quarters * denominator * run.from;
          if (scaled == level) ++hits;
          ASSERT_EQ(ExactEstimateAtOrBelow(s, static_cast<int>(quarters)), scaled <= level)
              << c.name << ", r = " << r << ", level " << quarters << "/4";
        }
      }
      numerator *= run.to;
      denominator *= run.from;
    }
    EXPECT_EQ(hits > 0, c.landsOnALevel) << c.name;
  }
}

}  // namespace
