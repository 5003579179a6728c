// The 48-bit real of the VERTAL build: a 39-bit fraction with an implied
// leading 1, an exponent biased by 129 (0 meaning zero) and a sign bit.
// Values are held in a double that is always rounded to this format, so
// every operation behaves as if done in the 6-byte real and then stored.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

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

// The rounding on its own, for callers that keep doubles.
double RoundToReal48(double value);
