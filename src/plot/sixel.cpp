// Sixel encoding: bands of six pixel rows, each colour's sixels run-length
// coded, the two colours of a band overlaid with "$".
#include "plot/sixel.h"

#include <vector>

#include "plot/canvas.h"

namespace {

// The scaled picture: true where the canvas has a pixel under the target one.
std::vector<bool> Resample(const Canvas& canvas, int width, int height) {
  std::vector<bool> image(static_cast<std::size_t>(width) * height, false);
  for (int y = 0; y < height; ++y) {
    int top = y * Canvas::Height / height;
    int bottom = std::max(top, (y + 1) * Canvas::Height / height - 1);
    for (int x = 0; x < width; ++x) {
      int left = x * Canvas::Width / width;
      int right = std::max(left, (x + 1) * Canvas::Width / width - 1);
      bool set = false;
      for (int sy = top; sy <= bottom && !set; ++sy) {
        for (int sx = left; sx <= right && !set; ++sx) set = canvas.Pixel(sx, sy);
      }
      image[static_cast<std::size_t>(y) * width + x] = set;
    }
  }
  return image;
}

void AppendRun(std::string& out, char sixel, int count) {
  if (count >= 4) out += "!" + std::to_string(count) + sixel;
  else out.append(static_cast<std::size_t>(count), sixel);
}

std::string BandOfColour(const std::vector<bool>& image, int width, int height, int top, bool ink) {
  std::string out;
  char previous = 0;
  int run = 0;
  for (int x = 0; x < width; ++x) {
    int bits = 0;
    for (int r = 0; r < 6 && top + r < height; ++r) {
      if (image[static_cast<std::size_t>(top + r) * width + x] == ink) bits |= 1 << r;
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

}  // namespace

std::string SixelImage(const Canvas& canvas, int width, int height) {
  if (width < 1 || height < 1) {
    width = Canvas::Width;
    height = Canvas::Height;
  }
  std::vector<bool> image = Resample(canvas, width, height);
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  out += "#0;2;0;0;0#1;2;100;100;100";
  for (int top = 0; top < height; top += 6) {
    out += "#0" + BandOfColour(image, width, height, top, false);
    out += "$#1" + BandOfColour(image, width, height, top, true);
    out += top + 6 < height ? "-" : "";
  }
  out += "\x1b\\";
  return out;
}
