// Sixel encoding: bands of six pixel rows, each colour register's sixels
// run-length coded, the registers of a band overlaid with "$". Register 0
// is the black background; in colour, PC colour c is register c + 1, in
// monochrome register 1 is white.
#include "plot/sixel.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "plot/canvas.h"
#include "plot/image_files.h"

namespace {

constexpr int Background = 0;
constexpr int Ink = 1;  // the one register of a monochrome image

// The register of the target pixel over source pixels left..right x
// top..bottom: the background when none is set; where several are, a
// group's colour before the axes' white, so that a curve keeps its colour
// where it meets the frame.
int TargetRegister(const Canvas& canvas, int left, int right, int top, int bottom, bool colour) {
  int found = Background;
  for (int sy = top; sy <= bottom; ++sy) {
    for (int sx = left; sx <= right; ++sx) {
      if (!canvas.Pixel(sx, sy)) continue;
      if (!colour) return Ink;
      const int pixel = canvas.PixelColour(sx, sy) & 0x0F;
      if (pixel != Canvas::DefaultColour) return pixel + 1;
      found = pixel + 1;
    }
  }
  return found;
}

// The scaled picture: the register of every target pixel.
std::vector<std::uint8_t> Resample(const Canvas& canvas, int width, int height, bool colour) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height, Background);
  for (int y = 0; y < height; ++y) {
    int top = y * Canvas::Height / height;
    int bottom = std::max(top, (y + 1) * Canvas::Height / height - 1);
    for (int x = 0; x < width; ++x) {
      int left = x * Canvas::Width / width;
      int right = std::max(left, (x + 1) * Canvas::Width / width - 1);
      image[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(TargetRegister(canvas, left, right, top, bottom, colour));
    }
  }
  return image;
}

void AppendRun(std::string& out, char sixel, int count) {
  if (count >= 4) out += "!" + std::to_string(count) + sixel;
  else out.append(static_cast<std::size_t>(count), sixel);
}

std::string BandOfRegister(const std::vector<std::uint8_t>& image, int width, int height, int top, int reg) {
  std::string out;
  char previous = 0;
  int run = 0;
  for (int x = 0; x < width; ++x) {
    int bits = 0;
    for (int r = 0; r < 6 && top + r < height; ++r) {
      if (image[static_cast<std::size_t>(top + r) * width + x] == reg) bits |= 1 << r;
    }
    char sixel = static_cast<char>('?' + bits);
    if (sixel == previous) {
      ++run;
      continue;
    }
    AppendRun(out, previous, run);
    previous = sixel;
    run = 1;
  }
  AppendRun(out, previous, run);
  return out;
}

std::string Percentages(std::uint32_t rgb) {
  std::string out;
  for (int shift = 16; shift >= 0; shift -= 8) {
    out += ";" + std::to_string((((rgb >> shift) & 0xFF) * 100 + 127) / 255);
  }
  return out;
}

}  // namespace

std::string SixelImage(const Canvas& canvas, int width, int height, bool colour) {
  if (width < 1 || height < 1) {
    width = Canvas::Width;
    height = Canvas::Height;
  }
  std::vector<std::uint8_t> image = Resample(canvas, width, height, colour);
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  out += "#0;2;0;0;0";
  if (colour) {
    for (int c = 0; c < PcColours; ++c) out += "#" + std::to_string(c + 1) + ";2" + Percentages(ScreenColour(c));
  } else {
    out += "#1;2;100;100;100";
  }
  for (int top = 0; top < height; top += 6) {
    // Monochrome bands write both registers; coloured ones the background
    // and the colours the band holds.
    std::set<int> registers{Background};
    if (!colour) registers.insert(Ink);
    for (int y = top; y < std::min(top + 6, height); ++y) {
      for (int x = 0; x < width; ++x) registers.insert(image[static_cast<std::size_t>(y) * width + x]);
    }
    bool first = true;
    for (int reg : registers) {
      out += (first ? "#" : "$#") + std::to_string(reg) + BandOfRegister(image, width, height, top, reg);
      first = false;
    }
    out += top + 6 < height ? "-" : "";
  }
  out += "\x1b\\";
  return out;
}
