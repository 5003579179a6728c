// The figure kept in files (the --figure option): each pass's figure in a
// file of its own, the first in the name given and the later ones in that
// name with -2, -3, ... before its extension, which chooses the format
// (.pdf, .svg or .png).
#pragma once

#include <string>
#include <string_view>

#include "base/command_options.h"
#include "plot/figure_layout.h"

struct AnalysisResult;

enum class FigureFormat { None, Pdf, Svg, Png };

// The format a file name's extension (in any case) asks for.
FigureFormat FigureFormatOf(const std::string& name);

// "WxH" in inches ("7x5", "3.5x2.5") into the settings' size; false with
// the reason in `message` for a text that is not such a size or is
// outside FigureSmallestInches to FigureLargestInches.
constexpr double FigureSmallestInches = 3;
constexpr double FigureLargestInches = 30;
bool ParseFigureSize(std::string_view text, FigureSettings& settings, std::string& message);

// A new run: the next figure is the first again.
void ResetFigureFiles();

// What the figure shows beside the curves, from the pass's own settings:
// its title, time unit and typed axis end.
FigureContent FigureContentOf(const AnalysisResult& result);

// Draws the pass's figure into its file, from the result alone. cairo is
// loaded at the first figure. A figure that cannot be drawn or written is
// noted as an output failure, told at the closing question and at the
// end; the name of the file (empty when the settings name none) is
// returned.
std::string WriteFigure(const AnalysisResult& result, const FigureSettings& settings);
