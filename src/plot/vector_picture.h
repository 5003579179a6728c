// The plot as vector graphics: the canvas's drawing operations redrawn as
// SVG elements (lines, connected curves as polylines, rectangles, circles
// and texts, each symbol's strokes as one group) in a 640 x 200 view box
// on white paper, the colours as PaperColour gives them.
#pragma once

#include <string>

class Canvas;

std::string SvgImage(const Canvas& canvas);
