#include "report/test_statistic_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/program_end.h"
#include "base/storage.h"
#include "console/report_channel.h"
#include "estimation/case_ordering.h"
#include "report/report_fixture.h"
#include "run/output_destination.h"
#include "support/golden.h"
#include "support/scripted_console.h"

namespace {

struct Observation {
  double time;
  int censored;  // 1 censored, 0 failure
};
using Group = std::vector<Observation>;

const std::string Head =
    "\n\n\n"
    "                         TEST STATISTICS\n"
    "\n"
    "TEST                                   STATISTIC      DF      P-VALUE\n"
    "\n";
//   label (34 characters)             statistic(14)  df(8)  P-value(13)
const std::string LogRank = "COX-MANTEL (LOG-RANK)             ";
const std::string Wilcoxon = "GENERALIZED WILCOXON (BRESLOW)    ";

class TestStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ReserveCaseTable(table));
    OpenReport();
  }
  void TearDown() override { FailReservationsFrom(0); }

  // An empty report captured in reportText.
  void OpenReport() {
    reportText.clear();
    pager.Open(std::make_unique<CapturedReport>(reportText), {false, 60, "TEST RUN"});
  }

  // Stores the groups' cases in the order given (group value g for the
  // g-th group, `leftOut` behind them with the value a selection gives),
  // then orders them as the program does.
  void Load(const std::vector<Group>& groups, const Group& leftOut = {}) {
    int n = 0;
    auto store = [&n, this](const Observation& o, StoredReal group) {
      ++n;
      table.caseTime[n] = StoredReal(o.time);
      table.caseCensored[n] = static_cast<std::uint8_t>(o.censored);
      table.caseGroup[n] = group;
      table.caseId[n] = StoredReal(n);
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
      for (const Observation& o : groups[g]) store(o, StoredReal(int(g + 1)));
    }
    for (const Observation& o : leftOut) store(o, LeftOutGroupValue());
    table.caseCount = static_cast<std::int16_t>(n);
    SortCasesByGroup(table);
    if (!leftOut.empty()) --table.groupCount;
    SortCasesByTime(table);
  }

  std::string reportText;
  CaseTable table;
  ReportPager pager;
};

std::string TestLine(const std::string& label, const std::string& statistic, int df, const std::string& p) {
  std::string line = label;
  line += std::string(14 - statistic.size(), ' ') + statistic;
  line += std::string(7, ' ') + std::to_string(df);
  line += std::string(13 - p.size(), ' ') + p;
  return line;
}

std::string Block(int df, const std::string& xLogRank, const std::string& pLogRank,
                  const std::string& xWilcoxon, const std::string& pWilcoxon) {
  return Head + TestLine(LogRank, xLogRank, df, pLogRank) + "\n" +
         TestLine(Wilcoxon, xWilcoxon, df, pWilcoxon);
}

const Group WorkedGroup1 = {{1, 0}, {2, 1}, {3, 0}, {5, 0}};
const Group WorkedGroup2 = {{2, 0}, {4, 0}, {4, 1}, {6, 0}};
const Group WorkedGroup3 = {{1, 0}, {1, 0}, {2, 0}, {7, 1}};

TEST_F(TestStatisticsTest, TwoGroupsOfTheWorkedExample) {
  Load({WorkedGroup1, WorkedGroup2});
  WriteTestStatistics(pager, ComputeTestStatistics(table));
  // The block is the report's last: no line end after it.
  EXPECT_EQ(reportText, Block(1, "0.7242", "0.39478", "0.4211", "0.51641"));
}

TEST_F(TestStatisticsTest, ColumnsOfTheBlock) {
  Load({WorkedGroup1, WorkedGroup2});
  WriteTestStatistics(pager, ComputeTestStatistics(table));
  std::istringstream lines(reportText);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 9u);
  const std::string& heads = rows[5];
  ASSERT_EQ(heads.size(), 69u);
  EXPECT_EQ(heads.substr(39, 9), "STATISTIC");  // ends in column 48
  EXPECT_EQ(heads[55], 'F');                    // column 56
  EXPECT_EQ(heads.substr(62, 7), "P-VALUE");    // ends in column 69
  for (int row : {7, 8}) {
    EXPECT_EQ(rows[row].size(), 69u) << row;
    EXPECT_EQ(rows[row].substr(44, 4), row == 7 ? "7242" : "4211") << row;  // ends in column 48
    EXPECT_EQ(rows[row].substr(54, 3), " 1 ") << row;                       // column 56
    EXPECT_EQ(rows[row].substr(64, 5), row == 7 ? "39478" : "51641") << row;
  }
}

TEST_F(TestStatisticsTest, ThirdGroupAdded) {
  Load({WorkedGroup1, WorkedGroup2, WorkedGroup3});
  WriteTestStatistics(pager, ComputeTestStatistics(table));
  EXPECT_EQ(reportText, Block(2, "0.3533", "0.83806", "1.7295", "0.42116"));
}

