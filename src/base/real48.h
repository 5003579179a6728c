// The 48-bit real of the VERTAL build: a 39-bit fraction with an implied
// leading 1, an exponent biased by 129 (0 meaning zero) and a sign bit.
// Values are held in a double that is always rounded to this format, so
// every operation behaves as if done in the 6-byte real and then stored.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

class Real48 {
 public:
  constexpr Real48() = default;
  Real48(double value);  // rounds to nearest, ties to even
  Real48(int value) : Real48(static_cast<double>(value)) {}
  Real48(long value) : Real48(static_cast<double>(value)) {}
  Real48(long double value) : Real48(static_cast<double>(value)) {}

  double ToDouble() const { return value_; }
  explicit operator double() const { return value_; }
  explicit operator long double() const { return value_; }

  std::array<std::uint8_t, 6> ToBytes() const;
  static Real48 FromBytes(const std::array<std::uint8_t, 6>& bytes);

  friend Real48 operator+(Real48 a, Real48 b) { return Real48(a.value_ + b.value_); }
  friend Real48 operator-(Real48 a, Real48 b) { return Real48(a.value_ - b.value_); }
  friend Real48 operator*(Real48 a, Real48 b) { return Real48(a.value_ * b.value_); }
  friend Real48 operator/(Real48 a, Real48 b) { return Real48(a.value_ / b.value_); }
  Real48 operator-() const { Real48 r; r.value_ = -value_; return r; }
  Real48& operator+=(Real48 b) { return *this = *this + b; }
  Real48& operator-=(Real48 b) { return *this = *this - b; }
  Real48& operator*=(Real48 b) { return *this = *this * b; }
  Real48& operator/=(Real48 b) { return *this = *this / b; }

  friend bool operator==(Real48 a, Real48 b) { return a.value_ == b.value_; }
  friend auto operator<=>(Real48 a, Real48 b) { return a.value_ <=> b.value_; }

  // Largest magnitude the format holds: (2 - 2^-39) * 2^126.
  static double MaxMagnitude();
  // True when a double, rounded to the format, stays finite.
  static bool Holds(double value);

 private:
  double value_ = 0.0;
};

namespace real48_format {
constexpr int kFractionBits = 39;
constexpr int kDroppedBits = 52 - kFractionBits;  // of a double's 52
constexpr int kBias = 129;
constexpr int kLowestExponent = 1 - kBias;     // byte 0 = 1
constexpr int kHighestExponent = 255 - kBias;  // byte 0 = 255
}  // namespace real48_format

// The rounding on its own, for callers that keep doubles. Inline, as every
// operation of the build ends in it.
inline double RoundToReal48(double value) {
  using namespace real48_format;
  if (value == 0.0 || !std::isfinite(value)) return value;
  std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t mask = (std::uint64_t{1} << kDroppedBits) - 1;
  const std::uint64_t half = std::uint64_t{1} << (kDroppedBits - 1);
  const std::uint64_t odd = (bits >> kDroppedBits) & 1u;
  // Half-way rounds to even; without a branch, as the direction is as good
  // as random. A carry out of the fraction moves correctly into the exponent.
  bits = (bits + (half - 1) + odd) & ~mask;
  const double rounded = std::bit_cast<double>(bits);
  // The exponent straight from the bits; a double's denormals lie far below 2^-128.
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const int exponent = biased == 0 ? kLowestExponent - 1 : biased - 1023;
  // The format has no denormals: anything below 2^-128 is zero.
  if (exponent < kLowestExponent) return std::copysign(0.0, value);
  if (exponent > kHighestExponent) return std::copysign(std::numeric_limits<double>::infinity(), value);
  return rounded;
}

inline Real48::Real48(double value) : value_(RoundToReal48(value)) {}
