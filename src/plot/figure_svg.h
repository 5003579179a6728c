// The figure as SVG text, drawn from the same list as the PDF and the PNG.
// Its texts stay text (DejaVu Sans, the same sizes and anchors), so that
// they can be searched, read by a screen reader and edited; cairo would
// write them as glyph outlines.
#pragma once

#include <string>

#include "plot/figure_layout.h"

std::string FigureSvg(const FigureDrawing& drawing, const std::string& title);
