// The report channel: the open report stream, the writers of texts and
// numbers in fields that every report section uses, and the page header
// and page breaks.
#include "console/report_channel.h"

#include <charconv>
#include <cstring>

#include "base/analysis_state.h"
#include "console/console.h"
#include "console/formatting.h"
#include "console/status_boxes.h"

namespace {

constexpr std::string_view kProgramLine = "VERTAL - KAPLAN-MEIER PRODUCT-LIMIT ESTIMATES OF S(t)";
constexpr std::string_view kRelease = "Release 11/88";

std::unique_ptr<ReportStream> openReport;

}  // namespace

void ConsoleReportStream::Write(std::string_view text) { ConsoleWrite(text); }

// No report line scrolls away before it was shown: a line end that would
// push out a row written since the screen was last shown first holds at
// the MORE box, while the top row is one already shown (or the page's
// empty first line), so the box covers nothing unseen.
void ConsoleReportStream::LineEnd() {
  const int rows = ConsoleScreen().Rows();
  if (ConsoleRow() >= rows && ConsoleUnseenRows() >= rows - 1) HoldAtMoreBox();
  ConsoleLineEnd();
}

void SetReportStream(std::unique_ptr<ReportStream> stream) {
  CloseReportStream();
  openReport = std::move(stream);
  analysis.reportFile = openReport.get();
}

bool CloseReportStream() {
  bool complete = openReport ? openReport->Close() : true;
  openReport.reset();
  analysis.reportFile = nullptr;
  return complete;
}

std::unique_ptr<ReportStream> TakeReportStream() {
  analysis.reportFile = nullptr;
  return std::move(openReport);
}

void ReportText(std::string_view text) {
  if (analysis.reportFile) analysis.reportFile->Write(text);
}

void ReportLineEnd() {
  if (analysis.reportFile) analysis.reportFile->LineEnd();
}

void ReportRight(std::string_view text, int width) {
  char line[128];
  const std::size_t blanks = width > static_cast<int>(text.size()) ? width - text.size() : 0;
  if (blanks + text.size() > sizeof line) {
    ReportText(RightAligned(text, width));
    return;
  }
  std::memset(line, ' ', blanks);
  std::memcpy(line + blanks, text.data(), text.size());
  ReportText(std::string_view(line, blanks + text.size()));
}

void ReportInteger(long value, int width) {
  char digits[24];
  const auto [end, ignored] = std::to_chars(digits, digits + sizeof digits, value);
  ReportRight(std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

void ReportReal(long double value, int width, int decimals) {
  // The report's numbers are formatted where they are passed on.
  char text[96];
  const int length = FormatFixed(text, sizeof text, value, width, decimals);
  if (length >= 0) ReportText(std::string_view(text, static_cast<std::size_t>(length)));
  else ReportText(FixedText(value, width, decimals));
}

void ReportReal(Real48 value, int width, int decimals) {
  ReportReal(static_cast<long double>(value.ToDouble()), width, decimals);
}

void WritePageHeader() {
  bool screen = analysis.outputDestination == ReportDestination::Screen;
  if (screen) ConsoleClear();
  else ReportText("\x0C\x0F");
  analysis.lineCount = 3;
  ++analysis.pageNumber;
  ReportLineEnd();
  ReportText(kProgramLine);
  ReportText(" - ");
  ReportText(kRelease);
  if (!screen) {
    ReportText(" - ");
    ReportText(DateText());
    ReportText(" - PAGE ");
    ReportInteger(analysis.pageNumber, 3);
  }
  ReportLineEnd();
  ReportText(analysis.title);
}

void NewPage() {
  if (analysis.outputDestination == ReportDestination::Screen) ShowMoreBox();
  WritePageHeader();
}

void EnsureRoom(int lines) {
  if (analysis.pageLength - analysis.lineCount < lines) NewPage();
}
