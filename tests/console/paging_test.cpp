#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/run_settings.h"
#include "console/console.h"
#include "console/formatting.h"
#include "console/report_channel.h"
#include "console/status_boxes.h"
#include "console_test_helpers.h"
#include "run/output_destination.h"
#include "support/golden.h"

namespace {

// The report text with its control codes made visible for review.
std::string Visible(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\x0C') shown += "<FF>";
    else if (c == '\x0F') shown += "<SI>";
    else shown += c;
  }
  return shown;
}

class PagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClockReading moment{1988, 11, 5, 13, 7, 0, 0};
    FixClockForTests(&moment);
  }
  void TearDown() override {
    pager.Close();
    FixClockForTests(nullptr);
  }
  // A report kept in memory as if it went to a file or the printer.
  TextReportStream* PrintedReport(ReportDestination destination) {
    settings.outputDestination = destination;
    settings.outputName = destination == ReportDestination::File ? "REPORT.TXT" : "";
    auto stream = std::make_unique<TextReportStream>();
    TextReportStream* text = stream.get();
    pager.Open(std::move(stream), {false, 60, kTitle});
    return text;
  }
  void ScreenReport() {
    settings.outputDestination = ReportDestination::Screen;
    pager.Open(std::make_unique<ConsoleReportStream>(), {true, 24, kTitle});
  }
  static constexpr const char* kTitle = "6-MP VERSUS PLACEBO";
  RunSettings settings;
  ReportPager pager;
};

// A section written by the page rules of the tables: a fresh page, a
// column heading, rows that begin by ending the line before them, and the
// heading again after every break.
void WriteSection(ReportPager& pager, int rows) {
  auto heading = [&pager] {
    pager.LineEnd();
    pager.Text("   ROW      VALUE");
  };
  pager.NewPage();
  heading();
  for (int row = 1; row <= rows; ++row) {
    pager.LineEnd();
    pager.Integer(row, 6);
    pager.Real(row / 8.0L, 11, 3);
    if (pager.PageFull()) {
      pager.NewPage();
      heading();
    }
  }
}

TEST_F(PagingTest, PrintedHeaderStartsWithFormFeedAndSIAndEndsWithThePageNumber) {
  TextReportStream* report = PrintedReport(ReportDestination::File);
  pager.WritePageHeader();
  EXPECT_EQ(report->Text().substr(0, 3), "\x0C\x0F\n");
  EXPECT_EQ(pager.LineCount(), 3);
  EXPECT_EQ(pager.PageNumber(), 2);  // page 1 is the front page
  EXPECT_TRUE(MatchesGolden("page_header_printed.txt", Visible(report->Text())));
  while (pager.PageNumber() < 99) pager.WritePageHeader();
  pager.WritePageHeader();
  EXPECT_NE(report->Text().find("1988 - PAGE 100\n6-MP VERSUS PLACEBO"), std::string::npos);
}

TEST_F(PagingTest, TheDateIsReadAtEachHeader) {
  TextReportStream* report = PrintedReport(ReportDestination::Printer);
  pager.WritePageHeader();
  ClockReading later{1988, 11, 14, 0, 0, 1, 0};
  FixClockForTests(&later);
  pager.WritePageHeader();
  EXPECT_NE(report->Text().find("Saturday, Nov  5, 1988 - PAGE   2"), std::string::npos);
  EXPECT_NE(report->Text().find("Monday, Nov 14, 1988 - PAGE   3"), std::string::npos);
}

TEST_F(PagingTest, ScreenHeaderClearsTheScreenAndStopsAfterTheRelease) {
  SnapshotConsole console;
  ConsoleGoto(1, 12);
  ConsoleWrite("the last dialog answer");
  ScreenReport();
  pager.WritePageHeader();
  EXPECT_EQ(pager.LineCount(), 3);
  EXPECT_EQ(pager.PageNumber(), 2);
  EXPECT_EQ(ConsoleRow(), 3);  // the title line is left open
  EXPECT_EQ(ConsoleColumn(), 20);
  EXPECT_TRUE(MatchesGolden("page_header_screen.txt", ScreenDump()));
}

TEST_F(PagingTest, AFileBreaksItsPagesAtSixtyLines) {
  TextReportStream* report = PrintedReport(ReportDestination::File);
  WriteSection(pager, 130);
  const std::string& text = report->Text();
  // Pages are split at their form feeds; every page but the last is full.
  std::size_t start = text.find('\x0C');
  int pages = 0;
  while (start != std::string::npos) {
    std::size_t next = text.find('\x0C', start + 1);
    std::string page = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
    int lines = CountOf(page, "\n") + 1;  // the last line is left open
    ++pages;
    if (next != std::string::npos) {
      EXPECT_EQ(lines, 60) << "page " << pages;
    }
    start = next;
  }
  EXPECT_EQ(pages, 3);  // 56 rows a page
  EXPECT_TRUE(MatchesGolden("paging_file.txt", Visible(text)));
}

