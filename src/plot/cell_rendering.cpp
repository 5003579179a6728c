// Pixels to braille dots, texts to characters at their cells.
#include "plot/cell_rendering.h"

#include "console/cp437.h"
#include "plot/canvas.h"
#include "plot/font8x8.h"

namespace {

constexpr char32_t BrailleBlank = 0x2800;
constexpr int DotWidth = GlyphSize / 2;   // pixels across one dot
constexpr int DotHeight = GlyphSize / 4;  // pixels down one dot

// The braille dot bits, by dot row (0 to 3) and dot column (0 or 1).
constexpr int kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

bool DotSet(const Canvas& canvas, int left, int top) {
  for (int y = top; y < top + DotHeight; ++y) {
    for (int x = left; x < left + DotWidth; ++x) {
      if (canvas.PixelKind(x, y) & Canvas::Stroke) return true;
    }
  }
  return false;
}

char32_t BrailleCell(const Canvas& canvas, int column, int row) {
  int bits = 0;
  for (int dotRow = 0; dotRow < 4; ++dotRow) {
    for (int dotColumn = 0; dotColumn < 2; ++dotColumn) {
      if (DotSet(canvas, column * GlyphSize + dotColumn * DotWidth,
                 row * GlyphSize + dotRow * DotHeight)) {
        bits |= kDotBit[dotRow][dotColumn];
      }
    }
  }
  return bits == 0 ? U' ' : BrailleBlank + bits;
}

// The cell a pixel position falls nearest to.
int NearestCell(int pixel) {
  int shifted = pixel + GlyphSize / 2;
  return shifted >= 0 ? shifted / GlyphSize : -((GlyphSize - 1 - shifted) / GlyphSize);
}

// A text's blanks leave what is under them, as they do on the screen.
void PlaceText(std::vector<std::u32string>& cells, const PlacedText& placed) {
  int column = NearestCell(placed.left);
  int row = NearestCell(placed.top);
  for (unsigned char character : placed.text) {
    if (character != ' ' && row >= 0 && row < CellRows && column >= 0 && column < CellColumns) {
      cells[row][column] = Cp437ToUnicode(character);
    }
    if (placed.direction == TextDirection::Vertical) ++row;
    else ++column;
  }
}

}  // namespace

std::vector<std::u32string> RenderCells(const Canvas& canvas) {
  std::vector<std::u32string> cells(CellRows, std::u32string(CellColumns, U' '));
  for (int row = 0; row < CellRows; ++row) {
    for (int column = 0; column < CellColumns; ++column) {
      cells[row][column] = BrailleCell(canvas, column, row);
    }
  }
  for (const PlacedText& placed : canvas.Texts()) PlaceText(cells, placed);
  return cells;
}

namespace {

void AppendTrimmed(std::string& out, const std::u32string& row) {
  std::size_t length = row.find_last_not_of(U' ');
  length = length == std::u32string::npos ? 0 : length + 1;
  for (std::size_t i = 0; i < length; ++i) AppendUtf8(out, row[i]);
}

}  // namespace

std::string CellRowsText(const Canvas& canvas) {
  std::string text;
  for (const std::u32string& row : RenderCells(canvas)) {
    AppendTrimmed(text, row);
    text += '\n';
  }
  return text;
}

// The screen has just been cleared: each row needs only its characters.
std::string CellRowsForTerminal(const Canvas& canvas) {
  std::string out;
  int row = 1;
  for (const std::u32string& cells : RenderCells(canvas)) {
    out += "\x1b[" + std::to_string(row++) + ";1H";
    AppendTrimmed(out, cells);
  }
  return out;
}
