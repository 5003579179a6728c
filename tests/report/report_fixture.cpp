/*
 * Supplies the report tests with case tables filled by hand or from the example data, and reads
 * the text of the written report back into pieces they can compare. Each test starts from a
 * cleared table, default settings and an open report; it then loads cases, computes from the table
 * and settings, and writes through the pager. A file report gathers in one string owned by the
 * fixture, which the splitting functions cut into pages, lines and table rows. Settings that shape
 * the report's opening, such as destination and title, take effect only when it is opened again.
 */
#include "report/report_fixture.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "base/storage.h"
#include "console/formatting.h"
#include "console/report_channel.h"
#include "estimation/case_ordering.h"
#include "support/golden.h"

namespace {

const ClockReading kClock{1988, 11, 14, 9, 5, 3, 7};

}  // namespace

const TestGroup kWorkedExample = {
    {2, false, 11}, {2, false, 12}, {3, false, 13}, {3, true, 14}, {5, false, 15}};

TestGroup Failures(int count) {
  TestGroup group;
  for (int t = 1; t <= count; ++t) group.push_back({double(t), false, double(t)});
  return group;
}

RunSettings ReportTestSettings() {
  RunSettings settings;
  settings.title = "TEST RUN";
  settings.timePeriod = "WEEKS";
  settings.outputDestination = ReportDestination::File;
  settings.outputName = "REPORT.TXT";
  return settings;
}

void ReportTest::SetUp() {
  // Zero turns forced reservation failures off, so the table can be reserved whatever ran before.
  FailReservationsFrom(0);
  ASSERT_TRUE(ReserveCaseTable(table));
  ClearCaseTable(table);
  FixClockForTests(&kClock);
  settings = ReportTestSettings();
  OpenReport();
}

void ReportTest::TearDown() {
  pager.Close();
  FixClockForTests(nullptr);
  FailReservationsFrom(0);
}

// The table's storage stays reserved. Settings are restored before the report opens because
// opening reads them.
void ReportTest::NextCase() {
  ClearCaseTable(table);
  settings = ReportTestSettings();
  OpenReport();
}

void ReportTest::OpenReport() {
  // A screen report leaves this string empty, since nothing is captured from it.
  report_.clear();
  const bool screen = settings.outputDestination == ReportDestination::Screen;
  std::unique_ptr<ReportStream> stream;
  if (screen) stream = std::make_unique<ConsoleReportStream>();
  else stream = std::make_unique<CapturedReport>(report_);
  pager.Open(std::move(stream), {screen, PageLength(settings.outputDestination), settings.title});
}

void ReportTest::ReportToScreen() {
  settings.outputDestination = ReportDestination::Screen;
  OpenReport();
}

AnalysisResult ReportTest::Compute() const { return ComputeAnalysisResult(table, settings); }

ProductLimitEstimates ReportTest::GroupEstimates(int first, int last) const {
  return ComputeProductLimitEstimates(table, first, last, settings);
}

// Positions count from 1 and run on across groups: groups of 5 and 2 cases fill cases 1 to 5 and 6
// to 7. Nothing is sorted here, so callers pass cases in analysis order.
void ReportTest::LoadGroups(const std::vector<TestGroup>& groups,
                            const std::vector<std::string>& labels) {
  int i = 0;
  table.groupCount = static_cast<std::int32_t>(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    table.groupSize[g + 1] = static_cast<std::int32_t>(groups[g].size());
    table.groupValue[g + 1] = StoredReal(static_cast<int>(g + 1));
    table.groupLabel[g + 1] = g < labels.size() ? labels[g] : "GROUP " + std::to_string(g + 1);
    for (const TestCase& c : groups[g]) {
      ++i;
      table.caseTime[i] = StoredReal(c.time);
      table.caseCensored[i] = c.censored ? 1 : 0;
      table.caseId[i] = StoredReal(c.id);
      table.caseGroup[i] = table.groupValue[g + 1];
    }
  }
  table.caseCount = static_cast<std::int32_t>(i);
}

void ReportTest::LoadLeukemiaData() {
  std::istringstream data(ReadSourceFile("examples/leukemia.dat"));
  double patient, weeks, relapse, drug;
  int i = 0;
  while (data >> patient >> weeks >> relapse >> drug) {
    ++i;
    table.caseId[i] = StoredReal(patient);
    table.caseTime[i] = StoredReal(weeks);
    table.caseCensored[i] = relapse == 1 ? 0 : 1;
    table.caseGroup[i] = StoredReal(drug);
  }
  // A failed assertion leaves only this function, and the calling test runs on.
  ASSERT_EQ(i, 42);
  // The count must be in the table before sorting, as the sorts receive nothing else.
  table.caseCount = static_cast<std::int32_t>(i);
  SortCasesByGroup(table);
  ASSERT_EQ(table.groupCount, 2);
  SortCasesByTime(table);
  table.groupLabel[1] = "6-MP";
  table.groupLabel[2] = "PLACEBO";
  settings.idVariable = 1;
}

namespace {

// There is always one part more than separators: empty text gives one empty part, and a closing
// separator leaves an empty last part.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

}  // namespace

std::vector<std::string> Lines(const std::string& text) { return SplitAt(text, '\n'); }

std::vector<std::string> Pages(const std::string& text) { return SplitAt(text, '\f'); }

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(text)) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

namespace {

std::string Trimmed(const std::string& text) {
  std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// The length check comes first and covers the fixed columns TableRows cuts. A time such as 2.00,
// right-aligned in 12 characters, has its point at index 9.
bool IsTableRow(const std::string& line) {
  if (line.size() < 64 || (line[12] != ' ' && line[12] != '+')) return false;
  std::string time = Trimmed(line.substr(0, 12));
  return !time.empty() && time.find_first_not_of("-0123456789.") == std::string::npos &&
         line[9] == '.';
}

}  // namespace

std::vector<WrittenRow> TableRows(const std::string& text) {
  std::vector<WrittenRow> rows;
  for (const std::string& line : Lines(text)) {
    if (!IsTableRow(line)) continue;
    // A row of exactly 64 characters has no identification.
    rows.push_back({Trimmed(line.substr(0, 12)), line[12], Trimmed(line.substr(21, 8)),
                    Trimmed(line.substr(35, 8)), std::stoi(line.substr(49, 3)),
                    std::stoi(line.substr(52, 12)),
                    line.size() > 64 ? Trimmed(line.substr(64)) : std::string()});
  }
  return rows;
}
