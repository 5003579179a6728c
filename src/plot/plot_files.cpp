// Writing the plot's files, through the output calls that tests can make
// fail.
#include "plot/plot_files.h"

#include "base/program_end.h"
#include "console/output_file.h"
#include "plot/image_files.h"
#include "plot/vector_picture.h"

namespace {

// Names the files of a run's plots and writes them. WritePlotFile advances the series' count,
// builds the numbered name, encodes the canvas in the format of the given name and passes the
// bytes to WriteWholeFile; a problem is both returned and noted as an output failure. The format
// test and the numbering share ExtensionStart, so they agree on where the extension begins.
constexpr int FileScale = 2;

// Where the extension starts: the last dot of the last path component,
// when it is not the component's first character.
std::size_t ExtensionStart(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  // "plots.d/km" and "out/.png" have no extension; returning the length makes substr give an empty
  // one.
  if (dot == std::string::npos || dot <= componentStart) return name.size();
  return dot;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return text;
}

}  // namespace

PlotFileFormat PlotFileFormatOf(const std::string& name) {
  const std::string extension = Lowered(name.substr(ExtensionStart(name)));
  if (extension == ".png") return PlotFileFormat::Png;
  if (extension == ".svg") return PlotFileFormat::Svg;
  return PlotFileFormat::None;
}

std::string NextPlotFile(const PlotFileSeries& files) {
  // Looks ahead without counting, and so matches the name WritePlotFile builds next.
  return files.name.empty() ? std::string() : NumberedPlotFile(files.name, files.written + 1);
}

std::string NumberedPlotFile(const std::string& name, int number) {
  if (number <= 1) return name;
  const std::size_t at = ExtensionStart(name);
  // "km.svg" with 2 becomes "km-2.svg"; without an extension the number goes at the end.
  return name.substr(0, at) + "-" + std::to_string(number) + name.substr(at);
}

PlotFileResult WritePlotFile(PlotFileSeries& files, const Canvas& canvas) {
  PlotFileResult result;
  if (files.name.empty()) return result;
  // Counted before the write, so a failed plot still uses up its number.
  result.fileName = NumberedPlotFile(files.name, ++files.written);
  switch (PlotFileFormatOf(files.name)) {
    case PlotFileFormat::Png:
      if (const std::string png = PngImage(canvas, FileScale, PictureInk::Colours); png.empty()) {
        result.problem = "the picture could not be compressed (out of memory)";
      } else {
        result.problem = WriteWholeFile(result.fileName, png);
      }
      break;
    case PlotFileFormat::Svg: result.problem = WriteWholeFile(result.fileName, SvgImage(canvas)); break;
    case PlotFileFormat::None: result.problem = "the name does not end in .png or .svg"; break;
  }
  if (!result.problem.empty()) {
    NoteOutputFailure("the plot file " + result.fileName + " could not be written: " + result.problem);
  }
  return result;
}
