// Reading back the PNG files the plot makes, with libpng: the image as
// red, green and blue bytes.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct DecodedPng {
  bool valid = false;
  std::string error;  // libpng's message when not valid
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, rows top first

  // 0xRRGGBB of the pixel at (x, y).
  std::uint32_t At(std::uint32_t x, std::uint32_t y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
  }
};

inline DecodedPng DecodePng(const std::string& bytes) {
  DecodedPng decoded;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    decoded.error = image.message;
    return decoded;
  }
  image.format = PNG_FORMAT_RGB;
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) {
    decoded.error = image.message;
    png_image_free(&image);
    return decoded;
  }
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.valid = true;
  return decoded;
}
