/*
 * Writes product-limit tables for small groups and checks the block of quantiles that follows the
 * rows: the times it shows, when it is left out and when it moves to a new page. A test loads its
 * groups through the fixture, calls WriteProductLimitTable, then reads the text back with Report()
 * and the number of lines used from the shared analysis.lineCount. Both are checked because the
 * line count decides where the next page begins, and it must agree with the text written.
 */
#include "estimation/quantile_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "estimation/product_limit_table.h"
#include "report_fixture.h"
#include "run/analysis_state.h"

namespace {

using QuantileBlock = ReportTest;

// Collects by level, not by place in the report, so the result runs 75TH, 50TH, 25TH whatever the
// order on the page. A level the block leaves out adds nothing, which is how a case can expect a
// single line.
std::vector<std::string> QuantileLines(const std::string& report) {
  std::vector<std::string> lines;
  for (const char* level : {"75TH", "50TH", "25TH"}) {
    for (const std::string& line : LinesStartingWith(report, level)) lines.push_back(line);
  }
  return lines;
}

struct QuantileCase {
  const char* name;
  TestGroup group;
  std::vector<std::string> lines;
};

// Each level's quantile is the time of the first failure whose estimate is
// at or below it, the first failure of the group included.
TEST_F(QuantileBlock, EachLevelFindsTheFirstFailureAtOrBelowIt) {
  // With five failures the estimate is 0.8 at time 1, still above 0.75, and 0.6 at time 2, so the
  // 75TH is 2.00; 0.4 and 0.2 then give 3.00 and 4.00. In the last case it ends at 4/6, about
  // 0.67, so the 50TH and 25TH have no line.
  const std::vector<QuantileCase> cases = {
      {"five failures: 0.8, 0.6, 0.4, 0.2, 0", Failures(5),
       {"75TH .........         2.00", "50TH .........         3.00", "25TH .........         4.00"}},
      // The first failure already takes the estimate to 0.5, below 0.75.
      {"two failures: 0.5, 0", Failures(2),
       {"75TH .........         1.00", "50TH .........         1.00", "25TH .........         2.00"}},
      {"three failures: 2/3, 1/3, 0", Failures(3),
       {"75TH .........         1.00", "50TH .........         2.00", "25TH .........         3.00"}},
      {"four failures: exactly 0.75 at the first", Failures(4),
       {"75TH .........         1.00", "50TH .........         2.00", "25TH .........         3.00"}},
      {"tied failures: 0.75, 0.5 at time 1", {{1, false}, {1, false}, {1, true}, {3, false}},
       {"75TH .........         1.00", "50TH .........         1.00", "25TH .........         3.00"}},
      {"only the 75th reached: 5/6, 4/6",
       {{1, false}, {2, false}, {3, true}, {4, true}, {5, true}, {6, true}},
       {"75TH .........         2.00"}},
  };
  for (const QuantileCase& c : cases) {
    NextCase();
    LoadGroups({c.group});
    WriteProductLimitTable("A", static_cast<std::int16_t>(c.group.size()), 1,
                           static_cast<std::int16_t>(c.group.size()));
    EXPECT_EQ(QuantileLines(Report()), c.lines) << c.name;
    // The first line break ends the last table row, which is still open, and the second leaves the
    // blank line above the heading.
    EXPECT_NE(Report().find("\n\nQUANTILE        ESTIMATE\n"), std::string::npos) << c.name;
    // The block counts 6 lines, however many levels it shows.
    EXPECT_EQ(analysis.lineCount, 6 + static_cast<int>(c.group.size()) + 6) << c.name;
    EXPECT_EQ(Report().back(), '\n') << c.name;
  }
}

TEST_F(QuantileBlock, NothingIsWrittenWhenTheEstimateStaysAboveEveryLevel) {
  LoadGroups({{{1, false}, {2, true}, {3, true}, {4, true}, {5, true}}});  // S = 0.8
  WriteProductLimitTable("A", 5, 1, 5);
  EXPECT_EQ(Report().find("QUANTILE"), std::string::npos);
  EXPECT_EQ(analysis.lineCount, 6 + 5);
  EXPECT_NE(Report().back(), '\n');  // the last row stays open
}

TEST_F(QuantileBlock, ABlockWithoutSevenLinesLeftStartsOnANewPageWithoutTheTableHeading) {
  // 47 rows leave 60 - 53 = 7 lines, 48 rows only 6.
  for (int rows : {47, 48}) {
    NextCase();
    LoadGroups({Failures(rows)});
    WriteProductLimitTable("A", static_cast<std::int16_t>(rows), 1, static_cast<std::int16_t>(rows));
    std::vector<std::string> pages = Pages(Report());
    bool moved = rows == 48;
    ASSERT_EQ(pages.size(), moved ? 3u : 2u) << rows;
    const std::string& last = pages.back();
    EXPECT_NE(last.find("QUANTILE"), std::string::npos) << rows;
    if (moved) {
      // Both searches give the same position when the title and the block follow the page number
      // directly, with no table heading between them.
      EXPECT_EQ(last.find("PAGE   3\nTEST RUN\n\nQUANTILE        ESTIMATE\n"), last.find("PAGE   3"))
          << last;
      // The count starts again on the new page: page number, title and blank line, then the 6
      // lines of the block.
      EXPECT_EQ(analysis.lineCount, 3 + 6);
    }
  }
}

}  // namespace
