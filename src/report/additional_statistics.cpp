/*
 * Prints the further statistics of an analysis as a series of blocks, taking nearly every figure
 * ready-made from the result and working out only the (O-E)^2/E column itself.
 * WriteAdditionalStatistics fixes the order: the groups first, then the tests over all groups, the
 * pairs and the strata, leaving out what was not computed. A block begins with StartBlock, which
 * asks the pager for room, and moves on with NextLine. Lines are ended before the next row and not
 * after their own, so each function leaves its last line open for the one that follows.
 */
#include "report/additional_statistics.h"

#include <cstdio>
#include <string>

#include "console/report_channel.h"

namespace {

// Every line of the section goes through here, so that a full page is
// followed by a new one, whose title line is ended and kept apart from the
// rows by an empty line.
void NextLine(ReportPager& pager) {
  pager.LineEnd();
  // Checked once the line is ended, so the new page starts before the next row has any text on it.
  if (pager.LineCount() < pager.Setup().pageLength) return;
  pager.NewPage();
  pager.LineEnd();
  pager.LineEnd();
}

// A block of `lines` lines kept on one page, after an empty line.
void StartBlock(ReportPager& pager, int lines) {
  // The two extra lines are those of the calls below: the first ends the line left open by the
  // block before, the second leaves the empty line.
  pager.EnsureRoom(lines + 2);
  NextLine(pager);
  NextLine(pager);
}

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

double Value(WorkReal v) { return static_cast<double>(ToLongDouble(v)); }

// A time, or the dashes of a limit the curve does not reach.
void WriteTime(ReportPager& pager, bool found, StoredReal time, int width) {
  if (found) {
    pager.Real(time, width, 2);
  } else {
    pager.Right("-", width);
  }
}

// The parameters tell apart rows that share a weight: rho 1 and gamma 0 add "(1.00,0.00)" to the
// label.
std::string TestName(const KSampleTest& row) {
  std::string name(row.request.weight->shortLabel);
  if (row.request.weight->parameterized) {
    name += "(" + Number(row.request.parameters.rho, 2) + "," + Number(row.request.parameters.gamma, 2) + ")";
  }
  return name;
}

// The flags are tested before any figure is read. A word takes the chi-square column's 14
// characters, and the DF and P-value columns stay empty.
void WriteStatistic(ReportPager& pager, const TestStatisticResult& test) {
  if (!test.computed) {
    pager.Right("NOT COMPUTED", 14);
  } else if (test.singular) {
    pager.Right("SINGULAR", 14);
  } else {
    pager.Real(test.statistic, 14, 4);
    pager.Integer(test.df, 6);
    pager.Real(test.exactPValue, 13, 5);
  }
}

void WriteGroupBlock(ReportPager& pager, const GroupEstimates& group, int number, const QuantileLimits& limits) {
  const ProductLimitEstimates& estimates = group.productLimit;
  StartBlock(pager, 6);
  pager.Text("GROUP " + std::to_string(number) + ": " + group.label);
  NextLine(pager);
  pager.Text("QUANTILE");
  pager.Right("TIME", 12);
  pager.Right("95% LOWER", 14);
  pager.Right("95% UPPER", 14);
  // Levels count from 1, so entry 0 is only a filler. QuantileLevels may not exceed 3 without more
  // names here.
  static const char* const names[] = {"", "75TH", "50TH", "25TH"};
  for (int m = 1; m <= QuantileLevels; ++m) {
    NextLine(pager);
    pager.Text(names[m]);
    pager.Text("    ");
    WriteTime(pager, estimates.quantiles.found[m], estimates.quantiles.time[m], 12);
    WriteTime(pager, limits.lowFound[m], limits.low[m], 14);
    WriteTime(pager, limits.highFound[m], limits.high[m], 14);
  }
  // Room is asked for the heads and a first row only; a longer table runs on to further pages
  // through NextLine.
  StartBlock(pager, 2);
  pager.Right("TIME", 12);
  pager.Right("NELSON-AALEN", 16);
  pager.Right("STD. ERROR", 14);
  // At the chosen times the estimate in force there, else at every failure time.
  if (!estimates.chosenTimeRows.empty()) {
    for (const ChosenTimeRow& row : estimates.chosenTimeRows) {
      double hazard = 0;
      double error = 0;
      // The last step at or before the chosen time wins, which needs the steps in ascending order
      // of time. With steps at 5, 8 and 12, time 10 takes the values of 8, and time 3 keeps the
      // zeros.
      for (const SurvivalStep& step : group.steps) {
        if (row.chosenTime < step.time) break;
        hazard = step.cumulativeHazard;
        error = step.hazardError;
      }
      NextLine(pager);
      pager.Real(row.chosenTime, 12, 2);
      pager.Real(hazard, 16, 5);
      pager.Real(error, 14, 5);
    }
  } else {
    for (const SurvivalStep& step : group.steps) {
      NextLine(pager);
      pager.Real(step.time, 12, 2);
      pager.Real(step.cumulativeHazard, 16, 5);
      pager.Real(step.hazardError, 14, 5);
    }
  }
}

void WriteTestHeads(ReportPager& pager, const char* title) {
  pager.Text(title);
  NextLine(pager);
  pager.Text("TEST");
  // The 4 letters of TEST and these 30 characters end at column 34, as do the rows: a name filled
  // to 20 and a statistic of 14.
  pager.Right("CHI-SQUARE", 30);
  pager.Right("DF", 6);
  pager.Right("P-VALUE", 13);
}

void WriteKSampleTable(ReportPager& pager, const std::vector<KSampleTest>& rows, const char* title) {
  StartBlock(pager, static_cast<int>(rows.size()) + 1);
  WriteTestHeads(pager, title);
  for (const KSampleTest& row : rows) {
    NextLine(pager);
    const std::string name = TestName(row);
    pager.Text(name);
    // A name of 12 characters gets 8 blanks. One of 20 or more still gets one, which moves its
    // figures to the right but keeps them apart from the name.
    pager.Text(std::string(name.size() < 20 ? 20 - name.size() : 1, ' '));
    WriteStatistic(pager, row.test);
  }
}

void WriteObservedExpected(ReportPager& pager, const KSampleTest& logRank, const AnalysisResult& result) {
  if (!logRank.test.computed) return;
  StartBlock(pager, logRank.groups + 1);
  pager.Text("LOG-RANK: GROUP");
  pager.Right("LABEL", 10);
  pager.Right("OBSERVED", 12);
  pager.Right("EXPECTED", 12);
  pager.Right("(O-E)^2/E", 12);
  for (int s = 1; s <= logRank.groups; ++s) {
    // Observed and expected counts are numbered from 1 like the printed groups, while the labels
    // are stored from 0.
    const double o = Value(logRank.observed(s));
    const double e = Value(logRank.expected(s));
    NextLine(pager);
    pager.Integer(s, 15);
    pager.Right(result.groups[static_cast<std::size_t>(s - 1)].label, 10);
    pager.Real(o, 12, 0);
    pager.Real(e, 12, 3);
    // Keeps a group without expected failures from dividing by zero. With 12 observed and 8
    // expected the column shows 16 / 8 = 2.0000.
    if (e > 0) {
      pager.Real((o - e) * (o - e) / e, 12, 4);
    } else {
      pager.Right("-", 12);
    }
  }
}

void WriteTrendTable(ReportPager& pager, const std::vector<KSampleTest>& rows) {
  // The first row answers for the whole table: if its trend was not computed no row is printed,
  // and its scores stand in the title for all of them.
  if (rows.empty() || !rows[0].trend.computed) return;
  StartBlock(pager, static_cast<int>(rows.size()) + 2);
  std::string scores;
  for (double c : rows[0].trend.scores) scores += (scores.empty() ? "" : ",") + Number(c, 2);
  pager.Text("TREND ACROSS THE GROUPS, SCORES " + scores);
  NextLine(pager);
  pager.Text("TEST");
  pager.Right("CHI-SQUARE", 30);
  pager.Right("DF", 6);
  pager.Right("P-VALUE", 13);
  pager.Right("Z", 10);
  for (const KSampleTest& row : rows) {
    NextLine(pager);
    const std::string name = TestName(row);
    pager.Text(name);
    pager.Text(std::string(name.size() < 20 ? 20 - name.size() : 1, ' '));
    WriteStatistic(pager, row.trend.test);
    // The same two conditions under which WriteStatistic prints figures, so Z never stands beside
    // a word.
    if (row.trend.test.computed && !row.trend.test.singular) pager.Real(row.trend.z, 10, 4);
  }
}

void WritePairwiseTable(ReportPager& pager, const FurtherStatistics& further) {
  if (further.pairwise.empty()) return;
  StartBlock(pager, static_cast<int>(further.pairwise.size()) + 1);
  // The weight is read only once there are pairs, so it must be set whenever the list is not
  // empty.
  pager.Text("PAIRWISE " + std::string(further.pairwiseWeight->shortLabel) + " TESTS, P-VALUES ADJUSTED");
  NextLine(pager);
  pager.Text("GROUPS");
  pager.Right("CHI-SQUARE", 14);
  pager.Right("P-VALUE", 11);
  pager.Right("HOLM", 11);
  pager.Right("BH", 11);
  pager.Right("BONFERRONI", 12);
  for (const PairwiseTest& pair : further.pairwise) {
    NextLine(pager);
    pager.Right(std::to_string(pair.first) + " - " + std::to_string(pair.second), 6);
    // A pair left out of the adjustment shows the word alone, and its P-value columns stay empty.
    if (!pair.adjusted) {
      pager.Right("SINGULAR", 14);
      continue;
    }
    pager.Real(pair.test.statistic, 14, 4);
    pager.Real(pair.test.exactPValue, 11, 5);
    pager.Real(pair.holm, 11, 5);
    pager.Real(pair.benjaminiHochberg, 11, 5);
    pager.Real(pair.bonferroni, 12, 5);
  }
}

}  // namespace

