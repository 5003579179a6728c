// The plot in character cells, for any terminal and for the transcript:
// one cell for each 8 x 8 pixels of the screen (80 columns, 25 rows), the
// strokes as braille dots (2 x 4 dots a cell, a dot for 4 x 2 pixels) and
// every text as its characters in the cells its box covers. Vertical text
// is written downwards, one character a row, so that it reads in order.
#pragma once

#include <string>
#include <vector>

class Canvas;

constexpr int CellColumns = 80;
constexpr int CellRows = 25;

// 25 rows of 80 code points; an empty cell is a blank.
std::vector<std::u32string> RenderCells(const Canvas& canvas);
// The rows as UTF-8 lines, trailing blanks dropped, each with a line end.
std::string CellRowsText(const Canvas& canvas);
// The rows as terminal output: each row addressed by its position.
std::string CellRowsForTerminal(const Canvas& canvas);
