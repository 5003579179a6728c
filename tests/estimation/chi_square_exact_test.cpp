#include "estimation/chi_square_exact.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ChiSquareUpperTailExact, AgreesWithRToARelative1e9DownTo1e300) {
  // R 4.2: pchisq(x, df, lower.tail = FALSE). The report's own routine
  // gives 0 above x = 32; these reach far below.
  struct Case {
    double x;
    int df;
    double p;
  };
  const Case cases[] = {
      {0.5, 1, 0.47950012218695348},
      {3.841459, 1, 0.049999994653195726},
      {5.991465, 2, 0.049999988677700835},
      {32, 5, 5.9412601047713415e-06},
      {85.5186590364744, 1, 2.2952550033493292e-20},
      {129.6268, 1, 4.9454136831010853e-30},
      {250, 3, 6.543750030967993e-54},
      {700, 1, 2.9902269751246203e-154},
      {1000, 4, 3.5694127797773843e-215},
      {1370, 2, 3.2231453908506469e-298},
      {1380, 5, 2.9674861385661517e-296},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ChiSquareUpperTailExact(c.x, c.df) / c.p, 1.0, 1e-9) << c.x << " " << c.df;
  }
}

TEST(ChiSquareUpperTailExact, EndsOfTheRange) {
  // A statistic of 0, or a slightly negative one left by rounding, has no
  // evidence against equality; one beyond a double's range underflows to 0
  // without an error.
  EXPECT_EQ(ChiSquareUpperTailExact(0, 1), 1.0);
  EXPECT_EQ(ChiSquareUpperTailExact(-1e-12, 3), 1.0);
  EXPECT_EQ(ChiSquareUpperTailExact(5000, 1), 0.0);
  EXPECT_TRUE(std::isfinite(ChiSquareUpperTailExact(1e300, 5)));
}

}  // namespace
