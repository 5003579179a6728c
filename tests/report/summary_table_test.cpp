#include "report/summary_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_fixture.h"

namespace {

using SummaryTable = ReportTest;

std::vector<std::string> SummaryRows(const std::string& report) {
  std::vector<std::string> lines = Lines(Pages(report).back());
  // After the header's 3 lines, the heading's 4; the rows run up to the rule.
  std::vector<std::string> rows;
  for (std::size_t i = 7; i < lines.size(); ++i) rows.push_back(lines[i]);
  return rows;
}

const std::string kRule =
    "                    -----   -------     -----    ------   -------   -----------";
const std::string kFootnote = "(*) FAILURE DENSITY RATE (# FAILURES / PERSON * TIME).";

TEST_F(SummaryTable, OneGroupGivesTheSameCountsInItsRowAndTheTotal) {
  LoadGroups({{{2, false}, {2, false}, {3, false}, {3, true}, {5, false}}}, {"TOTAL"});
  WriteSummaryTable(pager, ComputeSummaryCounts(table));
  EXPECT_EQ(SummaryRows(Report()),
            (std::vector<std::string>{
                "    1     TOTAL         5         4         1     80.00     20.00     0.2666667",
                kRule,
                "          TOTAL         5         4         1     80.00     20.00     0.2666667",
                "", kFootnote, ""}));
}

// The TOTAL rate is all failures over all person-time (6 / 35), not the
// mean of the group rates; a group without failures has the rate 0.
TEST_F(SummaryTable, TotalsSumTheGroupsAndAGroupWithoutFailuresShowsZero) {
  LoadGroups({{{2, false}, {2, false}, {3, false}, {3, true}, {5, false}},
              {{4, true}, {6, true}},
              {{1, false}, {9, false}}});
  WriteSummaryTable(pager, ComputeSummaryCounts(table));
  EXPECT_EQ(SummaryRows(Report()),
            (std::vector<std::string>{
                "    1   GROUP 1         5         4         1     80.00     20.00     0.2666667",
                "    2   GROUP 2         2         0         2      0.00    100.00     0.0000000",
                "    3   GROUP 3         2         2         0    100.00      0.00     0.2000000",
                kRule,
                "          TOTAL         9         6         3     66.67     33.33     0.1714286",
                "", kFootnote, ""}));
  EXPECT_EQ(Pages(Report()).size(), 2u);  // the table starts a page of its own
}

}  // namespace
