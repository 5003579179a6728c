// One element an item: a path with its stroke or fill, or a text; the
// items of a role carry its class (curve, band, censored, ...).
#include "plot/figure_svg.h"

#include <cmath>
#include <cstdio>

namespace {

// Turns a finished drawing into one SVG string. FigureSvg writes the header, an optional title, a
// white background and a group holding the shared font and line settings, then takes the items in
// list order, so later ones paint over earlier ones. Each item becomes one path or text element,
// built from the helpers for numbers, colours, escaping and class names. Nothing is kept between
// calls.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  // Two decimals are always printed, so the trimming of zeros stops at the point at the latest:
  // 12.50 becomes 12.5, and 100.00 becomes 100 rather than 1.
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  // A tiny negative such as -0.001 prints as -0.00 and is trimmed to -0.
  return out == "-0" ? "0" : out;
}

std::string Colour(const FigureColour& colour) {
  // Room for the hash, six digits and the closing null, which holds while each channel lies in 0
  // to 1; 0.5 becomes 128, written 80.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(std::lround(colour.red * 255)),
                static_cast<unsigned>(std::lround(colour.green * 255)),
                static_cast<unsigned>(std::lround(colour.blue * 255)));
  return text;
}

// Works byte by byte, so an ampersand it has just written is never escaped again and multi-byte
// UTF-8 characters pass through whole.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

const char* RoleClass(FigureRole role) {
  switch (role) {
    case FigureRole::Axis: return "axis";
    case FigureRole::Band: return "band";
    case FigureRole::Curve: return "curve";
    case FigureRole::CensorMark: return "censored";
    case FigureRole::LegendLine: return "legend";
    case FigureRole::Backing: return "backing";
  }
  return "";
}

std::string PathElement(const FigurePath& path) {
  std::string d;
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    // With `strokes` set the points are taken in pairs, each a line of its own: four points give M
    // L M L. Otherwise they give M L L L, one connected line.
    const bool starts = i == 0 || (path.strokes && i % 2 == 0);
    d += (d.empty() ? "" : " ") + std::string(starts ? "M" : "L") + Number(path.points[i].x) + " " +
         Number(path.points[i].y);
  }
  std::string out = "<path class=\"" + std::string(RoleClass(path.role)) + "\"";
  if (path.group > 0) out += " data-group=\"" + std::to_string(path.group) + "\"";
  out += " d=\"" + d + (path.filled ? " Z\"" : "\"");
  // A filled path is closed and returns here, so its width and dashes are not written.
  if (path.filled) {
    out += " fill=\"" + Colour(path.colour) + "\"";
    if (path.colour.alpha < 1) out += " fill-opacity=\"" + Number(path.colour.alpha) + "\"";
    return out + "/>";
  }
  out += " fill=\"none\" stroke=\"" + Colour(path.colour) + "\" stroke-width=\"" + Number(path.width) + "\"";
  if (!path.dashes.empty()) {
    std::string dashes;
    for (double dash : path.dashes) dashes += (dashes.empty() ? "" : " ") + Number(dash);
    out += " stroke-dasharray=\"" + dashes + "\"";
  }
  return out + "/>";
}

std::string TextElement(const FigureText& text) {
  // Indexed by the number of the FigureAnchor value, so the order here must follow that enum.
  static const char* const kAnchor[] = {"start", "middle", "end"};
  std::string out = "<text x=\"" + Number(text.x) + "\" y=\"" + Number(text.y) + "\" font-size=\"" +
                    Number(text.size) + "\"";
  if (text.anchor != FigureAnchor::Left) out += " text-anchor=\"" + std::string(kAnchor[static_cast<int>(text.anchor)]) + "\"";
  if (text.bold) out += " font-weight=\"bold\"";
  // Turns the text a quarter anticlockwise about its own anchor point, so x and y keep their
  // meaning.
  if (text.vertical) out += " transform=\"rotate(-90 " + Number(text.x) + " " + Number(text.y) + ")\"";
  if (Colour(text.colour) != "#000000") out += " fill=\"" + Colour(text.colour) + "\"";
  return out + ">" + Escaped(text.text) + "</text>";
}

}  // namespace

std::string FigureSvg(const FigureDrawing& drawing, const std::string& title) {
  const std::string width = Number(drawing.width), height = Number(drawing.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The size is in inches at 72 units each, while the viewBox keeps the drawing's units: a width
  // of 468 shows as 6.5in and the items' coordinates need no scaling.
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(drawing.width / 72) + "in\" height=\"" +
         Number(drawing.height / 72) + "in\" viewBox=\"0 0 " + width + " " + height + "\">\n";
  if (!title.empty()) out += "<title>" + Escaped(title) + "</title>\n";
  out += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#FFFFFF\"/>\n";
  out += "<g font-family=\"DejaVu Sans, Verdana, sans-serif\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\">\n";
  for (const FigureItem& item : drawing.items) {
    if (const FigurePath* path = std::get_if<FigurePath>(&item)) out += PathElement(*path) + "\n";
    else out += TextElement(std::get<FigureText>(item)) + "\n";
  }
  out += "</g>\n</svg>\n";
  return out;
}
