// The figure drawn through cairo: its text measured in DejaVu Sans (found
// through fontconfig), and the finished drawing as PDF or PNG bytes.
#pragma once

#include <memory>
#include <string>

#include "plot/figure_layout.h"

struct CairoLibrary;

constexpr double FigurePngDotsPerInch = 300;

// The font's measures, with unhinted metrics so that they hold at every
// scale the figure is drawn at.
std::unique_ptr<FigureTextMeasure> CairoTextMeasure(const CairoLibrary& cairo);

enum class FigureRaster { Pdf, Png };

// The drawing as a PDF (vector, its fonts embedded) or a PNG at 300 dots
// per inch on white; false with cairo's reason in `problem`.
bool RenderFigure(const CairoLibrary& cairo, const FigureDrawing& drawing, FigureRaster kind,
                  const std::string& title, std::string& bytes, std::string& problem);
