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

// How the report's pages are made: on the screen (cleared for every page,
// no date or page number, the MORE box at each break) or on paper or in a
// file (a form feed and SI start each page), the lines a page holds, and
// the title every page header writes.
struct PageSetup {
  bool screen = true;
  int pageLength = 24;
  std::string title;
};

// The report channel's pager: the open report stream, the writers of texts
// and numbers in fields that every report section uses, and the pages.
// Every line end written through it is counted on its page, except within
// a PageBlock, which counts as the height it was given.
class ReportPager {
 public:
  // Makes `stream` the open report, its pages made as `setup` says, the
  // front page being page 1. A report still open is closed first.
  void Open(std::unique_ptr<ReportStream> stream, PageSetup setup);
  // Closes and forgets the open report; false when text was lost.
  bool Close();
  // Hands the open report over without closing it (the caller closes it and
  // deals with a failure); the pager is left without a report.
  std::unique_ptr<ReportStream> Take();
  bool IsOpen() const { return stream_ != nullptr; }
  const PageSetup& Setup() const { return setup_; }

  void Text(std::string_view text);
  void LineEnd();
  void Right(std::string_view text, int width);
  void Integer(long value, int width);
  void Real(long double value, int width, int decimals);
  void Real(Real48 value, int width, int decimals);

  // The header of every report page after the front page; it leaves the
  // title's line open.
  void WritePageHeader();
  // The page break of every report section: on the screen it waits at the
  // MORE box first.
  void NewPage();
  // A new page when fewer than `lines` lines are left on this one.
  void EnsureRoom(int lines);
  // Whether the line just counted filled the page.
  bool PageFull() const { return lineCount_ == setup_.pageLength; }
  // The front page is page 1, whichever pages were written before it.
  void StartFrontPage() { pageNumber_ = 1; }

  int LineCount() const { return lineCount_; }
  int PageNumber() const { return pageNumber_; }

 private:
  friend class PageBlock;
  std::unique_ptr<ReportStream> stream_;
  PageSetup setup_;
  int pageNumber_ = 1;
  int lineCount_ = 0;
  int blockDepth_ = 0;  // open PageBlocks: their line ends are not counted one by one
};

// A block of lines that takes a fixed height on its page however many
// lines it writes: a block that is always given its full room, or rows
// that follow a heading and are never counted (height 0).
class PageBlock {
 public:
  PageBlock(ReportPager& pager, int height) : pager_(pager), height_(height) { ++pager_.blockDepth_; }
  ~PageBlock() {
    --pager_.blockDepth_;
    if (pager_.blockDepth_ == 0) pager_.lineCount_ += height_;
  }
  PageBlock(const PageBlock&) = delete;
  PageBlock& operator=(const PageBlock&) = delete;

 private:
  ReportPager& pager_;
  int height_;
};
