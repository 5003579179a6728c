#include "report/chosen_time_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/product_limit_table.h"
#include "report/report_fixture.h"

namespace {

using ChosenTimeRows = ReportTest;

void ChooseTimes(RunSettings& settings, const std::vector<double>& times) {
  settings.printAllTimes = false;
  settings.chosenTimeCount = static_cast<std::int16_t>(times.size());
  for (std::size_t k = 0; k < times.size(); ++k) settings.chosenTime[k + 1] = StoredReal(times[k]);
}

std::vector<std::string> RowLines(const std::string& report) {
  std::vector<std::string> lines = Lines(report);
  std::vector<std::string> rows;
  for (std::size_t i = 6; i < lines.size() && !lines[i].empty(); ++i) rows.push_back(lines[i]);
  return rows;
}

TEST_F(ChosenTimeRows, EachRowReadsTheCurveAtItsChosenTime) {
  LoadGroups({kWorkedExample});
  // Equal to a tied time, between two times, beyond the last, before the
  // first, then the same times descending and repeated.
  ChooseTimes(settings, {3, 2.5, 7, 1, 7, 3, 3});
  WriteProductLimitTable(pager, settings, "A", GroupEstimates(1, 5));
  const std::string equal = "        3.00+         0.40000       0.21909        3           1       14.00";
  const std::string between = "        2.00          0.60000       0.21909        2           3       12.00";
  const std::string beyond = "        5.00          0.00000       0.00000        4           0       15.00";
  // Before the first time: S 1 with the whole group at risk, and no case to name.
  const std::string before = "        1.00          1.00000       0.00000        0           5";
  EXPECT_EQ(RowLines(Report()),
            (std::vector<std::string>{equal, between, beyond, before, beyond, equal, equal}));
  // The rows do not count on the page.
  EXPECT_EQ(pager.LineCount(), 6 + 6);
}

TEST_F(ChosenTimeRows, ARowAtAFailureTimeShowsTheLastOfTheTiedFailures) {
  LoadGroups({{{2, false, 1}, {2, false, 2}, {4, true, 3}}});
  ChooseTimes(settings, {2, 4});
  WriteProductLimitTable(pager, settings, "A", GroupEstimates(1, 3));
  EXPECT_EQ(RowLines(Report()),
            (std::vector<std::string>{
                "        2.00          0.33333       0.27217        2           1        2.00",
                "        4.00+         0.33333       0.27217        2           0        3.00"}));
}

}  // namespace
