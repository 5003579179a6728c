// The plot kept in a file as well as shown (the --plot option): each plot
// of the run is written to a file of its own, the first to the name given
// and the later ones to that name with -2, -3, ... before its extension.
// The extension chooses the format: .png for the picture at twice the
// layout's size, .svg for the same drawing as vector graphics.
#pragma once

#include <string>

class Canvas;

enum class PlotFileFormat { None, Png, Svg };

// The format a file name's extension (in any case) asks for; None for
// any other name.
PlotFileFormat PlotFileFormatOf(const std::string& name);
// The run's plot file and the plots written to it so far.
struct PlotFileSeries {
  std::string name;  // the file every plot is written to, "" for none
  int written = 0;
};
// The file the next plot of the run will be written to; "" for none.
std::string NextPlotFile(const PlotFileSeries& files);
// The name of the `number`th plot's file (from 1) for the given name.
std::string NumberedPlotFile(const std::string& name, int number);

struct PlotFileResult {
  std::string fileName;  // empty when there is no plot file
  std::string problem;   // why it could not be written; empty when it was
};
// Writes the finished canvas to the next plot's file. A file that could not
// be written is noted as an output failure: shown at the closing question
// and on standard error at the end, without a key, so a key script runs
// the same whether or not the file could be written.
PlotFileResult WritePlotFile(PlotFileSeries& files, const Canvas& canvas);
