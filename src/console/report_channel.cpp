// The report channel: the open report stream and the writers of texts
// and numbers in fields that every report section uses.
#include "console/report_channel.h"

#include "console/console.h"
#include "console/formatting.h"
#include "run/analysis_state.h"

namespace {
std::unique_ptr<ReportStream> openReport;
}

void ConsoleReportStream::Write(std::string_view text) { ConsoleWrite(text); }
void ConsoleReportStream::LineEnd() { ConsoleLineEnd(); }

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

void ReportRight(std::string_view text, int width) { ReportText(RightAligned(text, width)); }

void ReportInteger(long value, int width) { ReportText(IntegerText(value, width)); }

void ReportReal(long double value, int width, int decimals) {
  ReportText(FixedText(value, width, decimals));
}

#if VERTAL_BUILD == 48
void ReportReal(Real48 value, int width, int decimals) {
  ReportText(FixedText(value, width, decimals));
}
#endif
