// The plot as an image file: a PBM for the reviewed reference pictures of
// the tests, and a PNG on white paper for the printer and for keeping,
// compressed with zlib.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Canvas;

// Binary PBM (P4): 1 is a set pixel.
std::string PbmImage(const Canvas& canvas);

enum class PictureInk {
  Black,    // every stroke and text in black, for any printer
  Colours,  // each in its colour as it reads on paper
};
// An indexed-colour PNG on white, each pixel `scale` x `scale` image
// pixels; empty when its rows could not be compressed (no memory).
std::string PngImage(const Canvas& canvas, int scale, PictureInk ink);

// The compression of the PNG's rows, zlib's compress2 unless a test
// replaces it (nullptr puts it back): `out` is sized to the bound before
// the call and to the result after it; zlib's result code.
using CompressCall = int (*)(unsigned char* out, unsigned long* outSize, const unsigned char* in,
                             unsigned long inSize, int level);
void UseCompressCall(CompressCall call);

// A truecolour PNG of `width` x `height` pixels at `dotsPerInch`, its
// rows filled one at a time by `fillRow` (a filter byte and three bytes a
// pixel) and deflated as they come, for speed: the figure's 300-dot
// pictures are millions of pixels, mostly paper. Empty when zlib fails
// (short of memory).
using PngRowFill = std::function<void(int y, unsigned char* row)>;
std::string TruecolourPng(int width, int height, double dotsPerInch, const PngRowFill& fillRow);

// The red, green and blue (0xRRGGBB) a PC colour number is drawn in on
// white paper: white and light grey, the screen's ink, become black, and
// the bright colours are darkened so that they read on white.
std::uint32_t PaperColour(int colour);
// The red, green and blue a PC colour number shows in on the black
// graphics screen (the window and the sixel image): the PC's own palette.
std::uint32_t ScreenColour(int colour);
// The screen's pixels as 0xAARRGGBB, rows top first, on black: each in
// its ScreenColour, or all in white when not `colour`.
std::vector<std::uint32_t> ScreenPixels(const Canvas& canvas, bool colour);
