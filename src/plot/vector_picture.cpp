// SVG of the canvas's operations. A stroke of one pixel is drawn through
// the pixels' centres, so that it covers the pixels the canvas sets.
#include "plot/vector_picture.h"

#include <algorithm>
#include <cstdio>

#include "console/cp437.h"
#include "plot/canvas.h"
#include "plot/font8x8.h"
#include "plot/image_files.h"

namespace {

// Pixel n covers the view box from n to n + 1, so its centre is n + 0.5: pixel 3 gives "3.5".
// Adding the half as text keeps the decimal point whatever the locale.
std::string Centre(int pixel) { return std::to_string(pixel) + ".5"; }

std::string ColourText(int colour) {
  // Just room for "#", six hex digits and the closing null: a colour of more than 24 bits would be
  // cut short.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(PaperColour(colour)));
  return text;
}

// The text is converted before it is escaped. The bytes of a longer UTF-8 sequence are all 0x80 or
// above, so none is mistaken for a markup character. Quotes stay as they are, so the result fits
// between tags but not inside an attribute.
std::string Escaped(const std::string& cp437) {
  std::string out;
  for (char c : Cp437ToUtf8(cp437)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string PointList(const CanvasPoints& points) {
  std::string list;
  for (const CanvasPoint& point : points) {
    if (!list.empty()) list += ' ';
    list += Centre(point.x) + "," + Centre(point.y);
  }
  return list;
}

// The text's box is its glyph cells: the baseline one pixel above the
// box's bottom edge, the characters stretched to 8 pixels each. Vertical
// text reads upwards with its tops to the left, as on the screen.
std::string TextElement(const PlacedText& text) {
  // Counted on the CP437 text, one byte to a character; the UTF-8 form can have more bytes than
  // characters and would stretch the text too far.
  const int length = GlyphSize * static_cast<int>(text.text.size());
  const std::string stroke = " fill=\"" + ColourText(text.colour) + "\" textLength=\"" + std::to_string(length) +
                             "\" lengthAdjust=\"spacingAndGlyphs\"";
  if (text.direction == TextDirection::Vertical) {
    // The origin is the lower end of the text and the rotation runs it upwards. Five characters at
    // left 10, top 20 start at (17, 60) and end at height 20.
    return "<text transform=\"translate(" + std::to_string(text.left + GlyphSize - 1) + " " +
           std::to_string(text.top + length) + ") rotate(-90)\"" + stroke + ">" + Escaped(text.text) + "</text>";
  }
  return "<text x=\"" + std::to_string(text.left) + "\" y=\"" + std::to_string(text.top + GlyphSize - 1) + "\"" +
         stroke + ">" + Escaped(text.text) + "</text>";
}

// The kind decides what is read: two points for a line or rectangle, one point and the radius for
// a circle, and for a text only its index into the texts of the same canvas.
std::string Element(const Canvas& canvas, const DrawnOperation& operation) {
  const std::string stroke = " stroke=\"" + ColourText(operation.colour) + "\"/>";
  const CanvasPoints& p = operation.points;
  switch (operation.kind) {
    case DrawnOperation::Kind::Line:
      return "<line x1=\"" + Centre(p[0].x) + "\" y1=\"" + Centre(p[0].y) + "\" x2=\"" + Centre(p[1].x) +
             "\" y2=\"" + Centre(p[1].y) + "\"" + stroke;
    case DrawnOperation::Kind::Polyline: return "<polyline points=\"" + PointList(p) + "\"" + stroke;
    case DrawnOperation::Kind::Rectangle: {
      // The corners may come in any order, but SVG allows no negative width. Columns 2 and 5 give
      // x 2.5 and width 3, whose one-pixel stroke covers columns 2 to 5.
      const int left = std::min(p[0].x, p[1].x), top = std::min(p[0].y, p[1].y);
      return "<rect x=\"" + Centre(left) + "\" y=\"" + Centre(top) + "\" width=\"" +
             std::to_string(std::max(p[0].x, p[1].x) - left) + "\" height=\"" +
             std::to_string(std::max(p[0].y, p[1].y) - top) + "\"" + stroke;
    }
    case DrawnOperation::Kind::Circle:
      return "<circle cx=\"" + Centre(p[0].x) + "\" cy=\"" + Centre(p[0].y) + "\" r=\"" +
             std::to_string(operation.radius) + "\"" + stroke;
    case DrawnOperation::Kind::Text: return TextElement(canvas.Texts()[operation.text]);
  }
  return {};
}

}  // namespace

std::string SvgImage(const Canvas& canvas) {
  const std::string width = std::to_string(Canvas::Width), height = std::to_string(Canvas::Height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Blanks in texts are kept, as on the screen: the labels are aligned with them.
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\" viewBox=\"0 0 " + width + " " + height +
         "\" width=\"" + std::to_string(2 * Canvas::Width) + "\" height=\"" + std::to_string(2 * Canvas::Height) +
         "\">\n";
  out += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#FFFFFF\"/>\n";
  // Shapes inherit the missing fill and stay outlines, while texts set their own. The square caps
  // lengthen a line by half a pixel at both ends, so its end pixels are covered in full.
  out += "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" font-family=\"monospace\" font-size=\"9\">\n";
  int openSymbol = -1;
  for (const DrawnOperation& operation : canvas.Operations()) {
    // A negative symbol means a stroke outside any symbol. Symbols -1, 4, 4, 5 open a group at 4,
    // then close it and open another at 5; strokes of one symbol must therefore follow each other
    // to share a group.
    if (operation.symbol != openSymbol) {
      if (openSymbol >= 0) out += "</g>\n";
      if (operation.symbol >= 0) out += "<g class=\"symbol\">\n";
      openSymbol = operation.symbol;
    }
    out += Element(canvas, operation) + "\n";
  }
  // A symbol drawn last has no later operation to close its group.
  if (openSymbol >= 0) out += "</g>\n";
  out += "</g>\n</svg>\n";
  return out;
}
