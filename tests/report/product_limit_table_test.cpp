#include "report/product_limit_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/program_end.h"
#include "base/storage.h"
#include "report/group_analyses.h"
#include "report/report_fixture.h"
#include "support/golden.h"
#include "support/scripted_console.h"

namespace {

class ProductLimitTable : public ReportTest {
 protected:
  void WriteGroup(int g) {
    WriteProductLimitTable(pager, settings, table.groupLabel[g], GroupEstimates(table.GroupFirst(g), table.GroupLast(g)));
  }
};

// The whole group report of the worked example, with the cutpoint 4; its
// mean survival time error is the one for the limit 4 (0.4899), and both
// builds write the same text.
// A table reserved for more cases than the default gives the same report.
TEST_F(ProductLimitTable, WorkedExampleReportMatchesItsReference) {
  for (int capacity : {MaxCases, 10000}) {
    ASSERT_TRUE(ReserveCaseTable(table, false, capacity));
    NextCase();
    LoadGroups({kWorkedExample});
    settings.mstCutpoint = 4;
    WriteGroupAnalyses(pager, Compute());
    EXPECT_TRUE(MatchesGolden("worked_example_report.txt", Report())) << capacity;
  }
}

// The end column of each blank-separated word of `text`, from 1, up to a
// control character (a page's end).
std::vector<std::size_t> WordEnds(const std::string& text) {
  const std::string line = text.substr(0, std::find_if(text.begin(), text.end(), [](char c) { return c >= 0 && c < ' '; }) - text.begin());
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ')) ends.push_back(i + 1);
  }
  return ends;
}

// A run of more cases than the default limit: 6000 failures (four digits
// in the three of the failures column) with identifications of fourteen
// columns in twelve, a blank before them. Every row keeps every column
// where the others have it, and the headings stay over them: CUMUL. and
// FAIL. start the failures column, AT and RISK keep their places at the
// end of the cases at risk, CASEID ends the identification.
TEST_F(ProductLimitTable, ARunLargerThanTheDefaultLimitWidensWholeColumns) {
  constexpr int Count = 6000;
  ASSERT_TRUE(ReserveCaseTable(table, false, Count));
  NextCase();
  LoadGroups({Failures(Count)});
  for (int i = 1; i <= Count; ++i) table.caseId[i] = StoredReal(1e10 + i);
  WriteGroupAnalyses(pager, Compute());
  const std::vector<std::string> lines = Lines(Report());
  std::vector<std::string> rows;
  std::size_t risk = 0, heading = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find("CASEID") != std::string::npos) heading = k;
    if (std::count(lines[k].begin(), lines[k].end(), '.') == 4 && WordEnds(lines[k]).size() == 6) rows.push_back(lines[k]);
  }
  ASSERT_EQ(rows.size(), std::size_t(Count));
  ASSERT_GT(heading, 0u);
  const std::string& cumulative = lines[heading];
  const std::string& failed = lines[heading + 1];
  for (const std::string& row : rows) {
    const std::vector<std::size_t> ends = WordEnds(row);
    ASSERT_EQ(ends, WordEnds(rows.front())) << row;
  }
  const std::vector<std::size_t> ends = WordEnds(rows.front());
  EXPECT_EQ(rows.front().substr(ends[3] - 4, 4), "   1");  // the first row's failure count, four columns
  EXPECT_EQ(cumulative.find("CUMUL."), ends[3] - 4);
  EXPECT_EQ(failed.find("FAIL."), ends[3] - 4 + 1);
  EXPECT_EQ(cumulative.find("AT") + 2 + 2, ends[4]);  // two short of it, as in the default layout
  risk = failed.find("RISK") + 4;
  EXPECT_EQ(risk, ends[4]);
  EXPECT_EQ(cumulative.find("CASEID") + 6, ends[5]);
  EXPECT_EQ(WordEnds(rows.back()).back(), ends[5]);
}

struct SmallGroupCase {
  const char* name;
  TestGroup group;
  std::vector<std::string> rows;
  bool quantiles;
};

TEST_F(ProductLimitTable, SmallGroupsGiveTheirRows) {
  const std::vector<SmallGroupCase> cases = {
      {"one failure", {{4, false, 7}},
       {"        4.00          0.00000       0.00000        1           0        7.00"},
       false},
      {"one censored case", {{4, true, 7}},
       {"        4.00+                                      0           0        7.00"},
       false},
      {"all censored",
       {{1, true}, {2, true}},
       {"        1.00+                                      0           1        0.00",
        "        2.00+                                      0           0        0.00"},
       false},
      // The censored case at the failure's time is at risk at it: S = 2/3.
      {"failure and censored case tied",
       {{2, false, 1}, {2, true, 2}, {4, false, 3}},
       {"        2.00          0.66667       0.27217        1           2        1.00",
        "        2.00+                                      1           1        2.00",
        "        4.00          0.00000       0.00000        2           0        3.00"},
       true},
  };
  for (const SmallGroupCase& c : cases) {
    NextCase();
    LoadGroups({c.group});
    WriteGroup(1);
    std::vector<std::string> lines = Lines(Report());
    std::vector<std::string> rows(lines.begin() + 6, lines.begin() + 6 + c.rows.size());
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(Report().find("QUANTILE") != std::string::npos, c.quantiles) << c.name;
  }
}

TEST_F(ProductLimitTable, AGroupsEstimatesComeFromItsOwnPositionsOnly) {
  LoadGroups({{{1, false}, {2, false}}, kWorkedExample});
  const ProductLimitEstimates estimates = GroupEstimates(table.GroupFirst(2), table.GroupLast(2));
  const double expected[] = {0.8, 0.6, 0.4, 0.4, 0};
  ASSERT_EQ(estimates.rows.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(double(estimates.rows[i].survival), expected[i], 1e-6) << i;
  }
}

