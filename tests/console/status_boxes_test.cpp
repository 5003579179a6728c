/*
 * Looks at the boxes and notices drawn over the normal screen: the title box, centred text, the
 * WAIT and MORE boxes in the top row, and the key prompt on row 25. Each test draws one, then
 * compares the cells, their attributes and the cursor it leaves behind. Where a key is awaited,
 * the console's recorded view shows the screen as it stood at that moment, before anything is
 * cleared or put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "console/console.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "console_test_helpers.h"

namespace {

std::string Times(int count, char c) { return std::string(count, c); }

TEST(TitleBox, DoubleLineBoxCentredOnRowsOneToThreeInColourTwo) {
  SnapshotConsole console;
  ConsoleGoto(1, 10);
  ConsoleWrite("left over from the last screen");
  ShowTitleBox();
  // The box is 25 columns wide, two corners and 23 between them. Half of the 55 free columns,
  // rounded down, is 27, so it covers columns 27 to 51 behind 26 blanks.
  const std::string indent(26, ' ');
  EXPECT_EQ(Row(1), indent + "\xC9" + Times(23, '\xCD') + "\xBB");
  EXPECT_EQ(Row(2), indent + "\xBA      V E R T A L      \xBA");
  EXPECT_EQ(Row(3), indent + "\xC8" + Times(23, '\xCD') + "\xBC");
  std::string colourTwo = "02";
  for (int i = 1; i < 25; ++i) colourTwo += " 02";
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(RowAttributes(row, 27, 51), colourTwo) << row;
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(ConsoleColumn(), 1);
  EXPECT_EQ(ConsoleRow(), 4);
  EXPECT_EQ(ConsoleAttribute(), 0x0F);
}

TEST(WriteCentred, StartsAtHalfTheFreeColumnsAndNeverOutsideTheRow) {
  SnapshotConsole console;
  WriteCentred("ABCD", 5, 14);
  EXPECT_EQ(Row(5), std::string(37, ' ') + "ABCD");  // column (80 - 4) / 2 = 38
  EXPECT_EQ(RowAttributes(5, 38, 38), "0E");
  EXPECT_EQ(ConsoleAttribute(), 0x0F);
  // Here half the free columns is (80 - 79) / 2 = 0, which is no column; the text must start at
  // column 1 instead.
  const std::string full(79, 'X');
  WriteCentred(full, 7, 15);
  EXPECT_EQ(Row(7), full);
}

TEST(WaitBox, OnLeavesTheWaitColourOffWritesBlanksInColourFifteen) {
  SnapshotConsole console;
  ShowWaitBox(true);
  EXPECT_EQ(Row(1), std::string(66, ' ') + "     WAIT");
  // The text ends at column 75 but the box reaches 79, so its right end shows only in the
  // attributes. Columns 67 and 79 are its two ends.
  EXPECT_EQ(RowAttributes(1, 67, 67), "A7");
  EXPECT_EQ(RowAttributes(1, 79, 79), "A7");
  EXPECT_EQ(ConsoleAttribute(), 0xA7);  // whatever is written next shows in it
  EXPECT_EQ(ConsoleColumn(), 80);
  EXPECT_EQ(ConsoleRow(), 1);
  ShowWaitBox(false);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(RowAttributes(1, 67, 67), "0F");
  EXPECT_EQ(RowAttributes(1, 79, 79), "0F");
  EXPECT_EQ(ConsoleAttribute(), 0x0F);
  EXPECT_EQ(ConsoleColumn(), 80);
}

TEST(MoreBox, ShowsBeepsAndWaitsForAKeyThenStaysOnTheScreen) {
  SnapshotConsole console("x");
  ShowMoreBox();
  ASSERT_EQ(console.device.views.size(), 1u);
  EXPECT_NE(console.device.views[0].find(std::string(66, ' ') + "     MORE"), std::string::npos);
  EXPECT_EQ(console.device.bellsAtKey[0], 1);  // the beep comes before the wait
  EXPECT_EQ(console.device.KeysLeft(), 0u);
  EXPECT_EQ(Row(1), std::string(66, ' ') + "     MORE");
  EXPECT_EQ(RowAttributes(1, 67, 67), "27");
  // Unlike the WAIT box, this one puts the text colour back, so later output does not take on the
  // box's colour.
  EXPECT_EQ(ConsoleAttribute(), 0x0F);
}

TEST(PressAnyKey, MessageOnRowTwentyFiveThenTheRowClearedAndTheCursorBack) {
  SnapshotConsole console("x");
  ConsoleGoto(1, 5);
  ConsoleWrite("Number of variables? ");
  PressAnyKey("Minimum is 3 and maximum is 200.");
  ASSERT_EQ(console.device.views.size(), 1u);
  EXPECT_NE(console.device.views[0].find("Minimum is 3 and maximum is 200. Press any key to continue.\n"),
            std::string::npos);
  EXPECT_EQ(console.device.bellsAtKey[0], 1);
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Row(5), "Number of variables?");
  // The question is 21 characters long with its final blank, so the answer belongs at column 22.
  EXPECT_EQ(ConsoleColumn(), 22);
  EXPECT_EQ(ConsoleRow(), 5);
}

// Once the screen is full its questions are asked on row 25, and in a tall
// window row 25 holds an earlier line: the notice covers that row only
// while it waits, and the transcript keeps the answer it covered.
TEST(PressAnyKey, TheLineOnRowTwentyFiveComesBackAfterTheNotice) {
  for (int rows : {25, 43}) {
    SCOPED_TRACE(rows);
    ScriptedConsole console("x", rows);
    // Twenty-four finished lines put the question on row 25 in both windows. In the tall one the
    // cursor then moves to row 30, which shows that it returns to where it was and not merely to
    // the covered row.
    for (int row = 1; row < 25; ++row) {
      ConsoleWrite("line " + std::to_string(row));
      ConsoleLineEnd();
    }
    SetColour(Colour::Text);
    ConsoleWrite("Name of variable for restriction ? ");
    SetColour(Colour::Field);
    ConsoleWrite("XX");
    SetColour(Colour::Text);
    if (rows == 43) ConsoleGoto(10, 30);
    const int column = ConsoleColumn();
    const int row = ConsoleRow();
    PressAnyKey("   Variable not in data list!");
    EXPECT_EQ(Row(24), "line 24");
    EXPECT_EQ(Row(25), "Name of variable for restriction ? XX");
    // The question's last blank is in column 35 and the answer in 36 and 37. Their different
    // attributes prove that the colours come back along with the characters.
    EXPECT_EQ(RowAttributes(25, 35, 37), "0F 0E 0E");
    EXPECT_EQ(ConsoleColumn(), column);
    EXPECT_EQ(ConsoleRow(), row);
    EXPECT_EQ(ConsoleAttribute(), 0x0F);
    EXPECT_EQ(console.device.KeysLeft(), 0u);
    // The covered line was shown once, before the notice; putting it back
    // does not show it again.
    ConsoleLineEnd();
    ConsoleShowAll();
    const std::string& transcript = console.device.transcript;
    EXPECT_NE(transcript.find("Name of variable for restriction ? XX\n"
                              "   Variable not in data list! Press any key to continue.\n"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(CountOf(transcript, "Name of variable for restriction ? XX"), 1) << transcript;
  }
}

TEST(PressAnyKey, ALongMessageDoesNotScrollTheScreen) {
  SnapshotConsole console("x");
  ConsoleGoto(1, 1);
  ConsoleWrite("top row");
  // With the 27 characters of the key prompt, blank included, the notice would need 97 columns.
  // Running over the end of row 25 would scroll the screen and lose the top row.
  PressAnyKey(std::string(70, 'M'));
  EXPECT_EQ(Row(1), "top row");
  EXPECT_EQ(Row(25), "");
}

}  // namespace
