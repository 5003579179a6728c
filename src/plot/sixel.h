// The plot as a sixel image for terminals that show them.
#pragma once

#include <string>

class Canvas;

// The whole screen as a sixel image of `width` x `height` pixels (the
// canvas scaled; a target pixel is set when any source pixel under it is,
// so that thin lines survive a reduction): white strokes on black.
std::string SixelImage(const Canvas& canvas, int width, int height);
