#include "report/additional_statistics.h"

#include <cstdio>
#include <string>

#include "base/analysis_state.h"
#include "console/report_channel.h"

namespace {

// Every line of the section goes through here, so that it is counted and a
// full page is followed by a new one.
void NextLine() {
  ReportLineEnd();
  ++analysis.lineCount;
  if (analysis.lineCount >= analysis.pageLength) NewPage();
}

// A block of `lines` lines kept on one page, after an empty line.
void StartBlock(int lines) {
  EnsureRoom(lines + 2);
  NextLine();
  NextLine();
}

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

double Value(WorkReal v) { return static_cast<double>(ToLongDouble(v)); }

// A time, or the dashes of a limit the curve does not reach.
void WriteTime(bool found, StoredReal time, int width) {
  if (found) {
    ReportReal(time, width, 2);
  } else {
    ReportRight("-", width);
  }
}

std::string TestName(const KSampleTest& row) {
  std::string name(row.request.weight->shortLabel);
  if (row.request.weight->parameterized) {
    name += "(" + Number(row.request.parameters.rho, 2) + "," + Number(row.request.parameters.gamma, 2) + ")";
  }
  return name;
}

void WriteStatistic(const TestStatisticResult& test) {
  if (!test.computed) {
    ReportRight("NOT COMPUTED", 14);
  } else if (test.singular) {
    ReportRight("SINGULAR", 14);
  } else {
    ReportReal(test.statistic, 14, 4);
    ReportInteger(test.df, 6);
    ReportReal(test.exactPValue, 13, 5);
  }
}

void WriteGroupBlock(const GroupEstimates& group, int number, const QuantileLimits& limits) {
  const ProductLimitEstimates& estimates = group.productLimit;
  StartBlock(6);
  ReportText("GROUP " + std::to_string(number) + ": " + group.label);
  NextLine();
  ReportText("QUANTILE");
  ReportRight("TIME", 12);
  ReportRight("95% LOWER", 14);
  ReportRight("95% UPPER", 14);
  static const char* const names[] = {"", "75TH", "50TH", "25TH"};
  for (int m = 1; m <= QuantileLevels; ++m) {
    NextLine();
    ReportText(names[m]);
    ReportText("    ");
    WriteTime(estimates.quantiles.found[m], estimates.quantiles.time[m], 12);
    WriteTime(limits.lowFound[m], limits.low[m], 14);
    WriteTime(limits.highFound[m], limits.high[m], 14);
  }
  StartBlock(2);
  ReportRight("TIME", 12);
  ReportRight("NELSON-AALEN", 16);
  ReportRight("STD. ERROR", 14);
  // At the chosen times the estimate in force there, else at every failure time.
  if (!estimates.chosenTimeRows.empty()) {
    for (const ChosenTimeRow& row : estimates.chosenTimeRows) {
      double hazard = 0;
      double error = 0;
      for (const SurvivalStep& step : group.steps) {
        if (row.chosenTime < step.time) break;
        hazard = step.cumulativeHazard;
        error = step.hazardError;
      }
      NextLine();
      ReportReal(row.chosenTime, 12, 2);
      ReportReal(hazard, 16, 5);
      ReportReal(error, 14, 5);
    }
  } else {
    for (const SurvivalStep& step : group.steps) {
      NextLine();
      ReportReal(step.time, 12, 2);
      ReportReal(step.cumulativeHazard, 16, 5);
      ReportReal(step.hazardError, 14, 5);
    }
  }
}

void WriteTestHeads(const char* title) {
  ReportText(title);
  NextLine();
  ReportText("TEST");
  ReportRight("CHI-SQUARE", 30);
  ReportRight("DF", 6);
  ReportRight("P-VALUE", 13);
}

void WriteKSampleTable(const std::vector<KSampleTest>& rows, const char* title) {
  StartBlock(static_cast<int>(rows.size()) + 1);
  WriteTestHeads(title);
  for (const KSampleTest& row : rows) {
    NextLine();
    const std::string name = TestName(row);
    ReportText(name);
    ReportText(std::string(name.size() < 20 ? 20 - name.size() : 1, ' '));
    WriteStatistic(row.test);
  }
}

void WriteObservedExpected(const KSampleTest& logRank, const AnalysisResult& result) {
  if (!logRank.test.computed) return;
  StartBlock(logRank.groups + 1);
  ReportText("LOG-RANK: GROUP");
  ReportRight("LABEL", 10);
  ReportRight("OBSERVED", 12);
  ReportRight("EXPECTED", 12);
  ReportRight("(O-E)^2/E", 12);
  for (int s = 1; s <= logRank.groups; ++s) {
    const double o = Value(logRank.observed(s));
    const double e = Value(logRank.expected(s));
    NextLine();
    ReportInteger(s, 15);
    ReportRight(result.groups[static_cast<std::size_t>(s - 1)].label, 10);
    ReportReal(o, 12, 0);
    ReportReal(e, 12, 3);
    if (e > 0) {
      ReportReal((o - e) * (o - e) / e, 12, 4);
    } else {
      ReportRight("-", 12);
    }
  }
}

void WriteTrendTable(const std::vector<KSampleTest>& rows) {
  if (rows.empty() || !rows[0].trend.computed) return;
  StartBlock(static_cast<int>(rows.size()) + 2);
  std::string scores;
  for (double c : rows[0].trend.scores) scores += (scores.empty() ? "" : ",") + Number(c, 2);
  ReportText("TREND ACROSS THE GROUPS, SCORES " + scores);
  NextLine();
  ReportText("TEST");
  ReportRight("CHI-SQUARE", 30);
  ReportRight("DF", 6);
  ReportRight("P-VALUE", 13);
  ReportRight("Z", 10);
  for (const KSampleTest& row : rows) {
    NextLine();
    const std::string name = TestName(row);
    ReportText(name);
    ReportText(std::string(name.size() < 20 ? 20 - name.size() : 1, ' '));
    WriteStatistic(row.trend.test);
    if (row.trend.test.computed && !row.trend.test.singular) ReportReal(row.trend.z, 10, 4);
  }
}

void WritePairwiseTable(const FurtherStatistics& further) {
  if (further.pairwise.empty()) return;
  StartBlock(static_cast<int>(further.pairwise.size()) + 1);
  ReportText("PAIRWISE " + std::string(further.pairwiseWeight->shortLabel) + " TESTS, P-VALUES ADJUSTED");
  NextLine();
  ReportText("GROUPS");
  ReportRight("CHI-SQUARE", 14);
  ReportRight("P-VALUE", 11);
  ReportRight("HOLM", 11);
  ReportRight("BH", 11);
  ReportRight("BONFERRONI", 12);
  for (const PairwiseTest& pair : further.pairwise) {
    NextLine();
    ReportRight(std::to_string(pair.first) + " - " + std::to_string(pair.second), 6);
    if (!pair.adjusted) {
      ReportRight("SINGULAR", 14);
      continue;
    }
    ReportReal(pair.test.statistic, 14, 4);
    ReportReal(pair.test.exactPValue, 11, 5);
    ReportReal(pair.holm, 11, 5);
    ReportReal(pair.benjaminiHochberg, 11, 5);
    ReportReal(pair.bonferroni, 12, 5);
  }
}

}  // namespace

void WriteAdditionalStatistics(const AnalysisResult& result) {
  const FurtherStatistics& further = result.further;
  if (!further.computed) return;
  NewPage();
  NextLine();
  NextLine();
  ReportRight("ADDITIONAL STATISTICS", 46);
  for (std::size_t g = 0; g < result.groups.size(); ++g) {
    WriteGroupBlock(result.groups[g], static_cast<int>(g + 1), further.quantileLimits[g]);
  }
  if (!further.kSample.empty()) {
    WriteKSampleTable(further.kSample, "K-SAMPLE TESTS");
    WriteObservedExpected(further.kSample[0], result);
    WriteTrendTable(further.kSample);
  }
  WritePairwiseTable(further);
  if (further.stratified) {
    WriteKSampleTable(further.strata.kSample, ("STRATIFIED BY " + further.strata.variable + " (" +
                                               std::to_string(further.strata.strata) + " STRATA)")
                                                  .c_str());
  }
  NextLine();
}
