// PBM and PNG encoding of the plot's pixels; zlib deflates the PNG's rows.
#include "plot/image_files.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "plot/canvas.h"

namespace {

constexpr std::uint8_t PaperIndex = 0;
constexpr int RunLengthMemoryLevel = 4;  // palette entry 0; a PC colour c is entry c + 1

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typeAndData = std::string(type) + data;
  out += typeAndData;
  AppendBigEndian(out, static_cast<std::uint32_t>(
                           crc32(0L, reinterpret_cast<const Bytef*>(typeAndData.data()),
                                 static_cast<uInt>(typeAndData.size()))));
}

int ZlibCompress(unsigned char* out, unsigned long* outSize, const unsigned char* in, unsigned long inSize,
                 int level) {
  uLongf size = *outSize;
  const int result = compress2(out, &size, in, inSize, level);
  *outSize = size;
  return result;
}

CompressCall compressCall = ZlibCompress;

int Compress(std::string& out, const std::string& raw, int level) {
  unsigned long size = compressBound(static_cast<uLong>(raw.size()));
  out.assign(size, '\0');
  const int result = compressCall(reinterpret_cast<unsigned char*>(out.data()), &size,
                                  reinterpret_cast<const unsigned char*>(raw.data()), raw.size(), level);
  out.resize(result == Z_OK ? size : 0);
  return result;
}

// False when not even the stored form could be made.
bool Deflated(const std::string& raw, std::string& out) {
  // Only a lack of memory makes it fail: the rows are then stored as they are.
  // The default level: the highest takes six times as long for a file a
  // sixth smaller.
  if (Compress(out, raw, Z_DEFAULT_COMPRESSION) == Z_OK) return true;
  return Compress(out, raw, Z_NO_COMPRESSION) == Z_OK;
}

std::string Palette() {
  std::string palette = "\xFF\xFF\xFF";
  for (int c = 0; c < PcColours; ++c) {
    const std::uint32_t rgb = PaperColour(c);
    for (int shift = 16; shift >= 0; shift -= 8) palette += static_cast<char>((rgb >> shift) & 0xFF);
  }
  return palette;
}

}  // namespace

void UseCompressCall(CompressCall call) { compressCall = call ? call : ZlibCompress; }

std::uint32_t PaperColour(int colour) {
  static constexpr std::uint32_t kOnPaper[PcColours] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0x000000,
      0x555555, 0x5555FF, 0x228B22, 0x008B8B, 0xFF5555, 0xFF55FF, 0xB8860B, 0x000000};
  return kOnPaper[colour & 0x0F];
}

std::uint32_t ScreenColour(int colour) {
  static constexpr std::uint32_t kOnScreen[PcColours] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kOnScreen[colour & 0x0F];
}

std::vector<std::uint32_t> ScreenPixels(const Canvas& canvas, bool colour) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Canvas::Width) * Canvas::Height);
  for (int y = 0; y < Canvas::Height; ++y) {
    for (int x = 0; x < Canvas::Width; ++x) {
      std::uint32_t rgb = 0;
      if (canvas.Pixel(x, y)) rgb = colour ? ScreenColour(canvas.PixelColour(x, y)) : 0xFFFFFFu;
      pixels[static_cast<std::size_t>(y) * Canvas::Width + x] = 0xFF000000u | rgb;
    }
  }
  return pixels;
}

std::string TruecolourPng(int width, int height, double dotsPerInch, const PngRowFill& fillRow) {
  z_stream stream{};
  // Run lengths at the fastest level: the rows are long runs of paper and
  // of repeated differences. Run lengths need no hash of earlier strings,
  // so its table is the smallest, which zlib otherwise moves along the
  // whole picture.
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, RunLengthMemoryLevel, Z_RLE) != Z_OK) return "";
  std::vector<unsigned char> row(1 + 3 * static_cast<std::size_t>(width));
  std::string deflated(64 * 1024, '\0');
  // Deflates what is in the stream, giving it room until all of it is taken
  // (or, to finish, until the end is written).
  const auto run = [&stream, &deflated](int flush) {
    for (;;) {
      if (deflated.size() - stream.total_out < 32 * 1024) deflated.resize(2 * deflated.size());
      stream.next_out = reinterpret_cast<Bytef*>(deflated.data()) + stream.total_out;
      stream.avail_out = static_cast<uInt>(deflated.size() - stream.total_out);
      const int result = deflate(&stream, flush);
      if (result == Z_STREAM_ERROR) return false;
      if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_out != 0) return true;
    }
  };
  bool failed = false;
  for (int y = 0; y < height && !failed; ++y) {
    fillRow(y, row.data());
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row.size());
    failed = !run(Z_NO_FLUSH);
  }
  failed = failed || !run(Z_FINISH);
  deflated.resize(stream.total_out);
  deflateEnd(&stream);
  if (failed) return "";
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits a channel, truecolour, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  AppendChunk(out, "IHDR", header);
  // The density in dots per metre, so that a journal's tools size it right.
  const auto perMetre = static_cast<std::uint32_t>(std::lround(dotsPerInch / 0.0254));
  std::string density;
  AppendBigEndian(density, perMetre);
  AppendBigEndian(density, perMetre);
  density += '\x01';
  AppendChunk(out, "pHYs", density);
  AppendChunk(out, "IDAT", deflated);
  AppendChunk(out, "IEND", "");
  return out;
}

std::string PbmImage(const Canvas& canvas) {
  std::string out = "P4\n" + std::to_string(Canvas::Width) + " " + std::to_string(Canvas::Height) + "\n";
  for (int y = 0; y < Canvas::Height; ++y) {
    for (int x = 0; x < Canvas::Width; x += 8) {
      unsigned bits = 0;
      for (int b = 0; b < 8; ++b) {
        if (canvas.Pixel(x + b, y)) bits |= 0x80u >> b;
      }
      out += static_cast<char>(bits);
    }
  }
  return out;
}

std::string PngImage(const Canvas& canvas, int scale, PictureInk ink) {
  if (scale < 1) scale = 1;
  const int width = Canvas::Width * scale, height = Canvas::Height * scale;
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (width + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter: the deflate finds the repeated rows by itself
    for (int x = 0; x < width; ++x) {
      const int cx = x / scale, cy = y / scale;
      std::uint8_t index = PaperIndex;
      if (canvas.Pixel(cx, cy)) {
        index = static_cast<std::uint8_t>(
            1 + (ink == PictureInk::Colours ? canvas.PixelColour(cx, cy) : Canvas::DefaultColour));
      }
      raw += static_cast<char>(index);
    }
  }
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit palette indices, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  AppendChunk(out, "IHDR", header);
  AppendChunk(out, "PLTE", Palette());
  std::string deflated;
  if (!Deflated(raw, deflated)) return {};
  AppendChunk(out, "IDAT", deflated);
  AppendChunk(out, "IEND", "");
  return out;
}
