// The plot in character cells, for any terminal and for the transcript:
// one cell for each 8 x 8 pixels of the screen (80 columns, 25 rows), the
// strokes as braille dots (2 x 4 dots a cell, a dot for 4 x 2 pixels),
// each plot symbol as its shape's mark character in the cell of its
// centre, and every text as its characters in the cells its box covers.
// Vertical text is written downwards, one character a row, so that it
// reads in order. Each cell has the colour of what it shows; where there
// is no colour, the marks tell the groups apart, or without symbols each
// group's own line pattern.
#pragma once

#include <string>
#include <vector>

class Canvas;

constexpr int CellColumns = 80;
constexpr int CellRows = 25;

struct PlotCell {
  char32_t character = U' ';
  int colour = 0;  // a PC colour number; 0 for a blank
};

// 25 rows of 80 cells. `patterned`: each group's curve and legend line
// keep only the dots of its line pattern (group_styles.h).
std::vector<std::vector<PlotCell>> RenderColouredCells(const Canvas& canvas, bool patterned = false);
// Whether cells without colour need the line patterns: when the plot has
// no symbols, whose marks tell the groups apart.
bool WantsLinePatterns(const Canvas& canvas);
// The same as 25 rows of 80 code points; an empty cell is a blank.
std::vector<std::u32string> RenderCells(const Canvas& canvas);
// The rows as UTF-8 lines, trailing blanks dropped, each with a line end:
// the transcript's, so without colour.
std::string CellRowsText(const Canvas& canvas);
// The rows as terminal output: each row addressed by its position, in
// colour unless `colour` is false.
std::string CellRowsForTerminal(const Canvas& canvas, bool colour);
// The mark character of a symbol's shape (1 to 6): shapes of the PC
// character set, which every terminal font that shows it draws apart.
char32_t SymbolMark(int shape);
