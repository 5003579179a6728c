#include "report/group_analyses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_end.h"
#include "base/storage.h"
#include "console/cell_screen.h"
#include "console/console.h"
#include "console/screen_setup.h"
#include "report/report_fixture.h"
#include "report/test_statistic_block.h"
#include "run/output_destination.h"
#include "support/golden.h"
#include "support/scripted_console.h"
#include "support/text_count.h"

namespace {

using GroupAnalyses = ReportTest;

std::vector<std::string> MeanRows(const std::string& report) {
  std::vector<std::string> rows;
  for (const char* label : {"LAST OBS. ", "CUTPOINT  ", "COMPARISON"}) {
    for (const std::string& line : LinesStartingWith(report, label)) rows.push_back(line);
  }
  return rows;
}

struct CutpointCase {
  double cutpoint;
  const char* row;
};

// The worked example's cutpoint rows. The standard error is the one for
// the limit printed: at 4 the tail areas run to 4 and d counts the 3
// failures up to 4; before the first time the area is the limit itself.
TEST_F(GroupAnalyses, WorkedExampleCutpointRows) {
  const CutpointCase cases[] = {
      {4, "CUTPOINT         3.000     4.00         0.4899"},
      {10, "CUTPOINT         3.400     5.00         0.7005"},  // ends with a failure: T = 5
      {1, "CUTPOINT         1.000     1.00         0.0000"},
      {0, "CUTPOINT         0.000     0.00         0.0000"},
  };
  for (const CutpointCase& c : cases) {
    NextCase();
    LoadGroups({kWorkedExample});
    settings.mstCutpoint = StoredReal(c.cutpoint);
    WriteGroupAnalyses(pager, Compute());
    EXPECT_EQ(MeanRows(Report()),
              (std::vector<std::string>{"LAST OBS.        3.400     5.00         0.7005", c.row,
                                        "COMPARISON       3.400     5.00         0.7005"}))
        << c.cutpoint;
    EXPECT_NE(Report().find("\n\n\n               MEAN SURVIVAL TIME\n\n"
                            "METHOD            MST    LIMITED TO    STD. ERROR\n\nLAST OBS."),
              std::string::npos);
  }
}

struct MeanCase {
  const char* name;
  TestGroup group;
  double cutpoint;
  const char* lastObservation;
  const char* cutpointRow;
};

// Reference values: R 4.2.2, survival 3.5.3, print(survfit(...), rmean = T)
// for the mean, and its se(rmean) times sqrt(d / (d - 1)) for the error,
// d being the failures at times up to T.
TEST_F(GroupAnalyses, MeanSurvivalTimeEdgeCases) {
  const MeanCase cases[] = {
      {"one failure, cutpoint beyond it", {{5, false}}, 10,
       "LAST OBS.        5.000     5.00         0.0000", "CUTPOINT         5.000     5.00         0.0000"},
      {"one censored case, cutpoint beyond it", {{5, true}}, 10,
       "LAST OBS.        5.000     5.00         0.0000", "CUTPOINT        10.000    10.00         0.0000"},
      {"ends censored, cutpoint beyond: the curve goes on at S(last)",
       {{2, false}, {3, false}, {4, true}}, 6,
       "LAST OBS.        3.000     4.00         0.6667", "CUTPOINT         3.667     6.00         1.3878"},
      {"cutpoint between two times", {{2, false}, {3, false}, {4, true}}, 2.5,
       "LAST OBS.        3.000     4.00         0.6667", "CUTPOINT         2.333     2.50         0.1361"},
      // d counts both tied failures at 3 (3 in all), not only the first.
      {"cutpoint equal to a tied failure time", {{1, false}, {3, false}, {3, false}, {5, true}}, 3,
       "LAST OBS.        3.000     5.00         0.8660", "CUTPOINT         2.500     3.00         0.5303"},
      {"last time a tie of failures", {{1, false}, {3, false}, {3, false}}, 3,
       "LAST OBS.        2.333     3.00         0.6667", "CUTPOINT         2.333     3.00         0.6667"},
      {"negative cutpoint", {{1, false}, {3, false}}, -2,
       "LAST OBS.        2.000     3.00         1.0000", "CUTPOINT         0.000    -2.00         0.0000"},
  };
  for (const MeanCase& c : cases) {
    NextCase();
    LoadGroups({c.group});
    settings.mstCutpoint = StoredReal(c.cutpoint);
    WriteGroupAnalyses(pager, Compute());
    std::vector<std::string> rows = MeanRows(Report());
    ASSERT_EQ(rows.size(), 3u) << c.name;
    EXPECT_EQ(rows[0], c.lastObservation) << c.name;
    EXPECT_EQ(rows[1], c.cutpointRow) << c.name;
    // With one group the comparison limit is the group's last time.
    EXPECT_EQ(rows[2].substr(10), rows[0].substr(10)) << c.name;
    EXPECT_EQ(table.caseTime[table.caseCount], StoredReal(c.group.back().time)) << c.name;
  }
}

TEST_F(GroupAnalyses, TheComparisonLimitIsTheSmallestLastTimeOfAllGroups) {
  // R: survfit on 1, 4+, 8 gives rmean 3.666667, se 1.088662 at 5 (d = 1)
  // and rmean 5.666667, se 1.905159 at 8 (d = 2, times sqrt(2)).
  LoadGroups({kWorkedExample, {{1, false}, {4, true}, {8, false}}});
  settings.mstCutpoint = 4;
  const AnalysisResult result = Compute();
  WriteGroupAnalyses(pager, result);
  std::vector<std::string> comparison = LinesStartingWith(Report(), "COMPARISON");
  EXPECT_EQ(comparison, (std::vector<std::string>{"COMPARISON       3.400     5.00         0.7005",
                                                  "COMPARISON       3.667     5.00         1.0887"}));
  EXPECT_EQ(LinesStartingWith(Report(), "LAST OBS.").back(),
            "LAST OBS.        5.667     8.00         2.6943");
  EXPECT_EQ(result.largestTime, StoredReal(8));
  EXPECT_EQ(result.comparisonTime, StoredReal(5));
}

// The example data, cutpoint 10. Reference: R 4.2.2, survival 3.5.3,
// print(survfit(Surv(WEEKS, RELAPSE) ~ DRUG), rmean = T) with T = 35 and
// 23 (the last times) and 10; the errors are R's se(rmean) times
// sqrt(d / (d - 1)): 6-MP 2.827468, 0.326769, 1.553190 with d = 9, 5, 9;
// placebo 1.377390, 0.733012 with d = 21, 13. Quantiles: R's quantile(fit).
TEST_F(GroupAnalyses, ExampleDataAgreesWithRsRestrictedMeansAndQuantiles) {
  LoadLeukemiaData();
  settings.mstCutpoint = 10;
  const AnalysisResult result = Compute();
  WriteGroupAnalyses(pager, result);
  EXPECT_EQ(MeanRows(Report()),
            (std::vector<std::string>{"LAST OBS.       23.287    35.00         2.9990",
                                      "LAST OBS.        8.667    23.00         1.4114",
                                      "CUTPOINT         9.277    10.00         0.3653",
                                      "CUTPOINT         6.619    10.00         0.7629",
                                      "COMPARISON      17.909    23.00         1.6474",
                                      "COMPARISON       8.667    23.00         1.4114"}));
  EXPECT_EQ(LinesStartingWith(Report(), "75TH"),
            (std::vector<std::string>{"75TH .........        13.00", "75TH .........         4.00"}));
  EXPECT_EQ(LinesStartingWith(Report(), "50TH"),
            (std::vector<std::string>{"50TH .........        23.00", "50TH .........         8.00"}));
  EXPECT_EQ(LinesStartingWith(Report(), "25TH"),
            (std::vector<std::string>{"25TH .........        12.00"}));
  EXPECT_EQ(result.largestTime, StoredReal(35));
}

// Both builds write this same text for the example data, from a table of
// the default capacity or of a larger one.
TEST_F(GroupAnalyses, ExampleDataReportMatchesItsReference) {
  for (int capacity : {MaxCases, 10000}) {
    ASSERT_TRUE(ReserveCaseTable(table, false, capacity));
    LoadLeukemiaData();
    settings.title = "6-MP VERSUS PLACEBO";
    settings.mstCutpoint = 10;
    OpenReport();
    WriteGroupAnalyses(pager, Compute());
    FinishReport(pager, settings);
    EXPECT_TRUE(MatchesGolden("leukemia_group_analyses.txt", Report())) << capacity;
  }
}

TEST_F(GroupAnalyses, AMeanBlockWithoutTwelveLinesLeftStartsOnANewPage) {
  // Rows, then the quantile block's 6 lines: 36 rows leave 60 - 48 = 12
  // lines, 40 rows leave 8.
  for (int rows : {36, 40}) {
    NextCase();
    LoadGroups({Failures(rows)});
    WriteGroupAnalyses(pager, Compute());
    std::vector<std::string> pages = Pages(Report());
    bool moved = rows == 40;
    ASSERT_EQ(pages.size(), moved ? 4u : 3u) << rows;  // before the first page, the summary
    const std::string& block = pages[pages.size() - 2];
    EXPECT_NE(block.find("MEAN SURVIVAL TIME"), std::string::npos) << rows;
    EXPECT_EQ(block.find("TEST RUN\n\n               MEAN SURVIVAL TIME") != std::string::npos, moved)
        << block;
    for (const std::string& page : pages) EXPECT_LE(Lines(page).size(), 60u) << rows;
  }
}

// Keeps the screen as it stood at every key the report waited for.
class PausingDevice : public ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  int ReadKeyByte(const CellScreen& screen) override {
    std::vector<std::string> rows;
    for (int row = 1; row <= screen.Rows(); ++row) rows.push_back(screen.RowText(row));
    pauses.push_back(rows);
    return ScriptedDevice::ReadKeyByte(screen);
  }
  std::vector<std::vector<std::string>> pauses;
};

