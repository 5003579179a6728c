// The plot as an image file: a PBM for the reviewed reference pictures of
// the tests and a PNG for printing and for looking at. Both are made here
// without an image library: the PNG is stored without compression.
#pragma once

#include <string>

class Canvas;

// Binary PBM (P4): 1 is a set pixel.
std::string PbmImage(const Canvas& canvas);
// Greyscale PNG, each pixel `scale` x `scale` image pixels. `inkOnPaper`
// draws black on white, for paper; otherwise white on black, as shown.
std::string PngImage(const Canvas& canvas, int scale, bool inkOnPaper);
