// Decimal text to either build's stored real, correctly rounded, and the
// shortest decimal that reads back as a stored real.
#include <fast_float/fast_float.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/real_types.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; false when there is none.
bool SkipDigits(std::string_view text, std::size_t& at) {
  std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at > start;
}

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

// A decimal of `count` significant digits d1 d2 ..., valued d1.d2... x
// 10^exponent.
struct Decimal {
  char digit[17];
  int count = 0;
  int exponent = 0;
};

// The first `count` digits of `from`, or the decimal of as many digits just
// above them (9.99 becomes 10.0).
Decimal CutDecimal(const Decimal& from, int count, bool up) {
  Decimal d;
  d.count = count;
  d.exponent = from.exponent;
  std::copy_n(from.digit, count, d.digit);
  if (!up) return d;
  int at = count - 1;
  while (at >= 0 && d.digit[at] == '9') d.digit[at--] = '0';
  if (at >= 0) {
    ++d.digit[at];
  } else {
    d.digit[0] = '1';
    ++d.exponent;
  }
  return d;
}

// Whether the decimal, read as a 48-bit real, is `magnitude`.
bool ReadsBackAs(const Decimal& d, double magnitude) {
  char text[48];
  std::copy_n(d.digit, d.count, text);
  text[d.count] = 'e';
  const char* end = std::to_chars(text + d.count + 1, text + sizeof text, d.exponent - (d.count - 1)).ptr;
  Real48 back;
  return RealTraits<Real48>::FromDecimal(std::string_view(text, static_cast<std::size_t>(end - text)), back) &&
         back.ToDouble() == magnitude;
}

// The digits without trailing zeros, written as std::to_chars writes the
// shortest form of a float or double: in fixed notation, or in scientific
// where that is shorter (1e-05, 1.5e+20).
std::string ShortestForm(bool negative, const Decimal& d) {
  int count = d.count;
  while (count > 1 && d.digit[count - 1] == '0') --count;
  const int exponent = d.exponent;
  char fixed[64], scientific[32];
  char* f = fixed;
  if (negative) *f++ = '-';
  if (exponent < 0) {
    *f++ = '0';
    *f++ = '.';
    f = std::fill_n(f, -exponent - 1, '0');
    f = std::copy_n(d.digit, count, f);
  } else if (exponent + 1 >= count) {
    f = std::copy_n(d.digit, count, f);
    f = std::fill_n(f, exponent + 1 - count, '0');
  } else {
    f = std::copy_n(d.digit, exponent + 1, f);
    *f++ = '.';
    f = std::copy_n(d.digit + exponent + 1, count - exponent - 1, f);
  }
  char* e = scientific;
  if (negative) *e++ = '-';
  *e++ = d.digit[0];
  if (count > 1) {
    *e++ = '.';
    e = std::copy_n(d.digit + 1, count - 1, e);
  }
  *e++ = 'e';
  *e++ = exponent < 0 ? '-' : '+';
  const int power = exponent < 0 ? -exponent : exponent;
  if (power < 10) *e++ = '0';
  e = std::to_chars(e, scientific + sizeof scientific, power).ptr;
  if (e - scientific < f - fixed) return std::string(scientific, static_cast<std::size_t>(e - scientific));
  return std::string(fixed, static_cast<std::size_t>(f - fixed));
}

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

bool RealTraits<float>::FromDecimal(std::string_view unsignedText, float& value) {
  float parsed = 0.0f;
  auto result = fast_float::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), parsed);
  if (result.ptr != unsignedText.data() + unsignedText.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool RealTraits<Real48>::FromDecimal(std::string_view unsignedText, Real48& value) {
  double parsed = 0.0;
  auto result = fast_float::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), parsed);
  if (result.ptr != unsignedText.data() + unsignedText.size() || !std::isfinite(parsed)) return false;
  const double rounded = RoundDecimalToReal48(unsignedText, parsed);
  if (!std::isfinite(rounded)) return false;
  value = Real48(rounded);
  return true;
}

std::string RealTraits<float>::ShortestText(float value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The fewest significant digits of which some decimal reads back as the
// value. That some decimal of n digits does is true from one n on. At n digits the value lies between its first n
// digits and the decimal of n digits just above them, and one of the two
// is the nearest; cut from the value's 17 digits, which are rounded, they
// can be cut the other way only where the value lies within 10^-17 of a
// decimal of n digits, and that decimal is then the one cut.
std::string RealTraits<Real48>::ShortestText(Real48 value) {
  const double x = value.ToDouble();
  if (x == 0 || !std::isfinite(x)) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
  }
  // The double's own shortest text, when it has at most 11 significant
  // digits (nearly every value of a data file): two decimals of at most 11
  // digits lie further apart than the 48-bit rounding interval is wide
  // (10^-11 against 2^-39 of the value), so no shorter one reads back.
  {
    char text[64];
    const char* end = std::to_chars(text, text + sizeof text, x).ptr;
    int significant = 0;
    bool leading = true;
    for (const char* at = text; at < end && *at != 'e'; ++at) {
      if (*at < '0' || *at > '9') continue;
      if (*at != '0') leading = false;
      if (!leading) ++significant;
    }
    if (significant <= 11) return std::string(text, static_cast<std::size_t>(end - text));
  }
  const double magnitude = std::fabs(x);
  Decimal all;
  {
    char printed[40];
    const char* end = std::to_chars(printed, printed + sizeof printed, magnitude, std::chars_format::scientific, 16).ptr;
    const char* at = printed;
    for (; at < end && *at != 'e'; ++at) {
      if (*at != '.') all.digit[all.count++] = *at;
    }
    if (at + 1 < end && at[1] == '+') ++at;  // from_chars takes a minus sign only
    std::from_chars(at + 1, end, all.exponent);
  }
  // Whether some decimal of `count` digits reads back, and which: the
  // nearer of the two first, the one the next digit rounds to.
  auto found = [&all, magnitude](int count, Decimal& d) {
    const bool upFirst = all.digit[count] >= '5';
    d = CutDecimal(all, count, upFirst);
    if (ReadsBackAs(d, magnitude)) return true;
    d = CutDecimal(all, count, !upFirst);
    return ReadsBackAs(d, magnitude);
  };
  // 40 bits need at most 14 digits, and a computed value 12 or more: 12,
  // then 13, then 14; below 12 the fewest are searched by halves.
  Decimal best;
  if (!found(12, best)) {
    if (!found(13, best)) found(14, best);
    return ShortestForm(x < 0, best);
  }
  int low = 1, high = 12;
  while (low < high) {
    const int middle = (low + high) / 2;
    Decimal d;
    if (found(middle, d)) {
      best = d;
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return ShortestForm(x < 0, best);
}

bool TextToStoredReal(std::string_view text, StoredReal& value) {
  if (!IsDecimalNumber(text)) return false;
  bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  if (!StoredRealTraits::FromDecimal(text, value)) return false;
  if (negative) value = -value;
  return true;
}