void WriteAdditionalStatistics(ReportPager& pager, const AnalysisResult& result) {
  const FurtherStatistics& further = result.further;
  if (!further.computed) return;
  pager.NewPage();
  NextLine(pager);
  NextLine(pager);
  pager.Right("ADDITIONAL STATISTICS", 46);
  for (std::size_t g = 0; g < result.groups.size(); ++g) {
    // The limits are held apart from the groups and matched by position, so there must be one
    // entry for each group, in the same order.
    WriteGroupBlock(pager, result.groups[g], static_cast<int>(g + 1), further.quantileLimits[g]);
  }
  if (!further.kSample.empty()) {
    WriteKSampleTable(pager, further.kSample, "K-SAMPLE TESTS");
    // The first k-sample row is taken as the log-rank test; another order of the tests would put
    // its heading over other figures.
    WriteObservedExpected(pager, further.kSample[0], result);
    WriteTrendTable(pager, further.kSample);
  }
  WritePairwiseTable(pager, further);
  if (further.stratified) {
    // The joined title is a temporary that lasts until the call returns, so the pointer must not
    // be kept beyond it.
    WriteKSampleTable(pager, further.strata.kSample, ("STRATIFIED BY " + further.strata.variable + " (" +
                                               std::to_string(further.strata.strata) + " STRATA)")
                                                  .c_str());
  }
  // Ends the section's last row, which the functions above leave open.
  NextLine(pager);
}