TEST_F(GroupAnalyses, OnTheScreenEveryNewPageWaitsAtTheMoreBox) {
  PausingDevice device("     ");
  ConsoleAttach(&device, 25);
  SetupScreen();
  ReportToScreen();
  LoadGroups({Failures(20)});
  WriteGroupAnalyses(pager, Compute());
  FinishReport(pager, settings);
  ConsoleAttach(nullptr, 25);
  // The table's first page, its second after 18 rows, the mean block that
  // finds 10 lines left, the summary table, the end of the report.
  ASSERT_EQ(device.pauses.size(), 5u);
  EXPECT_EQ(device.KeysLeft(), 0u);
  for (const std::vector<std::string>& screen : device.pauses) {
    EXPECT_EQ(screen[0].substr(66), "     MORE");
  }
  EXPECT_EQ(device.pauses[1][1], "VERTAL - KAPLAN-MEIER PRODUCT-LIMIT ESTIMATES OF S(t) - Release 11/88");
  EXPECT_EQ(device.pauses[1][2], "TEST RUN      Group GROUP 1");
  EXPECT_EQ(device.pauses[1][23].substr(0, 12), "       18.00");
  EXPECT_EQ(device.pauses[2][6].substr(0, 12), "       19.00");
  EXPECT_EQ(device.pauses[2][12], "25TH .........        15.00");
  EXPECT_EQ(device.pauses[3][2], "TEST RUN");
  EXPECT_EQ(device.pauses[3][6], "METHOD            MST    LIMITED TO    STD. ERROR");
  EXPECT_EQ(device.pauses[4][4], "                                 SUMMARY TABLE");
}

