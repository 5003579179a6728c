// Pixels to braille dots, symbols to marks, texts to characters at their
// cells, each with its colour.
#include "plot/cell_rendering.h"

#include <array>

#include "console/cp437.h"
#include "plot/canvas.h"
#include "plot/font8x8.h"
#include "plot/group_styles.h"

namespace {

constexpr char32_t BrailleBlank = 0x2800;
constexpr int DotWidth = GlyphSize / 2;   // pixels across one dot
constexpr int DotHeight = GlyphSize / 4;  // pixels down one dot

// The braille dot bits, by dot row (0 to 3) and dot column (0 or 1).
constexpr int kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Square, circle, star, triangle down, triangle up, diamond: code page 437
// characters 254, 9, 15, 31, 30 and 4.
constexpr std::uint8_t kMarkCode[7] = {'?', 254, 9, 15, 31, 30, 4};

// A dot is set by a stroke of the curves, axes or legend; a symbol's own
// strokes show as its mark instead. `patterned`: a group's strokes set
// only the dots of its line pattern.
bool DotSet(const Canvas& canvas, int left, int top, bool patterned, std::array<int, PcColours>& colourCounts) {
  bool set = false;
  for (int y = top; y < top + DotHeight; ++y) {
    for (int x = left; x < left + DotWidth; ++x) {
      if (!(canvas.PixelKind(x, y) & Canvas::Stroke)) continue;
      const int colour = canvas.PixelColour(x, y) & 0x0F;
      if (patterned) {
        const int g = GroupOfColour(colour);
        if (g != 0 && !LinePatternKeeps(g, left / DotWidth, top / DotHeight)) continue;
      }
      ++colourCounts[colour];
      set = true;
    }
  }
  return set;
}

// The colour most of the cell's stroke pixels have; a tie goes to a
// group's colour rather than to the axes' white.
int MostCommonColour(const std::array<int, PcColours>& counts) {
  int best = Canvas::DefaultColour;
  for (int c = 0; c < PcColours; ++c) {
    if (c == Canvas::DefaultColour || counts[c] == 0) continue;
    const bool wins = best == Canvas::DefaultColour ? counts[c] >= counts[best] : counts[c] > counts[best];
    if (wins) best = c;
  }
  return best;
}

PlotCell BrailleCell(const Canvas& canvas, int column, int row, bool patterned) {
  int bits = 0;
  std::array<int, PcColours> colourCounts{};
  for (int dotRow = 0; dotRow < 4; ++dotRow) {
    for (int dotColumn = 0; dotColumn < 2; ++dotColumn) {
      if (DotSet(canvas, column * GlyphSize + dotColumn * DotWidth, row * GlyphSize + dotRow * DotHeight, patterned,
                 colourCounts)) {
        bits |= kDotBit[dotRow][dotColumn];
      }
    }
  }
  if (bits == 0) return {};
  return {BrailleBlank + static_cast<char32_t>(bits), MostCommonColour(colourCounts)};
}

// The cell a pixel position falls nearest to.
int NearestCell(int pixel) {
  int shifted = pixel + GlyphSize / 2;
  return shifted >= 0 ? shifted / GlyphSize : -((GlyphSize - 1 - shifted) / GlyphSize);
}

bool InCells(int column, int row) { return row >= 0 && row < CellRows && column >= 0 && column < CellColumns; }

// The mark goes to the cell that holds the symbol's centre pixel.
void PlaceSymbol(std::vector<std::vector<PlotCell>>& cells, const PlacedSymbol& symbol) {
  if (symbol.centre.x < 0 || symbol.centre.y < 0) return;
  const int column = symbol.centre.x / GlyphSize, row = symbol.centre.y / GlyphSize;
  if (InCells(column, row)) cells[row][column] = {SymbolMark(symbol.shape), symbol.colour};
}

// A text's blanks leave what is under them, as they do on the screen.
void PlaceText(std::vector<std::vector<PlotCell>>& cells, const PlacedText& placed) {
  int column = NearestCell(placed.left);
  int row = NearestCell(placed.top);
  for (unsigned char character : placed.text) {
    if (character != ' ' && InCells(column, row)) cells[row][column] = {Cp437ToUnicode(character), placed.colour};
    if (placed.direction == TextDirection::Vertical) ++row;
    else ++column;
  }
}

std::size_t UsedLength(const std::vector<PlotCell>& row) {
  std::size_t length = row.size();
  while (length > 0 && row[length - 1].character == U' ') --length;
  return length;
}

// PC colour numbers in the order of the terminal's eight colours.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// White is the terminal's own foreground, so that it reads on a light
// background as well as on a dark one. A bright colour is the bold form
// of the normal one, which every terminal (the Linux console too) shows.
std::string ForegroundSequence(int colour) {
  if (colour == Canvas::DefaultColour) return "\x1b[22;39m";
  if (colour < 8) return "\x1b[22;" + std::to_string(30 + kAnsiOfPc[colour]) + "m";
  return "\x1b[1;" + std::to_string(30 + kAnsiOfPc[colour - 8]) + "m";
}

}  // namespace

char32_t SymbolMark(int shape) {
  return Cp437ToUnicode(shape >= 1 && shape <= 6 ? kMarkCode[shape] : kMarkCode[0]);
}

std::vector<std::vector<PlotCell>> RenderColouredCells(const Canvas& canvas, bool patterned) {
  std::vector<std::vector<PlotCell>> cells(CellRows, std::vector<PlotCell>(CellColumns));
  for (int row = 0; row < CellRows; ++row) {
    for (int column = 0; column < CellColumns; ++column) {
      cells[row][column] = BrailleCell(canvas, column, row, patterned);
    }
  }
  for (const PlacedSymbol& symbol : canvas.Symbols()) PlaceSymbol(cells, symbol);
  for (const PlacedText& placed : canvas.Texts()) PlaceText(cells, placed);
  return cells;
}

std::vector<std::u32string> RenderCells(const Canvas& canvas) {
  std::vector<std::u32string> rows;
  for (const std::vector<PlotCell>& cells : RenderColouredCells(canvas)) {
    std::u32string row;
    for (const PlotCell& cell : cells) row += cell.character;
    rows.push_back(row);
  }
  return rows;
}

bool WantsLinePatterns(const Canvas& canvas) { return canvas.Symbols().empty(); }

std::string CellRowsText(const Canvas& canvas) {
  std::string text;
  for (const std::vector<PlotCell>& row : RenderColouredCells(canvas, WantsLinePatterns(canvas))) {
    const std::size_t length = UsedLength(row);
    for (std::size_t i = 0; i < length; ++i) AppendUtf8(text, row[i].character);
    text += '\n';
  }
  return text;
}

// The screen has just been cleared: each row needs only its characters,
// and a colour only where it changes.
std::string CellRowsForTerminal(const Canvas& canvas, bool colour) {
  std::string out;
  int row = 1;
  int shownColour = Canvas::DefaultColour;
  for (const std::vector<PlotCell>& cells : RenderColouredCells(canvas, !colour && WantsLinePatterns(canvas))) {
    out += "\x1b[" + std::to_string(row++) + ";1H";
    const std::size_t length = UsedLength(cells);
    for (std::size_t i = 0; i < length; ++i) {
      const PlotCell& cell = cells[i];
      if (colour && cell.character != U' ' && cell.colour != shownColour) {
        out += ForegroundSequence(cell.colour);
        shownColour = cell.colour;
      }
      AppendUtf8(out, cell.character);
    }
  }
  if (shownColour != Canvas::DefaultColour) out += ForegroundSequence(Canvas::DefaultColour);
  return out;
}
