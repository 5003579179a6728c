/*
 * Derives further tests from the k-sample test: a trend over scored groups, all pairs of groups
 * with adjusted P-values, and tests summed over strata. Pairs and strata both go through
 * ComputeKSampleTests, the pairs as two-group views built here, the strata as given. The trend
 * instead reads the scores and variances of a test already computed. In the adjustments a NaN
 * stands for a P-value that is absent: it stays NaN and does not count towards the number of
 * tests.
 */
#include "estimation/test_comparisons.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "estimation/chi_square_exact.h"

namespace {

double Value(WorkReal v) { return static_cast<double>(ToLongDouble(v)); }

// The cases of groups a and b alone, a's first, each group's times ascending.
struct PairCases {
  std::vector<StoredReal> time;
  std::vector<std::uint8_t> censored;
  TestCaseView view;
};

void TakePair(const TestCaseView& cases, int a, int b, PairCases& pair) {
  pair.time.clear();
  pair.censored.clear();
  pair.view = TestCaseView();
  pair.view.groups = 2;
  const int groups[2] = {a, b};
  for (int g = 0; g < 2; ++g) {
    // Positions in a view count from 1 while the vectors count from 0, so the group starts one
    // past the present size. Groups of 3 and 4 cases get 1 to 3 and 4 to 7.
    pair.view.first[g + 1] = static_cast<int>(pair.time.size()) + 1;
    for (int i = cases.first[groups[g]]; i <= cases.last[groups[g]]; ++i) {
      pair.time.push_back(cases.time[i - 1]);
      pair.censored.push_back(cases.censored[i - 1]);
    }
    pair.view.last[g + 1] = static_cast<int>(pair.time.size());
  }
  // The pointers are taken only after the last push_back, which may move the storage. They hold
  // until the pair is filled again.
  pair.view.time = pair.time.data();
  pair.view.censored = pair.censored.data();
  pair.view.count = static_cast<int>(pair.time.size());
}

// The positions of the P-values that are there, in ascending order of them.
std::vector<std::size_t> PresentInOrder(std::span<const double> p) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // A NaN must not reach the sort, whose comparison would no longer be a valid ordering.
    if (!std::isnan(p[i])) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&p](std::size_t x, std::size_t y) { return p[x] < p[y]; });
  return order;
}

}  // namespace

TrendTest ComputeTrend(const KSampleTest& test, std::span<const double> scores) {
  TrendTest trend;
  const int k = test.groups;
  if (k < 3 || !test.test.computed || static_cast<int>(scores.size()) != k) return trend;
  trend.computed = true;
  trend.scores.assign(scores.begin(), scores.end());
  double cu = 0;
  double cvc = 0;
  for (int s = 1; s <= k; ++s) {
    // cu is the sum of score times group score, and cvc its variance, the quadratic form of the
    // same scores in the variance matrix.
    cu += scores[s - 1] * Value(test.score(s));
    for (int l = 1; l <= k; ++l) cvc += scores[s - 1] * Value(test.variance(s, l)) * scores[l - 1];
  }
  // The negation catches a NaN as well as zero or a negative variance; the trend then counts as
  // computed but singular, and z keeps its initial value.
  if (!(cvc > 0)) {
    trend.test.computed = true;
    trend.test.singular = true;
    trend.test.df = 1;
    return trend;
  }
  // z keeps the direction of the trend, which its square, the statistic on 1 degree of freedom,
  // loses.
  trend.z = cu / std::sqrt(cvc);
  trend.test = TestStatisticOf(WorkReal(cu * cu / cvc), 1);
  return trend;
}

std::vector<double> BonferroniAdjusted(std::span<const double> p) {
  const double n = static_cast<double>(PresentInOrder(p).size());
  std::vector<double> adjusted(p.begin(), p.end());
  for (double& v : adjusted) {
    if (!std::isnan(v)) v = std::min(1.0, n * v);
  }
  return adjusted;
}

// Step-down: the i-th smallest times n - i + 1, kept from falling below the one before.
std::vector<double> HolmAdjusted(std::span<const double> p) {
  const std::vector<std::size_t> order = PresentInOrder(p);
  const std::size_t n = order.size();
  std::vector<double> adjusted(p.begin(), p.end());
  double running = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // P-values 0.01, 0.03, 0.04 become 0.03, 0.06, 0.04, and the running maximum lifts the last to
    // 0.06.
    running = std::max(running, std::min(1.0, static_cast<double>(n - i) * p[order[i]]));
    adjusted[order[i]] = running;
  }
  return adjusted;
}

