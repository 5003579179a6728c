// Writing the plot's files, through the output calls that tests can make
// fail.
#include "plot/plot_files.h"

#include <fcntl.h>

#include <cerrno>

#include "base/program_end.h"
#include "console/output_system.h"
#include "plot/image_files.h"
#include "plot/vector_picture.h"

namespace {

constexpr int FileScale = 2;

std::string plotFile;
int plotsWritten = 0;

// Where the extension starts: the last dot of the last path component,
// when it is not the component's first character.
std::size_t ExtensionStart(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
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

void SetPlotFile(const std::string& name) {
  plotFile = name;
  plotsWritten = 0;
}

const std::string& PlotFile() { return plotFile; }

std::string NumberedPlotFile(const std::string& name, int number) {
  if (number <= 1) return name;
  const std::size_t at = ExtensionStart(name);
  return name.substr(0, at) + "-" + std::to_string(number) + name.substr(at);
}

namespace {

// A cut-off file would pass for the whole picture: it is removed.
std::string WriteWhole(const std::string& name, const std::string& bytes) {
  const int fd = Output().Open(name, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return Reason(errno);
  std::string problem = WriteAndClose(fd, bytes);
  if (!problem.empty()) Output().Remove(name);
  return problem;
}

}  // namespace

PlotFileResult WritePlotFile(const Canvas& canvas) {
  PlotFileResult result;
  if (plotFile.empty()) return result;
  result.fileName = NumberedPlotFile(plotFile, ++plotsWritten);
  switch (PlotFileFormatOf(plotFile)) {
    case PlotFileFormat::Png:
      result.problem = WriteWhole(result.fileName, PngImage(canvas, FileScale, PictureInk::Colours));
      break;
    case PlotFileFormat::Svg: result.problem = WriteWhole(result.fileName, SvgImage(canvas)); break;
    case PlotFileFormat::None: result.problem = "the name does not end in .png or .svg"; break;
  }
  if (!result.problem.empty()) {
    NoteOutputFailure("the plot file " + result.fileName + " could not be written: " + result.problem);
  }
  return result;
}
