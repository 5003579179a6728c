// cairo paints the figure's list: paths with their patterns, texts in the
// toy font interface, which fontconfig resolves to DejaVu Sans.
#include "plot/figure_rendering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <numbers>

#include "plot/cairo_library.h"
#include "plot/image_files.h"

namespace {

constexpr const char* FontFamily = "DejaVu Sans";
constexpr double PointsPerInch = 72;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Hinted metrics would round each advance to device pixels, so a text
// measured once would have other widths in the PDF and the PNG.
void UseFont(const CairoLibrary& c, cairo_t* cr, double size, bool bold) {
  c.cairo_select_font_face(cr, FontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  c.cairo_set_font_size(cr, size);
}

void UnhintedMetrics(const CairoLibrary& c, cairo_t* cr) {
  cairo_font_options_t* options = c.cairo_font_options_create();
  c.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  c.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  c.cairo_set_font_options(cr, options);
  c.cairo_font_options_destroy(options);
}

class Measure : public FigureTextMeasure {
 public:
  explicit Measure(const CairoLibrary& c) : c_(c) {
    surface_ = c_.cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cr_ = c_.cairo_create(surface_);
    UnhintedMetrics(c_, cr_);
  }
  ~Measure() override {
    c_.cairo_destroy(cr_);
    c_.cairo_surface_destroy(surface_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  double Width(std::string_view utf8, double size, bool bold) override {
    UseFont(c_, cr_, size, bold);
    cairo_text_extents_t extents;
    const std::string text(utf8);
    c_.cairo_text_extents(cr_, text.c_str(), &extents);
    return extents.x_advance;
  }
  double Ascent(double size) override { return Font(size).ascent; }
  double Descent(double size) override { return Font(size).descent; }

 private:
  cairo_font_extents_t Font(double size) {
    UseFont(c_, cr_, size, false);
    cairo_font_extents_t extents;
    c_.cairo_font_extents(cr_, &extents);
    return extents;
  }

  const CairoLibrary& c_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void PaintPath(const CairoLibrary& c, cairo_t* cr, const FigurePath& path) {
  if (path.points.empty()) return;
  c.cairo_new_path(cr);
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    const bool starts = i == 0 || (path.strokes && i % 2 == 0);
    if (starts) c.cairo_move_to(cr, path.points[i].x, path.points[i].y);
    else c.cairo_line_to(cr, path.points[i].x, path.points[i].y);
  }
  c.cairo_set_source_rgba(cr, path.colour.red, path.colour.green, path.colour.blue, path.colour.alpha);
  if (path.filled) {
    c.cairo_close_path(cr);
    c.cairo_fill(cr);
    return;
  }
  c.cairo_set_line_width(cr, path.width);
  c.cairo_set_dash(cr, path.dashes.data(), static_cast<int>(path.dashes.size()), 0);
  c.cairo_stroke(cr);
}

void PaintText(const CairoLibrary& c, cairo_t* cr, const FigureText& text) {
  UseFont(c, cr, text.size, text.bold);
  cairo_text_extents_t extents;
  c.cairo_text_extents(cr, text.text.c_str(), &extents);
  const double start = text.anchor == FigureAnchor::Left     ? 0
                       : text.anchor == FigureAnchor::Centre ? extents.x_advance / 2
                                                             : extents.x_advance;
  c.cairo_set_source_rgba(cr, text.colour.red, text.colour.green, text.colour.blue, text.colour.alpha);
  c.cairo_save(cr);
  c.cairo_translate(cr, text.x, text.y);
  if (text.vertical) c.cairo_rotate(cr, -std::numbers::pi / 2);
  c.cairo_move_to(cr, -start, 0);
  c.cairo_show_text(cr, text.text.c_str());
  c.cairo_restore(cr);
}

bool SameStroke(const FigurePath& a, const FigurePath& b) {
  return a.strokes && b.strokes && a.width == b.width && a.dashes == b.dashes && a.colour.red == b.colour.red &&
         a.colour.green == b.colour.green && a.colour.blue == b.colour.blue && a.colour.alpha == b.colour.alpha;
}

// The items that `wanted` takes, in order. A run of separate strokes of
// one kind (a group's censoring marks) is stroked as one path: thousands
// of marks would otherwise each be a stroke of their own in the PDF.
template <typename Wanted>
void PaintItems(const CairoLibrary& c, cairo_t* cr, const FigureDrawing& drawing, Wanted wanted) {
  UnhintedMetrics(c, cr);
  c.cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  c.cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  const FigurePath* run = nullptr;
  FigurePath joined;
  const auto finishRun = [&] {
    if (run) PaintPath(c, cr, joined);
    run = nullptr;
  };
  for (std::size_t i = 0; i < drawing.items.size(); ++i) {
    if (!wanted(i)) continue;
    const FigurePath* path = std::get_if<FigurePath>(&drawing.items[i]);
    if (path && run && SameStroke(*run, *path)) {
      joined.points.insert(joined.points.end(), path->points.begin(), path->points.end());
      continue;
    }
    finishRun();
    if (path && path->strokes) {
      run = path;
      joined = *path;
    } else if (path) {
      PaintPath(c, cr, *path);
    } else {
      PaintText(c, cr, std::get<FigureText>(drawing.items[i]));
    }
  }
  finishRun();
}

// The surface's first failure, or the context's, as text; empty for none.
std::string Failure(const CairoLibrary& c, cairo_t* cr, cairo_surface_t* surface) {
  cairo_status_t status = cr ? c.cairo_status(cr) : CAIRO_STATUS_SUCCESS;
  if (status == CAIRO_STATUS_SUCCESS) status = c.cairo_surface_status(surface);
  return status == CAIRO_STATUS_SUCCESS ? "" : std::string("cairo: ") + c.cairo_status_to_string(status);
}

// An item's extent on the page in points, with room for its line's width
// and corners and for glyphs beyond the font's ascent and descent.
FigureBox Extent(const FigureItem& item) {
  if (const FigureText* text = std::get_if<FigureText>(&item)) {
    const double room = text->size / 2;
    return {text->left - room, text->top - room, text->right + room, text->bottom + room};
  }
  const FigurePath& path = std::get<FigurePath>(item);
  FigureBox box{1e9, 1e9, -1e9, -1e9};
  for (const FigurePoint& point : path.points) {
    box = {std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x),
           std::max(box.bottom, point.y)};
  }
  const double room = 2 * path.width + 1;
  return {box.left - room, box.top - room, box.right + room, box.bottom + room};
}

// The PNG painted a band of rows at a time into one small surface, each
// band with the items that reach into it, and its rows deflated as they
// come: the whole picture is never held, and what is held stays in the
// cache. Each row is written as its difference from the row above ("Up"),
// which turns the many repeated rows into zeros.
bool RenderPng(const CairoLibrary& c, const FigureDrawing& drawing, std::string& bytes, std::string& problem) {
  constexpr int BandRows = 256;
  const double scale = FigurePngDotsPerInch / PointsPerInch;
  const int width = static_cast<int>(std::lround(drawing.width * scale));
  const int height = static_cast<int>(std::lround(drawing.height * scale));
  std::vector<FigureBox> extents;
  for (const FigureItem& item : drawing.items) extents.push_back(Extent(item));
  cairo_surface_t* surface = c.cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, BandRows);
  const unsigned char* data = c.cairo_image_surface_get_data(surface);
  const int stride = c.cairo_image_surface_get_stride(surface);
  std::vector<std::uint32_t> above(static_cast<std::size_t>(width), 0);
  const auto paintBand = [&](int top) {
    cairo_t* cr = c.cairo_create(surface);
    c.cairo_set_source_rgba(cr, 1, 1, 1, 1);
    c.cairo_paint(cr);
    c.cairo_translate(cr, 0, -top);
    c.cairo_scale(cr, scale, scale);
    const double bandTop = top / scale, bandBottom = (top + BandRows) / scale;
    PaintItems(c, cr, drawing,
               [&](std::size_t i) { return extents[i].bottom >= bandTop && extents[i].top <= bandBottom; });
    if (problem.empty()) problem = Failure(c, cr, surface);
    c.cairo_destroy(cr);
    c.cairo_surface_flush(surface);
  };
  if (data) {
    bytes = TruecolourPng(width, height, FigurePngDotsPerInch, [&](int y, unsigned char* row) {
      if (y % BandRows == 0) paintBand(y);
      const auto* here = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y % BandRows) * stride);
      row[0] = 2;  // Up
      unsigned char* out = row + 1;
      for (int x = 0; x < width; ++x, out += 3) {
        out[0] = static_cast<unsigned char>((here[x] >> 16) - (above[x] >> 16));
        out[1] = static_cast<unsigned char>((here[x] >> 8) - (above[x] >> 8));
        out[2] = static_cast<unsigned char>(here[x] - above[x]);
      }
      std::copy(here, here + width, above.begin());
    });
    if (bytes.empty() && problem.empty()) problem = "out of memory for the PNG";
  }
  if (problem.empty()) problem = Failure(c, nullptr, surface);
  c.cairo_surface_destroy(surface);
  return problem.empty();
}

}  // namespace

std::unique_ptr<FigureTextMeasure> CairoTextMeasure(const CairoLibrary& cairo) {
  return std::make_unique<Measure>(cairo);
}

bool RenderFigure(const CairoLibrary& c, const FigureDrawing& drawing, FigureRaster kind,
                  const std::string& title, std::string& bytes, std::string& problem) {
  bytes.clear();
  problem.clear();
  if (kind == FigureRaster::Png) return RenderPng(c, drawing, bytes, problem);
  cairo_surface_t* surface =
      c.cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, drawing.width, drawing.height);
  c.cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_t* cr = c.cairo_create(surface);
  PaintItems(c, cr, drawing, [](std::size_t) { return true; });
  problem = Failure(c, cr, surface);
  c.cairo_destroy(cr);
  c.cairo_surface_finish(surface);  // the PDF's last bytes come here
  if (problem.empty()) problem = Failure(c, nullptr, surface);
  c.cairo_surface_destroy(surface);
  return problem.empty();
}