TEST_F(PagingTest, TheScreenStopsAtTheMoreBoxEveryTwentyFourLines) {
  SnapshotConsole console("abcd");
  ScreenReport();
  pager.Text("the end of the front page");
  WriteSection(pager, 45);  // 20 rows a screen page
  FinishReport(pager, settings);
  // Keys are read where the section starts its page, at its two page
  // breaks and at the end of the report.
  ASSERT_EQ(console.device.views.size(), 4u);
  EXPECT_EQ(console.device.KeysLeft(), 0u);
  EXPECT_EQ(console.device.bells, 4);
  std::string shown;
  for (std::size_t i = 0; i < console.device.views.size(); ++i) {
    shown += "=== screen at key " + std::to_string(i + 1) + "\n" + console.device.views[i];
  }
  EXPECT_TRUE(MatchesGolden("paging_screen.txt", shown));
}

// Lines that no page rule counts: the screen holds at the MORE box before
// its first unseen row would scroll away, so every line was on the screen
// at some key.
TEST_F(PagingTest, OnTheScreenUncountedLinesHoldAtTheMoreBoxBeforeAnyScrollsAway) {
  struct Case {
    int lines;
    std::size_t keys;  // the holds and the end of the report
  } cases[] = {{22, 1}, {23, 2}, {46, 2}, {47, 3}, {100, 5}};
  for (const Case& c : cases) {
    SnapshotConsole console(std::string(c.keys, 'x'));
    ScreenReport();
    pager.WritePageHeader();  // rows 1 to 3; the lines follow from row 4
    for (int line = 1; line <= c.lines; ++line) {
      pager.LineEnd();
      pager.Text("LINE " + std::to_string(line));
    }
    FinishReport(pager, settings);
    EXPECT_EQ(console.device.views.size(), c.keys) << c.lines;
    EXPECT_EQ(console.device.KeysLeft(), 0u) << c.lines;
    for (int line = 1; line <= c.lines; ++line) {
      bool shown = false;
      for (const std::string& view : console.device.views) {
        shown = shown || view.find("\nLINE " + std::to_string(line) + "\n") != std::string::npos;
      }
      EXPECT_TRUE(shown) << c.lines << " lines: line " << line << " was never shown";
    }
    for (const std::string& view : console.device.views) {
      EXPECT_EQ(view.substr(0, view.find('\n')).substr(66), "     MORE") << c.lines;
    }
    // The line under a hold's box is put back: the transcript has it once,
    // plain, and only the box at the end of the report.
    EXPECT_EQ(CountOf(console.device.transcript, "MORE"), 1) << console.device.transcript;
    EXPECT_EQ(CountOf(console.device.transcript, "\nLINE 22\n"), 1) << c.lines;
  }
}

TEST_F(PagingTest, EnsureRoomStartsAPageOnlyWhenTheBlockDoesNotFit) {
  TextReportStream* report = PrintedReport(ReportDestination::File);
  pager.WritePageHeader();
  for (int line = 4; line <= 53; ++line) pager.LineEnd();
  ASSERT_EQ(pager.LineCount(), 53);
  pager.EnsureRoom(7);  // 7 lines left: it fits
  EXPECT_EQ(CountOf(report->Text(), "\x0C"), 1);
  pager.LineEnd();
  pager.EnsureRoom(7);
  EXPECT_EQ(CountOf(report->Text(), "\x0C"), 2);
  EXPECT_EQ(pager.LineCount(), 3);
}

// A block takes the height it is given on the page, whatever it writes;
// blocks within blocks count once, as the outermost.
TEST_F(PagingTest, ABlockCountsAsItsHeight) {
  struct Case {
    int height;
    int lines;
  } cases[] = {{6, 4}, {6, 6}, {0, 15}, {3, 0}};
  for (const Case& c : cases) {
    PrintedReport(ReportDestination::File);
    pager.WritePageHeader();
    {
      const PageBlock block(pager, c.height);
      for (int line = 0; line < c.lines; ++line) pager.LineEnd();
      const PageBlock inner(pager, 99);
      pager.LineEnd();
    }
    EXPECT_EQ(pager.LineCount(), 3 + c.height) << c.height << " " << c.lines;
    pager.LineEnd();
    EXPECT_EQ(pager.LineCount(), 4 + c.height) << "counted again after the block";
  }
}

TEST_F(PagingTest, OpeningAReportStartsAtTheFrontPage) {
  PrintedReport(ReportDestination::File);
  pager.WritePageHeader();
  pager.LineEnd();
  TextReportStream* report = PrintedReport(ReportDestination::Printer);
  EXPECT_EQ(pager.PageNumber(), 1);
  EXPECT_EQ(pager.LineCount(), 0);
  pager.WritePageHeader();
  EXPECT_NE(report->Text().find(" - PAGE   2\n"), std::string::npos);
}

TEST_F(PagingTest, ANewPageWaitsForAKeyOnlyOnTheScreen) {
  SnapshotConsole console("x");
  PrintedReport(ReportDestination::Printer);
  pager.NewPage();
  EXPECT_EQ(console.device.KeysLeft(), 1u);
  ScreenReport();
  pager.NewPage();
  EXPECT_EQ(console.device.KeysLeft(), 0u);
  EXPECT_EQ(console.device.bellsAtKey.at(0), 1);
}

}  // namespace