// Kaplan-Meier estimates and Greenwood errors of the example data from R
// 4.2.2, survival 3.5.3: summary(survfit(Surv(WEEKS, RELAPSE) ~ DRUG)),
// rounded to the 5 decimals printed. Each row of R is the estimate after all
// failures at its time: the table's row of the last of those failures.
struct ReferenceRow {
  int group;
  int time;
  int atRisk;  // R's n.risk, before the failures at the time
  int failuresAtTime;
  const char* survival;
  const char* error;  // R gives NaN where S reaches 0; the table writes 0
};
const ReferenceRow kLeukemiaReference[] = {
    {1, 6, 21, 3, "0.85714", "0.07636"},  {1, 7, 17, 1, "0.80672", "0.08694"},
    {1, 10, 15, 1, "0.75294", "0.09635"}, {1, 13, 12, 1, "0.69020", "0.10681"},
    {1, 16, 11, 1, "0.62745", "0.11405"}, {1, 22, 7, 1, "0.53782", "0.12823"},
    {1, 23, 6, 1, "0.44818", "0.13459"},  {2, 1, 21, 2, "0.90476", "0.06406"},
    {2, 2, 19, 2, "0.80952", "0.08569"},  {2, 3, 17, 1, "0.76190", "0.09294"},
    {2, 4, 16, 2, "0.66667", "0.10287"},  {2, 5, 14, 2, "0.57143", "0.10799"},
    {2, 8, 12, 4, "0.38095", "0.10597"},  {2, 11, 8, 2, "0.28571", "0.09858"},
    {2, 12, 6, 2, "0.19048", "0.08569"},  {2, 15, 4, 1, "0.14286", "0.07636"},
    {2, 17, 3, 1, "0.09524", "0.06406"},  {2, 22, 2, 1, "0.04762", "0.04647"},
    {2, 23, 1, 1, "0.00000", "0.00000"},
};

TEST_F(ProductLimitTable, ExampleDataAgreesWithRsSurvfit) {
  LoadLeukemiaData();
  std::vector<WrittenRow> rows[3];
  for (int g = 1; g <= 2; ++g) {
    std::size_t from = Report().size();
    WriteGroup(g);
    rows[g] = TableRows(Report().substr(from));
    ASSERT_EQ(rows[g].size(), 21u);
  }
  for (const ReferenceRow& ref : kLeukemiaReference) {
    const WrittenRow* lastFailure = nullptr;
    int failuresBefore = 0;
    for (const WrittenRow& row : rows[ref.group]) {
      if (row.time == std::to_string(ref.time) + ".00" && row.mark == ' ') lastFailure = &row;
      else if (!lastFailure && row.mark == ' ') ++failuresBefore;
    }
    ASSERT_NE(lastFailure, nullptr) << ref.group << " " << ref.time;
    EXPECT_EQ(lastFailure->survival, ref.survival) << ref.group << " " << ref.time;
    EXPECT_EQ(lastFailure->error, ref.error) << ref.group << " " << ref.time;
    EXPECT_EQ(lastFailure->casesAfter, ref.atRisk - ref.failuresAtTime) << ref.group << " " << ref.time;
    EXPECT_EQ(lastFailure->failures, failuresBefore + ref.failuresAtTime) << ref.group << " " << ref.time;
  }
}

// A page holds 60 lines: the header's 3, the heading's 3 and 54 rows.
struct FullPageCase {
  int rows;
  std::size_t tablePages;  // pages that hold rows
};

TEST_F(ProductLimitTable, ATableThatFillsAPageGoesOnWithTheHeadingOnTheNext) {
  for (FullPageCase c : {FullPageCase{53, 1}, FullPageCase{54, 1}, FullPageCase{100, 2}}) {
    NextCase();
    LoadGroups({Failures(c.rows)});
    WriteGroup(1);
    std::vector<std::string> pages = Pages(Report());
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[0], "") << c.rows;
    std::size_t withRows = 0;
    for (std::size_t p = 1; p < pages.size(); ++p) {
      EXPECT_LE(Lines(pages[p]).size(), 60u) << c.rows << " page " << p;
      if (TableRows(pages[p]).empty()) continue;
      ++withRows;
      EXPECT_NE(pages[p].find("TEST RUN      Group GROUP 1\n\n        TIME"), std::string::npos)
          << c.rows << " page " << p;
    }
    EXPECT_EQ(withRows, c.tablePages) << c.rows;
    std::vector<std::string> firstPage = Lines(pages[1]);
    if (c.rows >= 54) {
      EXPECT_EQ(firstPage.size(), 60u) << c.rows;
      EXPECT_EQ(firstPage.back().substr(0, 12), "       54.00") << c.rows;
    }
    if (c.rows == 54) {
      // The break comes after the group's last row too: the next page holds
      // the heading and then the quantile block.
      ASSERT_EQ(pages.size(), 3u);
      EXPECT_NE(pages[2].find("RISK\n\nQUANTILE"), std::string::npos) << pages[2];
    }
  }
}

TEST_F(ProductLimitTable, AFailedReservationStopsBeforeAnythingIsWritten) {
  for (int failing : {1, 2, 3}) {
    NextCase();
    ScriptedConsole console;
    LoadGroups({kWorkedExample});
    FailReservationsFrom(failing);
    EXPECT_THROW(WriteGroup(1), ProgramEnd) << failing;
    FailReservationsFrom(0);
    EXPECT_EQ(Report(), "") << failing;
    EXPECT_NE(console.device.transcript.find("limited amount of memory"), std::string::npos);
  }
}

}  // namespace
