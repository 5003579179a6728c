/*
 * Checks the chi-square upper tail against reference values, as a number and as the five-decimal
 * text made from it. The remaining tests pin the range: 1 at or below a statistic of 0, the series
 * up to and including 32, and exactly 0 beyond.
 */
#include "estimation/chi_square.h"

#include <gtest/gtest.h>

#include "console/formatting.h"

namespace {

struct TailCase {
  double x;
  int df;
  double upperTail;  // reference: scipy.stats.chi2.sf
  const char* printed;
};

TEST(ChiSquareUpperTail, ReferenceValuesToThePrintedDigitsAndBeyond) {
  const TailCase cases[] = {
      {3.841459, 1, 0.04999999465319563, "0.05000"},  {5.991465, 2, 0.04999998867770084, "0.05000"},
      {7.814728, 3, 0.049999997831966146, "0.05000"}, {9.487729, 4, 0.05000000075944003, "0.05000"},
      {11.070498, 5, 0.04999999407731299, "0.05000"}, {1, 1, 0.31731050786291115, "0.31731"},
      {1, 2, 0.6065306597126334, "0.60653"},          {0.5, 3, 0.9188914116546758, "0.91889"},
      {0.001, 1, 0.9747728793699604, "0.97477"},      {20, 4, 0.0004993992273873336, "0.00050"},
      {25, 2, 3.7266531720786718e-06, "0.00000"},     {32, 5, 5.941260104771349e-06, "0.00001"},
      {32, 1, 1.5417257900280013e-08, "0.00000"},
  };
  for (const TailCase& c : cases) {
    WorkReal p = ChiSquareUpperTail(WorkReal(c.x), c.df);
    EXPECT_NEAR(static_cast<double>(ToLongDouble(p)), c.upperTail, 1e-7) << c.x << " df " << c.df;
    // Rounding decides the last digit: 5.94e-06 prints as 0.00001, but 3.73e-06 as 0.00000.
    EXPECT_EQ(FixedText(Abs(ExprReal(p)), 1, 5), c.printed) << c.x << " df " << c.df;
  }
}

TEST(ChiSquareUpperTail, EndsOfTheRange) {
  for (int df = 1; df <= 5; ++df) {
    EXPECT_EQ(ChiSquareUpperTail(WorkReal(0), df), WorkReal(1)) << df;
    // Just past the cutoff the result drops straight to 0, although at 32 with df 5 it is still
    // about 5.9e-06.
    EXPECT_EQ(ChiSquareUpperTail(WorkReal(32.0001), df), WorkReal(0)) << df;
    EXPECT_EQ(ChiSquareUpperTail(WorkReal(1000), df), WorkReal(0)) << df;
    // 32 itself still goes through the series.
    EXPECT_GT(ChiSquareUpperTail(WorkReal(32), df), WorkReal(0)) << df;
  }
}

TEST(ChiSquareUpperTail, NegativeStatisticGivesOneNotANumber) {
  for (int df = 1; df <= 5; ++df) {
    // NaN equals nothing, so this comparison rules it out too.
    EXPECT_EQ(ChiSquareUpperTail(WorkReal(-1e-12), df), WorkReal(1)) << df;
    EXPECT_EQ(ChiSquareUpperTail(WorkReal(-3), df), WorkReal(1)) << df;
  }
}

}  // namespace
