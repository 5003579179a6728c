// A case table built directly in the analysis state (cases already in the
// analysis order) and a report captured in memory, for the report sections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "console/report_channel.h"
#include "estimation/analysis_result.h"

struct TestCase {
  double time;
  bool censored;
  double id = 0;
};
using TestGroup = std::vector<TestCase>;

// Times 2, 2, 3, 3+, 5 with identifications 11 to 15: S 0.8, 0.6, 0.4,
// 0.4, 0.
extern const TestGroup kWorkedExample;
// Failures at the times 1 to count, each identified by its time.
TestGroup Failures(int count);

// A report whose text stays readable after the stream is closed.
class CapturedReport : public ReportStream {
 public:
  explicit CapturedReport(std::string& text) : text_(text) {}
  void Write(std::string_view text) override { text_ += text; }
  bool Close() override { return true; }

 private:
  std::string& text_;
};

// The fixture's settings: a report titled "TEST RUN" in a file, every time
// listed, periods in weeks.
RunSettings ReportTestSettings();

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The pass's answers, its cases and the report they are written to.
  RunSettings settings;
  CaseTable table;
  ReportPager pager;

  // Opens the report again, empty, on the destination and with the title of
  // `settings` (a file report is captured in memory).
  void OpenReport();
  AnalysisResult Compute() const;
  // The estimates of the group at positions first to last.
  ProductLimitEstimates GroupEstimates(int first, int last) const;

  // Groups 1, 2, ... with values 1, 2, ... and labels "GROUP g" unless given.
  void LoadGroups(const std::vector<TestGroup>& groups,
                  const std::vector<std::string>& labels = {});
  // The shipped example data, put in the analysis order by the program's
  // own case ordering: 6-MP (group 1) and placebo (group 2).
  void LoadLeukemiaData();
  // A cleared case table, the fixture's settings and an empty report for
  // the next case of a table of cases.
  void NextCase();
  // The report to the screen instead of a file.
  void ReportToScreen();

  const std::string& Report() const { return report_; }

 private:
  std::string report_;
};

// A row of the product-limit table as written, cut at its columns.
struct WrittenRow {
  std::string time;  // columns 1 to 12, blanks dropped
  char mark;         // column 13
  std::string survival, error;  // columns 22 to 29 and 36 to 43, blanks dropped
  int failures, casesAfter;
  std::string id;
};
// The table rows of a report, in order.
std::vector<WrittenRow> TableRows(const std::string& text);

// Report text cut at line ends and at form feeds.
std::vector<std::string> Lines(const std::string& text);
std::vector<std::string> Pages(const std::string& text);
// Lines of `text` beginning with `prefix`.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);