// Step-up: the i-th smallest times n / i, kept from rising above the one after.
std::vector<double> BenjaminiHochbergAdjusted(std::span<const double> p) {
  const std::vector<std::size_t> order = PresentInOrder(p);
  const std::size_t n = order.size();
  std::vector<double> adjusted(p.begin(), p.end());
  double running = 1;
  // The test comes before the decrement, so the body sees n - 1 down to 0 and an unsigned i is
  // never compared as negative.
  for (std::size_t i = n; i-- > 0;) {
    // From the largest down, 0.01, 0.03, 0.04 give 0.04, then 0.045 held to 0.04, then 0.03.
    running = std::min(running, static_cast<double>(n) / static_cast<double>(i + 1) * p[order[i]]);
    adjusted[order[i]] = running;
  }
  return adjusted;
}

std::vector<PairwiseTest> ComputePairwiseTests(const TestCaseView& cases, const TestRequest& request) {
  std::vector<PairwiseTest> pairs;
  if (cases.groups < 3) return pairs;
  PairCases pair;
  const TestRequest requests[] = {request};
  for (int a = 1; a <= cases.groups; ++a) {
    for (int b = a + 1; b <= cases.groups; ++b) {
      TakePair(cases, a, b, pair);
      PairwiseTest test;
      test.first = a;
      test.second = b;
      test.test = ComputeKSampleTests(pair.view, requests, true).kSample[0].test;
      pairs.push_back(test);
    }
  }
  std::vector<double> p;
  // A singular pair drops out of the family: with 4 groups and one such pair, the adjustments
  // count 5 tests, not 6. They have to wait until every pair is tested.
  for (const PairwiseTest& t : pairs) p.push_back(t.test.singular ? std::nan("") : t.test.exactPValue);
  const std::vector<double> holm = HolmAdjusted(p);
  const std::vector<double> bh = BenjaminiHochbergAdjusted(p);
  const std::vector<double> bonferroni = BonferroniAdjusted(p);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (std::isnan(p[i])) continue;
    pairs[i].adjusted = true;
    pairs[i].holm = holm[i];
    pairs[i].benjaminiHochberg = bh[i];
    pairs[i].bonferroni = bonferroni[i];
  }
  return pairs;
}

std::vector<KSampleTest> ComputeStratifiedTests(std::span<const TestCaseView> strata,
                                                std::span<const TestRequest> requests) {
  std::vector<KSampleTest> sums;
  if (strata.empty()) return sums;
  // The first stratum sets the number of groups, and group s is added to group s in each of them,
  // so all strata must number their groups alike.
  const int k = strata[0].groups;
  for (const TestRequest& request : requests) {
    KSampleTest sum;
    sum.request = request;
    sum.groups = k;
    sum.links = GroupLinks(k - 1);
    sums.push_back(sum);
  }
  for (const TestCaseView& stratum : strata) {
    TestStatisticResults part = ComputeKSampleTests(stratum, requests, true);
    for (std::size_t r = 0; r < sums.size(); ++r) {
      KSampleTest& sum = sums[r];
      // Results are matched by position, sums[r] and kSample[r] both belonging to requests[r].
      KSampleTest& one = part.kSample[r];
      for (int s = 1; s <= k; ++s) {
        sum.observed(s) = WorkReal(ExprReal(sum.observed(s)) + ExprReal(one.observed(s)));
        sum.expected(s) = WorkReal(ExprReal(sum.expected(s)) + ExprReal(one.expected(s)));
        sum.score(s) = WorkReal(ExprReal(sum.score(s)) + ExprReal(one.score(s)));
        for (int l = 1; l <= k; ++l) {
          sum.variance(s, l) = WorkReal(ExprReal(sum.variance(s, l)) + ExprReal(one.variance(s, l)));
        }
      }
      sum.links.Merge(one.links, k - 1);
    }
  }
  // The statistic is formed once from the summed scores and variances; the strata's own statistics
  // are not added up.
  for (KSampleTest& sum : sums) sum.test = KSampleStatistic(sum);
  return sums;
}