TEST_F(TestStatisticsTest, FourGroupsWithAOneCaseAndAnAllCensoredGroupAgreeWithR) {
  // Ties of failures and censorings within and across groups, a group of
  // one case and one without failures: three score components. Reference:
  // R 4.2.2, survival 3.5.3, survdiff chisq 5.546116, p 0.135906; the
  // Gehan-Breslow statistic from the pooled formula evaluated in R
  // (U = sum n(k) (d(s,k) - d(k) n(s,k) / n(k)), V = sum n(k)^2 c(k)
  // (diag(p) - p p'), p the at-risk shares): 4.385244, p 0.222758.
  Load({{{2, 0}, {2, 0}, {3, 0}, {3, 1}, {5, 0}},
        {{4, 0}},
        {{1, 1}, {6, 1}, {6, 1}},
        {{3, 0}, {3, 1}, {3, 0}, {3, 1}, {7, 0}, {8, 1}}});
  WriteTestStatistics(pager, ComputeTestStatistics(table));
  EXPECT_EQ(reportText, Block(3, "5.5461", "0.13591", "4.3852", "0.22276"));
}

TEST_F(TestStatisticsTest, CasesLeftOutBySelectionCountInThePooledRiskSets) {
  // The third group's cases left out: they enter n(k) and d(k) only. The
  // reference is the pooled formula evaluated directly in double precision.
  Load({WorkedGroup1, WorkedGroup2}, WorkedGroup3);
  ASSERT_EQ(table.groupCount, 2);
  WriteTestStatistics(pager, ComputeTestStatistics(table));
  EXPECT_EQ(reportText, Block(1, "0.1415", "0.70677", "0.0081", "0.92846"));
}

TEST_F(TestStatisticsTest, LeukaemiaDataAgreeWithAnIndependentSource) {
  // Reference: statsmodels 0.13.5, statsmodels.duration.survfunc.survdiff on
  // examples/leukemia.dat (WEEKS, RELAPSE, DRUG): log-rank chi-square
  // 16.792940989, p 4.16881e-05 (R survival's survdiff publishes 16.79);
  // weight_type="gb" (Gehan-Breslow) 13.457852050, p 2.43983e-04.
  std::ifstream data(SourcePath("examples/leukemia.dat"));
  Group drug[2];
  for (double patient, weeks, relapse, group; data >> patient >> weeks >> relapse >> group;) {
    drug[int(group) - 1].push_back({weeks, relapse == 1 ? 0 : 1});
  }
  ASSERT_EQ(drug[0].size() + drug[1].size(), 42u);
  Load({drug[0], drug[1]});
  WriteTestStatistics(pager, ComputeTestStatistics(table));
  EXPECT_EQ(reportText, Block(1, "16.7929", "0.00004", "13.4579", "0.00024"));
}

// A singular log-rank matrix is the analysis loop's stop: the results say
// so, the Wilcoxon test is not reached, and the block writes nothing.
void ExpectSingularLogRank(const CaseTable& table, ReportPager& pager, const std::string& reportText) {
  const TestStatisticResults results = ComputeTestStatistics(table);
  EXPECT_TRUE(results.LogRank().computed);
  EXPECT_TRUE(results.LogRank().singular);
  EXPECT_EQ(results.LogRank().df, table.groupCount - 1);
  EXPECT_FALSE(results.Wilcoxon().computed);
  WriteTestStatistics(pager, results);
  EXPECT_EQ(reportText, "");
  EXPECT_EQ(Row(2), "");  // the message is the loop's, with the stop
}

TEST_F(TestStatisticsTest, TheLoopsSingularMessageStartsALineAndRingsTheBell) {
  ScriptedConsole console;
  ShowSingularMessage();
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "ERROR - MATRIX IS SINGULAR");
  EXPECT_EQ(console.device.bells, 1);
}

TEST_F(TestStatisticsTest, AllCensoredHasASingularLogRankMatrix) {
  ScriptedConsole console;
  Load({{{3, 1}, {5, 1}}, {{4, 1}}});
  ExpectSingularLogRank(table, pager, reportText);
}

TEST_F(TestStatisticsTest, GroupOutOfRiskAtTheFirstFailureIsSingular) {
  ScriptedConsole console;
  Load({{{0.5, 1}}, {{1, 0}, {2, 0}}, {{1, 0}, {3, 1}}});
  ExpectSingularLogRank(table, pager, reportText);
}

TEST_F(TestStatisticsTest, MatricesSingularInWholeNumbersAreSingularWhateverTheRounding) {
  // The last group ends before the first failure: both matrices are
  // singular, but rounding leaves them pivots above the bound (a log-rank
  // statistic of 6.0000 in VERTAL87, 7.3333 in VERTAL, or a negative one).
  const std::vector<std::vector<Group>> cases = {
      {{{1, 0}}, {{5, 0}}, {{3, 0}, {4, 0}}, {{0.5, 1}}},
      {{{2, 0}, {3, 0}}, {{1, 0}, {2, 0}, {2, 0}, {5, 0}}, {{1, 0}, {2, 0}, {3, 1}, {5, 0}}, {{0.5, 1}}},
  };
  for (const auto& groups : cases) {
    ScriptedConsole console;
    OpenReport();
    Load(groups);
    ExpectSingularLogRank(table, pager, reportText);
  }
}

