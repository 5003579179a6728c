// The report stream, the writers every report section uses, and the
// paging. A section writes texts and numbers in fields; a line is ended by
// whoever writes the next one, so rows "begin by ending the line before
// them".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/real_types.h"

class ReportStream {
 public:
  virtual ~ReportStream() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void LineEnd() { Write("\n"); }
  // False when some of the text did not reach its destination.
  virtual bool Close() = 0;
};

// The report on the screen: the console's write path, scrolling included.
class ConsoleReportStream : public ReportStream {
 public:
  void Write(std::string_view text) override;
  void LineEnd() override;
  bool Close() override { return true; }
};

// The report kept in memory, for tests that read what a section wrote.
class TextReportStream : public ReportStream {
 public:
  void Write(std::string_view text) override { text_ += text; }
  bool Close() override { return true; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Makes `stream` the open report (analysis.reportFile); the channel owns
// it. A report still open is closed first.
void SetReportStream(std::unique_ptr<ReportStream> stream);
// Closes and forgets the open report; false when text was lost.
bool CloseReportStream();
// Hands the open report over without closing it (the caller closes it and
// deals with a failure); the channel is left without a report.
std::unique_ptr<ReportStream> TakeReportStream();

void ReportText(std::string_view text);
void ReportLineEnd();
void ReportRight(std::string_view text, int width);
void ReportInteger(long value, int width);
void ReportReal(long double value, int width, int decimals);
void ReportReal(Real48 value, int width, int decimals);

// The header of every report page after the front page; it leaves the
// title's line open.
void WritePageHeader();
// The page break of every report section: on the screen it waits at the
// MORE box first.
void NewPage();
// A new page when fewer than `lines` lines are left on this one.
void EnsureRoom(int lines);
