// The real types of the two programs. VERTAL_BUILD (48 or 87) chooses the
// stored real; RealTraits says everything that follows from it, so that
// what differs between the two programs is said here and nowhere else.
//   StoredReal: every stored per-case, per-group and option value.
//   WorkReal:   intermediate results kept with more precision.
//   ExprReal:   the type in which expressions are evaluated before storing.
// Write expressions as ExprReal and convert to StoredReal when storing, so
// that VERTAL87 evaluates in 80-bit extended precision and rounds to single
// exactly where the stored value is written.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "base/real48.h"

template <typename Stored>
struct RealTraits;

// VERTAL87: singles stored, doubles kept, expressions in 80-bit extended.
template <>
struct RealTraits<float> {
  using Work = double;
  using Expr = long double;
  static constexpr int Bits = 87;
  static constexpr std::string_view Identity = "VERTAL87 (WITH 8087 SUPPORT)";
  static constexpr std::string_view Name = "vertal87";
  static constexpr std::string_view Description =
      "stored reals are 32-bit IEEE singles, kept results 64-bit doubles, "
      "expressions evaluated in 80-bit extended precision";
  static long double ToLongDouble(long double v) { return v; }
  static Expr Sqrt(Expr v) { return sqrtl(v); }
  static Expr Ln(Expr v) { return logl(v); }
  static Expr Exp(Expr v) { return expl(v); }
  static Expr Abs(Expr v) { return fabsl(v); }
  static constexpr Expr Pi = 3.14159265358979323846264338327950288L;
  // The nearest value to a decimal number without its sign (the syntax
  // checked); false when it is too large to hold.
  static bool FromDecimal(std::string_view unsignedText, float& value);
  // The shortest decimal that FromDecimal reads back as the same value.
  static std::string ShortestText(float value);
};

// VERTAL: one 48-bit real for everything, stored and evaluated alike.
template <>
struct RealTraits<Real48> {
  using Work = Real48;
  using Expr = Real48;
  static constexpr int Bits = 48;
  static constexpr std::string_view Identity = "VERTAL (WITHOUT 8087 SUPPORT)";
  static constexpr std::string_view Name = "vertal";
  static constexpr std::string_view Description =
      "reals are 48-bit (a 39-bit fraction and an 8-bit exponent), stored and evaluated alike";
  static long double ToLongDouble(Real48 v) { return v.ToDouble(); }
  static Expr Sqrt(Expr v) { return std::sqrt(v.ToDouble()); }
  static Expr Ln(Expr v) { return std::log(v.ToDouble()); }
  static Expr Exp(Expr v) { return std::exp(v.ToDouble()); }
  static Expr Abs(Expr v) { return std::fabs(v.ToDouble()); }
  static constexpr double Pi = 3.14159265358979323846;
  static bool FromDecimal(std::string_view unsignedText, Real48& value);
  static std::string ShortestText(Real48 value);
};

#if VERTAL_BUILD == 87
using StoredReal = float;
#elif VERTAL_BUILD == 48
using StoredReal = Real48;
#else
#error "VERTAL_BUILD must be 48 or 87"
#endif

using StoredRealTraits = RealTraits<StoredReal>;
using WorkReal = StoredRealTraits::Work;
using ExprReal = StoredRealTraits::Expr;

inline long double ToLongDouble(ExprReal v) { return StoredRealTraits::ToLongDouble(v); }
inline ExprReal Sqrt(ExprReal v) { return StoredRealTraits::Sqrt(v); }
inline ExprReal Ln(ExprReal v) { return StoredRealTraits::Ln(v); }
inline ExprReal Exp(ExprReal v) { return StoredRealTraits::Exp(v); }
inline ExprReal Abs(ExprReal v) { return StoredRealTraits::Abs(v); }
inline ExprReal Pi() { return StoredRealTraits::Pi; }

// The integer part toward zero, as a real, and the fractional part.
inline ExprReal IntPart(ExprReal v) { return std::trunc(ToLongDouble(v)); }
inline ExprReal FracPart(ExprReal v) { return ExprReal(v - IntPart(v)); }
// The conversion itself truncates toward zero (std::trunc first would switch
// the x87 rounding mode twice for every call).
inline long Trunc(ExprReal v) { return static_cast<long>(ToLongDouble(v)); }

// Identifies the build, as the report front page names it.
inline constexpr int RealBits = StoredRealTraits::Bits;
inline std::string_view ProgramIdentity() { return StoredRealTraits::Identity; }
inline std::string_view ProgramName() { return StoredRealTraits::Name; }
// The real types in words, for --version.
inline std::string_view RealTypeDescription() { return StoredRealTraits::Description; }

// Converts a decimal number in the syntax of the data file and the number
// fields (sign, digits, optional point and digits, optional exponent) to the
// nearest StoredReal. False when the text is not such a number or its
// magnitude is too large for StoredReal.
bool TextToStoredReal(std::string_view text, StoredReal& value);

// The syntax test alone.
bool IsDecimalNumber(std::string_view text);
