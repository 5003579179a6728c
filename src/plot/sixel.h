// The plot as a sixel image for terminals that show them.
#pragma once

#include <string>

class Canvas;

// The whole screen as a sixel image of `width` x `height` pixels (the
// canvas scaled; a target pixel is set when any source pixel under it is,
// so that thin lines survive a reduction) on black: each stroke and text
// in its colour, as the cells show them, or all in white when `colour` is
// false (a monochrome terminal, NO_COLOR).
std::string SixelImage(const Canvas& canvas, int width, int height, bool colour = false);