TEST_F(TestStatisticsTest, CasesOfNoGroupAtRiskKeepTheMatrixRegular) {
  // The same early end of the last group, with cases a selection left out
  // still at risk: those join the groups to the rest, and the test stands.
  ScriptedConsole console;
  Load({{{1, 0}, {5, 0}}, {{3, 0}, {4, 0}}, {{0.5, 1}}}, {{6, 0}, {2, 1}});
  WriteTestStatistics(pager, ComputeTestStatistics(table));
  EXPECT_EQ(reportText.find("SINGULAR"), std::string::npos);
  EXPECT_EQ(reportText.substr(0, Head.size() + LogRank.size()), Head + LogRank);
  EXPECT_EQ(Row(2), "");
}

TEST_F(TestStatisticsTest, LineOfANegativeOrSingularStatistic) {
  WriteTestStatisticLine(pager, LogRank, TestStatisticOf(WorkReal(-0.00012), 2));
  pager.LineEnd();
  TestStatisticResult singular;
  singular.computed = true;
  singular.singular = true;
  singular.df = 3;
  WriteTestStatisticLine(pager, Wilcoxon, singular);
  EXPECT_EQ(reportText, TestLine(LogRank, "-0.0001", 2, "1.00000") + "\n" + Wilcoxon +
                            "      SINGULAR       3");
}

TEST_F(TestStatisticsTest, FailureTimeWithOneAtRiskAddsNothing) {
  // A last failure of group 1 at 9, the one case then at risk: c(k) = 0 and
  // both score terms are 0, so the numbers are those of a censoring at 9
  // (statsmodels survdiff gives 0.0102378 and 0.0185185 for both).
  for (int censored : {0, 1}) {
    OpenReport();
    Group first = WorkedGroup1;
    first.push_back({9, censored});
    Load({first, WorkedGroup2});
    WriteTestStatistics(pager, ComputeTestStatistics(table));
    EXPECT_EQ(reportText, Block(1, "0.0102", "0.91941", "0.0185", "0.89176")) << censored;
  }
}

TEST_F(TestStatisticsTest, FailedReservationStopsWithTheMemoryMessage) {
  ScriptedConsole console;
  Load({WorkedGroup1, WorkedGroup2});
  for (int failing = 1; failing <= 7; ++failing) {
    FailReservationsFrom(failing);
    EXPECT_THROW(ComputeTestStatistics(table), ProgramEnd) << failing;
    FailReservationsFrom(0);
  }
  EXPECT_EQ(reportText, "");
  EXPECT_NE(console.device.transcript.find("limited amount of memory"), std::string::npos);
}

TEST(SortTimesAndFlags, OrdersTimesAndCarriesFlags) {
  std::vector<StoredReal> times = {5, 1, 4, 1, 3, 9, 2, 0};
  std::vector<std::uint8_t> flags = {50, 10, 40, 11, 30, 90, 20, 0};
  CaseColumn<StoredReal> timeColumn{times.data()};
  CaseColumn<std::uint8_t> flagColumn{flags.data()};
  SortTimesAndFlags(timeColumn, flagColumn, 7);  // the eighth entry stays
  EXPECT_EQ(times, (std::vector<StoredReal>{1, 1, 2, 3, 4, 5, 9, 0}));
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(flags[i] / 10, int(ToLongDouble(times[i]))) << i;
  EXPECT_EQ(flags[7], 0);
}

TEST(SortTimesAndFlags, FewAscendingRunsAndManyComeOutInOrder) {
  // Groups in time order with a tail of cases of no group (merged runs),
  // an odd number of runs, and a descending copy of 60 runs (sorted whole).
  const std::vector<std::vector<int>> cases = {
      {2, 4, 6, 8, 1, 3, 5, 7, 9, 0, 10},
      {3, 3, 1, 2, 2, 0},
      [] {
        std::vector<int> down;
        for (int t = 60; t >= 1; --t) down.push_back(t % 7);
        return down;
      }(),
  };
  for (const std::vector<int>& given : cases) {
    std::vector<StoredReal> times;
    std::vector<std::uint8_t> flags;
    for (int t : given) {
      times.push_back(StoredReal(t));
      flags.push_back(static_cast<std::uint8_t>(t));
    }
    CaseColumn<StoredReal> timeColumn{times.data()};
    CaseColumn<std::uint8_t> flagColumn{flags.data()};
    SortTimesAndFlags(timeColumn, flagColumn, static_cast<int>(given.size()));
    std::vector<int> want = given;
    std::sort(want.begin(), want.end());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(int(ToLongDouble(times[i])), want[i]) << i;
      EXPECT_EQ(flags[i], want[i]) << i;
    }
  }
}

}  // namespace
