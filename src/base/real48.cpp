/*
 * Converts a Real48 to and from its six bytes. Byte 0 holds the biased exponent, bytes 1 to 5 the
 * fraction with its lowest byte first, and the top bit of byte 5 the sign. The held double is
 * already rounded to 39 fraction bits, so ToBytes cuts none off.
 */
#include "base/real48.h"

#include <cmath>

namespace {

using namespace real48_format;

}  // namespace

double Real48::MaxMagnitude() {
  return std::ldexp(2.0 - std::ldexp(1.0, -kFractionBits), kHighestExponent);
}

bool Real48::Holds(double value) { return std::isfinite(RoundToReal48(value)); }

std::array<std::uint8_t, 6> Real48::ToBytes() const {
  std::array<std::uint8_t, 6> bytes{};
  if (value_ == 0.0) return bytes;
  double magnitude = std::fabs(value_);
  // Infinity has no encoding here; it becomes the largest magnitude, with exponent byte 126 + 129
  // = 255.
  if (std::isinf(magnitude)) magnitude = MaxMagnitude();
  int exponent = std::ilogb(magnitude);
  double significand = std::ldexp(magnitude, -exponent);  // 1 <= s < 2
  auto fraction = static_cast<std::uint64_t>(std::ldexp(significand - 1.0, kFractionBits));
  bytes[0] = static_cast<std::uint8_t>(exponent + kBias);
  for (int i = 1; i <= 5; ++i) {
    bytes[i] = static_cast<std::uint8_t>(fraction & 0xFFu);
    fraction >>= 8;
  }
  if (std::signbit(value_)) bytes[5] |= 0x80u;
  return bytes;
}

Real48 Real48::FromBytes(const std::array<std::uint8_t, 6>& bytes) {
  Real48 result;
  if (bytes[0] == 0) return result;
  std::uint64_t fraction = bytes[5] & 0x7Fu;
  for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  double magnitude = std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -kFractionBits),
                                bytes[0] - kBias);
  // Set past the rounding constructor, as 40 significant bits fit a double exactly.
  result.value_ = (bytes[5] & 0x80u) ? -magnitude : magnitude;
  return result;
}
