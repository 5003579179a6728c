// The screen furniture of the dialogs: the title, WAIT and MORE boxes and
// the bottom-row notice.
#include "console/status_boxes.h"

#include <algorithm>
#include <string>

#include "console/answer_source.h"
#include "console/console.h"
#include "console/screen_setup.h"

namespace {

constexpr std::string_view kWaitBox = "     WAIT    ";
constexpr std::string_view kMoreBox = "     MORE    ";
constexpr int kNoticeRow = 25;
// Kept off the last column: a character there would scroll the screen.
constexpr int kNoticeWidth = 79;
constexpr std::string_view kPressAnyKey = "Press any key to continue.";

std::string BoxLine(char left, char fill, char right) {
  return std::string(1, left) + std::string(23, fill) + std::string(1, right);
}

void WriteMoreBox() {
  SetColour(Colour::MoreBox);
  WriteAt(kMoreBox, 67, 1);
  Beep();
  SetColour(Colour::Text);
}

// Shows the screen, then runs `hold` over `row`, which is put back as it
// was after it, the cursor where it was.
template <typename Hold>
void HoldOverRow(int row, Hold hold) {
  const int column = ConsoleColumn();
  const int cursorRow = ConsoleRow();
  ConsoleShowAll();
  const CellScreen::SavedRow covered = ConsoleScreen().SaveRow(row);
  hold();
  ConsoleScreen().RestoreRow(covered);
  ConsoleGoto(column, cursorRow);
}

}  // namespace

void WriteCentred(std::string_view text, int row, std::uint8_t colour) {
  SetColour(colour);
  // A text of 79 or 80 characters starts in column 1 rather than nowhere.
  int column = std::max(1, (80 - static_cast<int>(text.size())) / 2);
  WriteAt(text, column, row);
  SetColour(Colour::Text);
}

void ShowTitleBox() {
  ConsoleClear();
  const char doubleHorizontal = static_cast<char>(205);
  const char doubleVertical = static_cast<char>(186);
  WriteCentred(BoxLine(static_cast<char>(201), doubleHorizontal, static_cast<char>(187)), 1,
               Colour::TitleBox);
  WriteCentred(std::string(1, doubleVertical) + "      V E R T A L      " + doubleVertical, 2,
               Colour::TitleBox);
  WriteCentred(BoxLine(static_cast<char>(200), doubleHorizontal, static_cast<char>(188)), 3,
               Colour::TitleBox);
  ConsoleGoto(1, 4);
}

void ShowWaitBox(bool on) {
  if (on) {
    SetColour(Colour::WaitBox);
    WriteAt(kWaitBox, 67, 1);
  } else {
    SetColour(Colour::Text);
    WriteAt(std::string(13, ' '), 67, 1);
  }
  ConsolePresent();
}

void ShowMoreBox() {
  WriteMoreBox();
  WaitForKey();
}

void HoldAtMoreBox() {
  HoldOverRow(1, [] {
    WriteMoreBox();
    // Read without a transcript flush: the covered row is written there once.
    if (KeysAwaited()) ReadKeyCode();
  });
}

void PressAnyKey(std::string_view message) {
  const std::string notice = message.empty() ? std::string(kPressAnyKey)
                                             : std::string(message) + " " + std::string(kPressAnyKey);
  // Row 25 is empty until the screen is full; then it holds the question
  // being answered (in a tall window, an earlier line). The notice covers
  // it only while it waits: the row, shown first, is put back after.
  HoldOverRow(kNoticeRow, [&notice] {
    WriteAt(notice.substr(0, kNoticeWidth), 1, kNoticeRow);
    Beep();
    WaitForKey();
  });
}
