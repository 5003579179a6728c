#include <gtest/gtest.h>

#include <string>

#include "console/cell_screen.h"

namespace {

TEST(CellScreen, WritesInTheCurrentAttributeAndWrapsAtTheRightEdge) {
  CellScreen screen(25);
  screen.SetAttribute(0x0E);
  screen.MoveCursor(79, 3);
  screen.Write("ABC");
  EXPECT_EQ(screen.At(79, 3).character, 'A');
  EXPECT_EQ(screen.At(80, 3).character, 'B');
  EXPECT_EQ(screen.At(79, 3).attribute, 0x0E);
  EXPECT_EQ(screen.At(1, 4).character, 'C');
  EXPECT_EQ(screen.CursorColumn(), 2);
  EXPECT_EQ(screen.CursorRow(), 4);
}

TEST(CellScreen, ScrollsAtTheBottomAndClearsTheNewRowInTheCurrentAttribute) {
  CellScreen screen(25);
  screen.MoveCursor(1, 1);
  screen.Write("first");
  screen.MoveCursor(1, 25);
  screen.Write("last");
  screen.SetAttribute(0x27);
  screen.LineEnd();
  EXPECT_EQ(screen.RowText(1), "");  // "first" scrolled away
  EXPECT_EQ(screen.RowText(24), "last");
  EXPECT_EQ(screen.At(1, 25).attribute, 0x27);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(CellScreen, ClearAndClearToEndOfLine) {
  CellScreen screen(25);
  screen.MoveCursor(1, 2);
  screen.Write("HELLO WORLD");
  screen.MoveCursor(6, 2);
  screen.SetAttribute(0x70);
  screen.ClearToEndOfLine();
  EXPECT_EQ(screen.RowText(2), "HELLO");
  EXPECT_EQ(screen.At(10, 2).attribute, 0x70);
  EXPECT_EQ(screen.CursorColumn(), 6);  // the cursor stays
  screen.Clear();
  EXPECT_EQ(screen.RowText(2), "");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(CellScreen, ControlCodes) {
  CellScreen screen(25);
  screen.Write("AB\a\bC\rD\nE");
  EXPECT_EQ(screen.BellCount(), 1);
  EXPECT_EQ(screen.RowText(1), "DC");
  EXPECT_EQ(screen.RowText(2), " E");  // a line feed keeps the column
}

TEST(CellScreen, WindowMakesPositionsRelativeAndScrollsInside) {
  CellScreen screen(25);
  screen.SetWindow(11, 6, 30, 8);
  screen.MoveCursor(1, 1);
  screen.Write("X");
  EXPECT_EQ(screen.At(11, 6).character, 'X');
  screen.MoveCursor(50, 1);  // outside the window: ignored
  EXPECT_EQ(screen.CursorColumn(), 2);
  screen.MoveCursor(1, 3);
  screen.Write("Y");
  screen.LineEnd();
  EXPECT_EQ(screen.At(11, 7).character, 'Y');
  EXPECT_EQ(screen.At(11, 6).character, ' ');
}

TEST(CellScreen, TranscriptHoldsRowsAsFinishedAndAnswersBehindTheirPrompts) {
  CellScreen screen(25);
  std::string transcript;
  screen.SetTranscriptSink([&](std::string_view text) { transcript += text; });
  screen.Write("Title");
  screen.LineEnd();
  screen.LineEnd();  // an empty line
  screen.Write("Name? ");
  screen.FlushShown();  // the program waits at the prompt
  EXPECT_EQ(transcript, "Title\n\nName? ");
  screen.Write("____");
  screen.MoveCursor(7, 3);
  screen.Write("AB  ");  // the field is redrawn with the answer
  screen.LineEnd();
  EXPECT_EQ(transcript, "Title\n\nName? AB\n");
  // A notice shown and erased again appears once, not as an empty line.
  screen.MoveCursor(1, 25);
  screen.Write("Notice");
  screen.FlushAll();
  screen.MoveCursor(1, 25);
  screen.ClearToEndOfLine();
  screen.MoveCursor(1, 4);
  screen.Clear();
  EXPECT_EQ(transcript, "Title\n\nName? AB\nNotice\n");
}

// A finished row is written again only for new characters: a box drawn
// over it and taken away again, partly covering what was shown, is not.
TEST(CellScreen, TranscriptWritesAFinishedRowOnceWhateverIsBlankedOnIt) {
  CellScreen screen(25);
  std::string transcript;
  screen.SetTranscriptSink([&](std::string_view text) { transcript += text; });
  screen.MoveCursor(27, 1);
  screen.Write("[BOX]");
  screen.MoveCursor(65, 1);
  screen.Write("RECORD #   42");
  screen.MoveCursor(1, 5);
  screen.FlushAll();
  const std::string row = std::string(26, ' ') + "[BOX]" + std::string(33, ' ') + "RECORD #   42\n";
  EXPECT_EQ(transcript, row);
  screen.MoveCursor(67, 1);
  screen.Write("     WAIT    ");
  screen.MoveCursor(67, 1);
  screen.Write(std::string(13, ' '));  // leaves "RE" of the counter
  screen.FlushAll();
  EXPECT_EQ(transcript, row);
  screen.MoveCursor(65, 1);
  screen.Write("RECORD #    7");  // new characters: the row is shown again
  screen.FlushAll();
  EXPECT_EQ(transcript, row + std::string(26, ' ') + "[BOX]" + std::string(33, ' ') + "RECORD #    7\n");
}

}  // namespace
