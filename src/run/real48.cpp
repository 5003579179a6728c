#include "run/real48.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr int kFractionBits = 39;
constexpr int kDroppedBits = 52 - kFractionBits;  // of a double's 52
constexpr int kBias = 129;
constexpr int kLowestExponent = 1 - kBias;   // byte 0 = 1
constexpr int kHighestExponent = 255 - kBias;  // byte 0 = 255

}  // namespace

double RoundToReal48(double value) {
  if (value == 0.0 || !std::isfinite(value)) return value;
  std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t mask = (std::uint64_t{1} << kDroppedBits) - 1;
  const std::uint64_t half = std::uint64_t{1} << (kDroppedBits - 1);
  const std::uint64_t odd = (bits >> kDroppedBits) & 1u;
  // Half-way rounds to even; without a branch, as the direction is as good
  // as random. A carry out of the fraction moves correctly into the exponent.
  bits = (bits + (half - 1) + odd) & ~mask;
  double rounded = std::bit_cast<double>(bits);
  // The exponent straight from the bits (a library call here doubled the
  // cost of every operation); a double's denormals lie far below 2^-128.
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const int exponent = biased == 0 ? kLowestExponent - 1 : biased - 1023;
  // The format has no denormals: anything below 2^-128 is zero.
  if (exponent < kLowestExponent) return std::copysign(0.0, value);
  if (exponent > kHighestExponent) return std::copysign(std::numeric_limits<double>::infinity(), value);
  return rounded;
}

Real48::Real48(double value) : value_(RoundToReal48(value)) {}

double Real48::MaxMagnitude() {
  return std::ldexp(2.0 - std::ldexp(1.0, -kFractionBits), kHighestExponent);
}

bool Real48::Holds(double value) { return std::isfinite(RoundToReal48(value)); }

std::array<std::uint8_t, 6> Real48::ToBytes() const {
  std::array<std::uint8_t, 6> bytes{};
  if (value_ == 0.0) return bytes;
  double magnitude = std::fabs(value_);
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
  result.value_ = (bytes[5] & 0x80u) ? -magnitude : magnitude;
  return result;
}
