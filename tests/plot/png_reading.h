// Reading back the PNG files the plot makes: their chunks checked and the
// stored image data unpacked.
#pragma once

#include <cstdint>
#include <string>

// The PNG's chunks and its stored image data, read back.
struct PngContents {
  bool valid = false;
  std::uint32_t width = 0, height = 0;
  std::string pixels;  // filter bytes included
};

inline std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

inline std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

inline PngContents ReadPng(const std::string& png) {
  PngContents contents;
  if (png.rfind("\x89PNG\r\n\x1a\n", 0) != 0) return contents;
  std::string zlib;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::uint32_t length = BigEndian(png, at);
    std::string typeAndData = png.substr(at + 4, 4 + length);
    if (Crc(typeAndData) != BigEndian(png, at + 8 + length)) return contents;
    std::string type = typeAndData.substr(0, 4), data = typeAndData.substr(4);
    if (type == "IHDR") {
      contents.width = BigEndian(data, 0);
      contents.height = BigEndian(data, 4);
    }
    if (type == "IDAT") zlib += data;
    at += 12 + length;
  }
  // Stored deflate blocks after the two-byte zlib header.
  for (std::size_t at = 2; at + 5 <= zlib.size();) {
    bool last = zlib[at] & 1;
    std::size_t length = static_cast<unsigned char>(zlib[at + 1]) | (static_cast<unsigned char>(zlib[at + 2]) << 8);
    contents.pixels += zlib.substr(at + 5, length);
    at += 5 + length;
    if (last) break;
  }
  contents.valid = true;
  return contents;
}
