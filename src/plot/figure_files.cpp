// From the result to the figure's file: the layout measured by cairo, the
// format's rendering, the file written whole.
#include "plot/figure_files.h"

#include <charconv>

#include "base/program_end.h"
#include "base/real_types.h"
#include "console/cp437.h"
#include "console/output_file.h"
#include "estimation/analysis_result.h"
#include "plot/cairo_library.h"
#include "plot/figure_rendering.h"
#include "plot/figure_svg.h"
#include "plot/plot_files.h"

namespace {

// WriteFigure takes a pass from its result to a file: it gathers the content, numbers the name
// with the counter below, has FigureBytes lay out and render the figure in memory, and writes only
// if that succeeded. A reason for failure from either stage travels in one string and is noted
// once at the end. The counter lasts from pass to pass until ResetFigureFiles, so that call must
// come before a new run's first figure.
int figuresWritten = 0;

// Changes ASCII letters only, whatever the locale; other bytes pass through.
std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return text;
}

bool EndsWith(const std::string& text, std::string_view end) {
  // Something must stand before the extension: ".pdf" and "out/.pdf" do not count. The length test
  // comes first, as it keeps the last index in range.
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0 &&
         text[text.size() - end.size() - 1] != '/';
}

bool ReadInches(std::string_view text, double& value) {
  // std::from_chars would also take "nan", which passes every range comparison in ParseFigureSize,
  // as well as "inf" and a minus sign.
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "5in" is refused.
  return error == std::errc() && end == text.data() + text.size();
}

// The bytes of the figure in the file's format; false with the reason.
bool FigureBytes(const AnalysisResult& result, const FigureContent& content, const FigureSettings& settings,
                 FigureFormat format, std::string& bytes, std::string& problem) {
  // Needed for SVG too, because the layout measures its texts with cairo.
  const CairoLibrary* cairo = LoadCairo(problem);
  if (!cairo) return false;
  const FigureDrawing drawing = BuildFigure(result, content, settings, *CairoTextMeasure(*cairo));
  const std::string title = Cp437ToUtf8(content.title);
  switch (format) {
    case FigureFormat::Svg: bytes = FigureSvg(drawing, title); return true;
    case FigureFormat::Pdf: return RenderFigure(*cairo, drawing, FigureRaster::Pdf, title, bytes, problem);
    case FigureFormat::Png: return RenderFigure(*cairo, drawing, FigureRaster::Png, title, bytes, problem);
    case FigureFormat::None: break;
  }
  problem = "the name does not end in .pdf, .svg or .png";
  return false;
}

}  // namespace

FigureFormat FigureFormatOf(const std::string& name) {
  const std::string lowered = Lowered(name);
  if (EndsWith(lowered, ".pdf")) return FigureFormat::Pdf;
  if (EndsWith(lowered, ".svg")) return FigureFormat::Svg;
  if (EndsWith(lowered, ".png")) return FigureFormat::Png;
  return FigureFormat::None;
}

bool ParseFigureSize(std::string_view text, FigureSettings& settings, std::string& message) {
  // Only the first x divides the text; "7x5x2" fails because "5x2" is not a number.
  const std::size_t by = text.find_first_of("xX");
  double width = 0, height = 0;
  if (by == std::string_view::npos || !ReadInches(text.substr(0, by), width) ||
      !ReadInches(text.substr(by + 1), height)) {
    message = "the figure size '" + std::string(text) + "' is not WIDTHxHEIGHT in inches, such as 7x5";
    return false;
  }
  if (width < FigureSmallestInches || height < FigureSmallestInches || width > FigureLargestInches ||
      height > FigureLargestInches) {
    message = "the figure size '" + std::string(text) + "' is outside 3 to 30 inches a side";
    return false;
  }
  // Reached only when both sides are valid, so a refused text leaves the settings as they were.
  settings.widthInches = width;
  settings.heightInches = height;
  return true;
}

void ResetFigureFiles() { figuresWritten = 0; }

FigureContent FigureContentOf(const AnalysisResult& result) {
  FigureContent content;
  content.title = result.settings.title;
  content.timePeriod = result.settings.timePeriod;
  // Without a typed axis end the maximum keeps its default; the layout uses the largest time when
  // the value is not above 0.
  if (result.settings.manualTimeAxis) {
    content.axisMaximum = static_cast<double>(ToLongDouble(result.settings.axisMaxTime));
  }
  return content;
}

std::string WriteFigure(const AnalysisResult& result, const FigureSettings& settings) {
  if (settings.file.empty() || result.groups.empty()) return "";
  const FigureContent content = FigureContentOf(result);
  // The number is used up before drawing, so a figure that fails still counts and later ones keep
  // their places.
  const std::string name = NumberedPlotFile(settings.file, ++figuresWritten);
  std::string bytes, problem;
  if (FigureBytes(result, content, settings, FigureFormatOf(settings.file), bytes, problem)) {
    // An empty string back from the write means success.
    problem = WriteWholeFile(name, bytes);
  }
  if (!problem.empty()) NoteOutputFailure("the figure file " + name + " could not be written: " + problem);
  return name;
}
