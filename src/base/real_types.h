// The real types of the two programs, chosen by VERTAL_BUILD (48 or 87).
//   StoredReal: every stored per-case, per-group and option value.
//   WorkReal:   intermediate results kept with more precision.
//   ExprReal:   the type in which expressions are evaluated before storing.
// Write expressions as ExprReal and convert to StoredReal when storing, so
// that VERTAL87 evaluates in 80-bit extended precision and rounds to single
// exactly where the stored value is written.
#pragma once

#include <cmath>
#include <string_view>

#if !defined(VERTAL_BUILD)
#error "VERTAL_BUILD must be 48 or 87"
#endif

#if VERTAL_BUILD == 87

using StoredReal = float;
using WorkReal = double;
using ExprReal = long double;

inline long double ToLongDouble(long double v) { return v; }
inline ExprReal Sqrt(ExprReal v) { return sqrtl(v); }
inline ExprReal Ln(ExprReal v) { return logl(v); }
inline ExprReal Exp(ExprReal v) { return expl(v); }
inline ExprReal Abs(ExprReal v) { return fabsl(v); }
inline ExprReal Pi() { return 3.14159265358979323846264338327950288L; }

#elif VERTAL_BUILD == 48

#include "base/real48.h"

using StoredReal = Real48;
using WorkReal = Real48;
using ExprReal = Real48;

inline long double ToLongDouble(Real48 v) { return v.ToDouble(); }
inline ExprReal Sqrt(ExprReal v) { return std::sqrt(v.ToDouble()); }
inline ExprReal Ln(ExprReal v) { return std::log(v.ToDouble()); }
inline ExprReal Exp(ExprReal v) { return std::exp(v.ToDouble()); }
inline ExprReal Abs(ExprReal v) { return std::fabs(v.ToDouble()); }
inline ExprReal Pi() { return 3.14159265358979323846; }

#else
#error "VERTAL_BUILD must be 48 or 87"
#endif

// The integer part toward zero, as a real, and the fractional part.
inline ExprReal IntPart(ExprReal v) { return std::trunc(ToLongDouble(v)); }
inline ExprReal FracPart(ExprReal v) { return ExprReal(v - IntPart(v)); }
// The conversion itself truncates toward zero (std::trunc first would switch
// the x87 rounding mode twice for every call).
inline long Trunc(ExprReal v) { return static_cast<long>(ToLongDouble(v)); }

// Identifies the build, as the report front page names it.
inline constexpr int RealBits = VERTAL_BUILD;
std::string_view ProgramIdentity();
std::string_view ProgramName();
// The real types in words, for --version.
std::string_view RealTypeDescription();

// Converts a decimal number in the syntax of the data file and the number
// fields (sign, digits, optional point and digits, optional exponent) to the
// nearest StoredReal. False when the text is not such a number or its
// magnitude is too large for StoredReal.
bool TextToStoredReal(std::string_view text, StoredReal& value);

// The syntax test alone.
bool IsDecimalNumber(std::string_view text);
