// The conversion of decimal text to the stored real: the plain-decimal
// fast path against the general conversion, and both against the exact
// value of the decimal: the result must be the nearest stored real (ties
// to even), a syntax error must be refused, and only a magnitude beyond
// the largest stored real (by half a unit) may be refused for its size.
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <string>

#include "base/plain_decimal.h"
#include "base/real_types.h"
#include "exact_numbers.h"
#include "fuzz_support.h"

namespace {

long double AsLongDouble(StoredReal v) { return static_cast<long double>(ToLongDouble(v)); }

// What the check needs of each program's stored real, chosen by its type.
template <typename Real>
struct StoredFormat;

template <>
struct StoredFormat<float> {
  // The neighbours of a non-negative single, as long doubles (exact).
  static void Neighbours(float v, long double& below, long double& above) {
    below = v == 0 ? -static_cast<long double>(std::nextafterf(0.0f, 1.0f)) : std::nextafterf(v, 0.0f);
    above = std::nextafterf(v, INFINITY);
    if (std::isinf(above)) above = std::ldexp(1.0L, 128);
  }
  static bool EvenLastBit(float v) { return (std::bit_cast<std::uint32_t>(v) & 1u) == 0; }
  static long double Largest() { return FLT_MAX; }
  // The format rounds to nearest with its denormals.
  static bool FlushesTiny() { return false; }
};

template <>
struct StoredFormat<Real48> {
  static void Neighbours(Real48 v, long double& below, long double& above) {
    using namespace real48_format;
    const double x = v.ToDouble();
    if (x == 0) {
      below = -std::ldexp(1.0L, kLowestExponent);
      above = std::ldexp(1.0L, kLowestExponent);
      return;
    }
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent);  // x = fraction x 2^exponent, fraction in [0.5, 1)
    const long double unit = std::ldexp(1.0L, exponent - 1 - kFractionBits);
    above = x + unit;
    below = fraction == 0.5 ? x - unit / 2 : x - unit;
  }
  static bool EvenLastBit(Real48 v) {
    return ((std::bit_cast<std::uint64_t>(v.ToDouble()) >> real48_format::kDroppedBits) & 1u) == 0;
  }
  static long double Largest() { return Real48::MaxMagnitude(); }
  // The format has no denormals: what lies below its smallest normal value
  // is zero.
  static bool FlushesTiny() { return true; }
};

using Stored = StoredFormat<StoredReal>;
void Neighbours(StoredReal v, long double& below, long double& above) { Stored::Neighbours(v, below, above); }
bool EvenLastBit(StoredReal v) { return Stored::EvenLastBit(v); }
long double LargestStored() { return Stored::Largest(); }

// `v` is the value `text` (a valid decimal) rounds to.
void CheckNearest(std::string_view text, const Decimal& exact, StoredReal v, const char* how) {
  const std::string context = std::string(how) + " of \"" + std::string(text) + "\"";
  const long double value = AsLongDouble(v);
  FUZZ_CHECK(std::isfinite(value), context);
  FUZZ_CHECK(exact.zero || value == 0 || std::signbit(value) == exact.negative, context + ": wrong sign");
  const long double magnitude = fabsl(value);
  if (!exact.zero && exact.order > 45) FUZZ_CHECK(false, context + ": a value of 1e44 or more was accepted");
  if (exact.zero || exact.order < -60) {
    FUZZ_CHECK(magnitude == 0, context + ": zero or a tiny value is not zero");
    return;
  }
  long double below = 0, above = 0;
  Neighbours(static_cast<StoredReal>(magnitude), below, above);
  if (magnitude == 0 && Stored::FlushesTiny()) {
    FUZZ_CHECK(CompareMagnitudes(exact, ExactBinary(above)) < 0, context + ": flushed to zero above the smallest value");
    return;
  }
  const long double lowMid = (below + magnitude) / 2, highMid = (magnitude + above) / 2;
  const int low = lowMid <= 0 ? 1 : CompareMagnitudes(exact, ExactBinary(lowMid));
  const int high = CompareMagnitudes(exact, ExactBinary(highMid));
  FUZZ_CHECK(low >= 0 && high <= 0, context + ": not the nearest stored real");
  if (low == 0 || high == 0) FUZZ_CHECK(EvenLastBit(v), context + ": a tie not rounded to even");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 400) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Decimal exact;
  const bool valid = ParseDecimal(text, exact);
  FUZZ_CHECK(IsDecimalNumber(text) == valid, "the syntax test of \"" + std::string(text) + "\"");

  StoredReal general{};
  const bool converted = TextToStoredReal(text, general);
  if (!valid) {
    FUZZ_CHECK(!converted, "not a number, yet converted: \"" + std::string(text) + "\"");
  } else if (converted) {
    CheckNearest(text, exact, general, "the general conversion");
  } else {
    // Refused for its size only: at or beyond the midpoint above the largest value.
    long double below = 0, above = 0;
    Neighbours(static_cast<StoredReal>(LargestStored()), below, above);
    FUZZ_CHECK((!exact.zero && exact.order > 45) || CompareMagnitudes(exact, ExactBinary((LargestStored() + above) / 2)) >= 0,
               "a number in range refused: \"" + std::string(text) + "\"");
  }

  PlainDecimal plain;
  StoredReal fast{};
  if (ParsePlainDecimal(text, plain)) {
    FUZZ_CHECK(valid, "a plain decimal the syntax refuses: \"" + std::string(text) + "\"");
    if (RoundPlainDecimal(plain, fast)) {
      CheckNearest(text, exact, fast, "the fast path");
      using Bytes = std::array<char, sizeof(StoredReal)>;
      const bool same = converted && std::bit_cast<Bytes>(fast) == std::bit_cast<Bytes>(general);
      FUZZ_CHECK(same, "the fast path and the general conversion differ on \"" + std::string(text) + "\"");
    }
  }
  return 0;
}
