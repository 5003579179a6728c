// Decimal text to StoredReal, correctly rounded in both builds.
#include <fast_float/fast_float.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/real_types.h"

std::string_view ProgramIdentity() {
  return RealBits == 87 ? "VERTAL87 (WITH 8087 SUPPORT)" : "VERTAL (WITHOUT 8087 SUPPORT)";
}

std::string_view ProgramName() { return RealBits == 87 ? "vertal87" : "vertal"; }

std::string_view RealTypeDescription() {
  return RealBits == 87 ? "stored reals are 32-bit IEEE singles, kept results 64-bit doubles, "
                          "expressions evaluated in 80-bit extended precision"
                        : "reals are 48-bit (a 39-bit fraction and an 8-bit exponent), stored and evaluated alike";
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; false when there is none.
bool SkipDigits(std::string_view text, std::size_t& at) {
  std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at > start;
}

#if VERTAL_BUILD == 48

// A decimal number as digits d1 d2 ... with value 0.d1d2... x 10^exponent.
struct DecimalDigits {
  std::string digits;  // no leading or trailing zeros; empty for zero
  long exponent = 0;
};

DecimalDigits Normalise(std::string_view mantissa, long exponent) {
  DecimalDigits result;
  long pointAt = static_cast<long>(mantissa.size());
  std::string digits;
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] == '.') pointAt = static_cast<long>(digits.size());
    else digits += mantissa[i];
  }
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return result;
  std::size_t last = digits.find_last_not_of('0');
  result.digits = digits.substr(first, last - first + 1);
  result.exponent = pointAt - static_cast<long>(first) + exponent;
  return result;
}

// Splits a valid number text (no sign) into mantissa and exponent.
DecimalDigits ParseDecimal(std::string_view text) {
  std::size_t e = text.find_first_of("eE");
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view tail = text.substr(e + 1);
    bool negative = !tail.empty() && tail[0] == '-';
    if (!tail.empty() && (tail[0] == '-' || tail[0] == '+')) tail.remove_prefix(1);
    for (char c : tail) {
      if (exponent < 100000) exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  return Normalise(text.substr(0, e), exponent);
}

// Sign of (decimal - binary) for positive values, decided exactly: glibc
// prints every digit of a double's exact expansion.
int CompareExactly(const DecimalDigits& decimal, double binary) {
  char buffer[800];
  std::snprintf(buffer, sizeof buffer, "%.760e", binary);
  std::string_view printed(buffer);
  std::size_t e = printed.find('e');
  long exponent = std::stol(std::string(printed.substr(e + 1)));
  DecimalDigits exact = Normalise(printed.substr(0, e), exponent);
  if (decimal.exponent != exact.exponent) return decimal.exponent < exact.exponent ? -1 : 1;
  int order = decimal.digits.compare(exact.digits);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// A double parsed correctly is rounded again to 40 bits; only a double that
// lies exactly half-way between two 48-bit values can be rounded the wrong
// way, and there the exact decimal decides.
double RoundDecimalToReal48(std::string_view unsignedText, double parsed) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(parsed);
  const std::uint64_t mask = (std::uint64_t{1} << 13) - 1;
  if ((bits & mask) != (std::uint64_t{1} << 12)) return RoundToReal48(parsed);
  int order = CompareExactly(ParseDecimal(unsignedText), parsed);
  if (order == 0) return RoundToReal48(parsed);
  double nudged = std::nextafter(parsed, order > 0 ? INFINITY : 0.0);
  return RoundToReal48(nudged);
}

#endif

}  // namespace

bool IsDecimalNumber(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  if (!SkipDigits(text, at)) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!SkipDigits(text, at)) return false;
  }
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!SkipDigits(text, at)) return false;
  }
  return at == text.size();
}

bool TextToStoredReal(std::string_view text, StoredReal& value) {
  if (!IsDecimalNumber(text)) return false;
  bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
#if VERTAL_BUILD == 87
  float parsed = 0.0f;
  auto result = fast_float::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ptr != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
#else
  double parsed = 0.0;
  auto result = fast_float::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ptr != text.data() + text.size() || !std::isfinite(parsed)) return false;
  double rounded = RoundDecimalToReal48(text, parsed);
  if (!std::isfinite(rounded)) return false;
  value = StoredReal(negative ? -rounded : rounded);
#endif
  return true;
}