// Every row the report wrote on the screen was on it at some key the
// report waited for: none scrolled away unseen. The transcript holds each
// row as it was finished, a row that scrolled away included.
TEST_F(GroupAnalyses, OnTheScreenNoLineScrollsAwayBeforeItWasShown) {
  struct Case {
    const char* name;
    std::vector<TestGroup> groups;
    int chosenTimes;  // 0: every time value
  };
  const std::vector<Case> cases = {
      {"a group with 15 chosen times", {Failures(20)}, 15},
      {"six groups: the summary and the tests", {kWorkedExample, Failures(4), Failures(3), Failures(5),
                                                  kWorkedExample, Failures(6)}, 0},
      {"six groups with 15 chosen times each", std::vector<TestGroup>(6, Failures(16)), 15},
  };
  for (const Case& c : cases) {
    NextCase();
    PausingDevice device(std::string(80, ' '));
    ConsoleAttach(&device, 25);
    SetupScreen();
    ReportToScreen();
    LoadGroups(c.groups);
    settings.printAllTimes = c.chosenTimes == 0;
    settings.chosenTimeCount = static_cast<std::int16_t>(c.chosenTimes);
    for (int k = 1; k <= c.chosenTimes; ++k) settings.chosenTime[k] = StoredReal(k);
    WriteGroupAnalyses(pager, Compute());
    if (table.groupCount > 1) WriteTestStatistics(pager, ComputeTestStatistics(table));
    FinishReport(pager, settings);
    ConsoleShowAll();
    ConsoleAttach(nullptr, 25);
    ASSERT_GT(device.KeysLeft(), 0u) << c.name;
    EXPECT_NE(device.transcript.find("MEAN SURVIVAL TIME"), std::string::npos) << c.name;
    int checked = 0;
    for (const std::string& line : Lines(device.transcript)) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      bool shown = false;
      for (const std::vector<std::string>& screen : device.pauses) {
        for (const std::string& row : screen) shown = shown || row == line;
      }
      EXPECT_TRUE(shown) << c.name << ": never shown: " << line;
      ++checked;
    }
    EXPECT_GE(checked, 35) << c.name;  // a whole group was looked at
    // Each page was shown with its header still in place, before its
    // first line scrolled away (the blank line above the header too).
    const std::string header = "VERTAL - KAPLAN-MEIER PRODUCT-LIMIT ESTIMATES OF S(t) - Release 11/88";
    int pagesShownWhole = 0;
    for (const std::vector<std::string>& screen : device.pauses) pagesShownWhole += screen[1] == header;
    EXPECT_GE(pagesShownWhole, CountOf(device.transcript, header + "\n")) << c.name;
  }
}

TEST_F(GroupAnalyses, AFailedReservationForAMeanRowStopsTheRunBeforeAnythingIsWritten) {
  // The table takes the first three reservations, each mean row three; the
  // whole result is computed before the report is written.
  for (int failing : {4, 5, 6, 7, 10, 12}) {
    NextCase();
    ScriptedConsole console;
    LoadGroups({kWorkedExample});
    FailReservationsFrom(failing);
    EXPECT_THROW(Compute(), ProgramEnd) << failing;
    FailReservationsFrom(0);
    EXPECT_NE(console.device.transcript.find("limited amount of memory"), std::string::npos);
    EXPECT_EQ(Report(), "") << failing;
  }
  NextCase();
  LoadGroups({kWorkedExample});
  FailReservationsFrom(13);  // one group: three for the table, nine for the mean rows
  EXPECT_NO_THROW(Compute());
  FailReservationsFrom(0);
}

}  // namespace
