// The plot as an image file: a PBM for the reviewed reference pictures of
// the tests, and a PNG on white paper for the printer and for keeping,
// compressed with zlib.
#pragma once

#include <cstdint>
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
