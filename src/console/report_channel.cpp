// The report channel: the open report stream, the writers of texts and
// numbers in fields that every report section uses, and the page header
// and page breaks.
#include "console/report_channel.h"

#include <charconv>
#include <cstring>

#include "console/console.h"
#include "console/formatting.h"
#include "console/status_boxes.h"

namespace {

constexpr std::string_view kProgramLine = "VERTAL - KAPLAN-MEIER PRODUCT-LIMIT ESTIMATES OF S(t)";
constexpr std::string_view kRelease = "Release 11/88";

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

void ReportPager::Open(std::unique_ptr<ReportStream> stream, PageSetup setup) {
  Close();
  stream_ = std::move(stream);
  setup_ = std::move(setup);
  pageNumber_ = 1;
  lineCount_ = 0;
}

bool ReportPager::Close() {
  const bool complete = stream_ ? stream_->Close() : true;
  stream_.reset();
  return complete;
}

std::unique_ptr<ReportStream> ReportPager::Take() { return std::move(stream_); }

void ReportPager::Text(std::string_view text) {
  if (stream_) stream_->Write(text);
}

void ReportPager::LineEnd() {
  if (blockDepth_ == 0) ++lineCount_;
  if (stream_) stream_->LineEnd();
}

void ReportPager::Right(std::string_view text, int width) {
  char line[128];
  const std::size_t blanks = width > static_cast<int>(text.size()) ? width - text.size() : 0;
  if (blanks + text.size() > sizeof line) {
    Text(RightAligned(text, width));
    return;
  }
  std::memset(line, ' ', blanks);
  std::memcpy(line + blanks, text.data(), text.size());
  Text(std::string_view(line, blanks + text.size()));
}

void ReportPager::Integer(long value, int width) {
  char digits[24];
  const auto [end, ignored] = std::to_chars(digits, digits + sizeof digits, value);
  Right(std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

void ReportPager::Real(long double value, int width, int decimals) {
  // The report's numbers are formatted where they are passed on.
  char text[96];
  const int length = FormatFixed(text, sizeof text, value, width, decimals);
  if (length >= 0) Text(std::string_view(text, static_cast<std::size_t>(length)));
  else Text(FixedText(value, width, decimals));
}

void ReportPager::Real(Real48 value, int width, int decimals) {
  Real(static_cast<long double>(value.ToDouble()), width, decimals);
}

void ReportPager::WritePageHeader() {
  if (setup_.screen) ConsoleClear();
  else Text("\x0C\x0F");
  // The page's first line is the one the form feed or the cleared screen
  // starts; the header ends it and the next.
  lineCount_ = 1;
  ++pageNumber_;
  LineEnd();
  Text(kProgramLine);
  Text(" - ");
  Text(kRelease);
  if (!setup_.screen) {
    Text(" - ");
    Text(DateText());
    Text(" - PAGE ");
    Integer(pageNumber_, 3);
  }
  LineEnd();
  Text(setup_.title);
}

void ReportPager::NewPage() {
  if (setup_.screen) ShowMoreBox();
  WritePageHeader();
}

void ReportPager::EnsureRoom(int lines) {
  if (setup_.pageLength - lineCount_ < lines) NewPage();
}
