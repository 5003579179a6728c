// PBM and uncompressed PNG encoding of the plot's pixels.
#include "plot/image_files.h"

#include <array>
#include <cstdint>

#include "plot/canvas.h"

namespace {

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::size_t typeStart = out.size();
  out += type;
  out += data;
  AppendBigEndian(out, Crc32(out, typeStart));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  constexpr std::size_t MaxBlock = 65535;
  std::size_t at = 0;
  do {
    std::size_t length = std::min(MaxBlock, raw.size() - at);
    bool last = at + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  AppendBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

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

std::string PngImage(const Canvas& canvas, int scale, bool inkOnPaper) {
  if (scale < 1) scale = 1;
  const int width = Canvas::Width * scale, height = Canvas::Height * scale;
  const char ink = inkOnPaper ? '\x00' : '\xFF';
  const char paper = inkOnPaper ? '\xFF' : '\x00';
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (width + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) raw += canvas.Pixel(x / scale, y / scale) ? ink : paper;
  }
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  AppendChunk(out, "IHDR", header);
  AppendChunk(out, "IDAT", StoredZlib(raw));
  AppendChunk(out, "IEND", "");
  return out;
}
