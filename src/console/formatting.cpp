// Numbers, dates and times as text: the report's one fixed-point rule,
// the plot's axis labels, the clock texts of the page headers, and a
// notice's text broken into screen lines.
#include "console/formatting.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <sys/time.h>
#include <vector>

namespace {

std::optional<ClockReading> fixedClock;

// The decimal digits of |value| x 10^decimals rounded half away from
// zero, decided on the exact binary value: a binary fraction with k
// fraction bits ends after k decimals, so printing that many decimals
// shows the value exactly and the first dropped digit settles the rounding.
// The same digits by integer arithmetic, where that is exact and fits:
// magnitude = m x 2^e with a 64-bit m, and m x 5^d fits 128 bits for d up
// to 27. Printing every decimal of a binary value costs a microsecond and
// more; a report of 5000 rows writes tens of thousands of numbers.
bool ScaledDigits(long double magnitude, int decimals, std::string& digits) {
  static_assert(LDBL_MANT_DIG <= 64, "the significand must fit 64 bits");
  __extension__ typedef unsigned __int128 Wide;
  if (decimals > 27) return false;
  int exponent = 0;
  const long double fraction = frexpl(magnitude, &exponent);  // magnitude = fraction x 2^exponent
  Wide scaled = static_cast<std::uint64_t>(ldexpl(fraction, 64));
  for (int i = 0; i < decimals; ++i) scaled *= 5;
  const int shift = exponent - 64 + decimals;  // magnitude x 10^d = scaled x 2^shift
  Wide rounded;
  if (shift >= 0) {
    if (shift >= 127 || (scaled >> (127 - shift)) != 0) return false;
    rounded = scaled << shift;
  } else {
    const int right = -shift;
    if (right >= 127) return false;
    const Wide whole = scaled >> right;
    const Wide half = Wide{1} << (right - 1);
    rounded = (scaled - (whole << right)) >= half ? whole + 1 : whole;  // halves away from zero
  }
  digits.clear();
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(rounded % 10)));
    rounded /= 10;
  } while (rounded != 0);
  if (digits.size() < static_cast<std::size_t>(decimals) + 1) digits.resize(decimals + 1, '0');
  std::reverse(digits.begin(), digits.end());
  return true;
}

std::string RoundedDigits(long double magnitude, int decimals) {
  int exponent = 0;
  frexpl(magnitude, &exponent);  // magnitude < 2^exponent
  // Below 2^(-4d-2) < 0.5 x 10^-d the value rounds to zero.
  if (magnitude == 0 || exponent < -4 * decimals - 2) return std::string(decimals + 1, '0');
  if (std::string digits; ScaledDigits(magnitude, decimals, digits)) return digits;
  int exact = std::max(decimals + 1, LDBL_MANT_DIG - exponent);
  std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*Lf", exact, magnitude)) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*Lf", exact, magnitude);
  std::size_t point = text.find_first_not_of("0123456789");  // the point, whatever the locale
  std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
  if (text[point + 1 + decimals] >= '5') {
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) digits.insert(digits.begin(), '1');
    else ++digits[at - 1];
  }
  std::size_t leading = 0;
  const std::size_t keep = static_cast<std::size_t>(decimals) + 1;  // at least one integer digit
  while (digits.size() - leading > keep && digits[leading] == '0') ++leading;
  return digits.substr(leading);
}

__extension__ typedef unsigned __int128 Wide128;

// |value| = mantissa x 2^exponent with a 64-bit mantissa, exactly.
inline void SplitBinary(long double magnitude, std::uint64_t& mantissa, int& exponent) {
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
  // The x87 format holds its 64-bit significand, leading bit included, and
  // a 15-bit exponent biased by 16383; denormals have exponent field 0.
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &magnitude, sizeof bytes);
  std::uint16_t top = 0;
  std::memcpy(&mantissa, bytes, 8);
  std::memcpy(&top, bytes + 8, 2);
  const int biased = top & 0x7FFF;
  exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
#else
  int e = 0;
  const long double fraction = frexpl(magnitude, &e);
  mantissa = static_cast<std::uint64_t>(ldexpl(fraction, 64));
  exponent = e - 64;
#endif
}

constexpr std::uint64_t kPowersOfFive[28] = {
    1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull, 1953125ull,
    9765625ull, 48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull,
    152587890625ull, 762939453125ull, 3814697265625ull, 19073486328125ull, 95367431640625ull,
    476837158203125ull, 2384185791015625ull, 11920928955078125ull, 59604644775390625ull,
    298023223876953125ull, 1490116119384765625ull, 7450580596923828125ull};

}  // namespace

int FormatFixed(char* out, int capacity, long double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value) || decimals > 27) return -1;
  std::uint64_t mantissa = 0;
  int exponent = 0;
  SplitBinary(fabsl(value), mantissa, exponent);
  // |value| x 10^d = mantissa x 5^d x 2^(exponent + d), rounded half away
  // from zero on that exact product.
  int shift = exponent + decimals;
  Wide128 rounded = 0;
  if (mantissa != 0) {
    // A single's or a 48-bit real's significand leaves most low bits zero.
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    shift += zeros;
  }
  const Wide128 scaled = Wide128{mantissa} * kPowersOfFive[decimals];
  if (mantissa != 0 && shift < 0 && shift > -64 && (scaled >> 63) == 0) {
    // The common case in 64 bits.
    const std::uint64_t product = static_cast<std::uint64_t>(scaled);
    const int right = -shift;
    const std::uint64_t whole = product >> right;
    rounded = whole + ((product - (whole << right)) >= std::uint64_t{1} << (right - 1) ? 1 : 0);
  } else if (mantissa == 0) {
    rounded = 0;
  } else if (shift >= 0) {
    if (shift >= 127 || (scaled >> (127 - shift)) != 0) return -1;
    rounded = scaled << shift;
  } else if (-shift < 128) {
    const int right = -shift;
    const Wide128 whole = scaled >> right;
    const Wide128 half = Wide128{1} << (right - 1);
    rounded = whole + ((scaled - (whole << right)) >= half ? 1 : 0);
  }  // else below a half of the last decimal: 0
  // The digits, last first; at least one before the point.
  char digits[48];
  int count = 0;
  if (rounded <= ~std::uint64_t{0}) {
    std::uint64_t small = static_cast<std::uint64_t>(rounded);
    do {
      digits[count++] = static_cast<char>('0' + small % 10);
      small /= 10;
    } while (small != 0);
  } else {
    do {
      digits[count++] = static_cast<char>('0' + static_cast<int>(rounded % 10));
      rounded /= 10;
    } while (rounded != 0);
  }
  while (count < decimals + 1) digits[count++] = '0';
  const bool negative = value < 0;  // also where it rounds to zero
  const int length = count + (decimals > 0 ? 1 : 0) + (negative ? 1 : 0);
  const int blanks = width > length ? width - length : 0;
  if (blanks + length > capacity) return -1;
  char* at = out;
  for (int k = 0; k < blanks; ++k) *at++ = ' ';
  if (negative) *at++ = '-';
  for (int k = count - 1; k >= 0; --k) {
    *at++ = digits[k];
    if (k == decimals && decimals > 0) *at++ = '.';
  }
  return blanks + length;
}

std::string RightAligned(std::string_view text, int width) {
  std::string out;
  if (width > static_cast<int>(text.size())) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

std::string IntegerText(long value, int width) { return RightAligned(std::to_string(value), width); }

std::vector<std::string> WrappedLines(std::string_view text) {
  constexpr std::size_t kWidth = 79;
  std::vector<std::string> lines;
  while (text.size() > kWidth) {
    std::size_t blank = text.rfind(' ', kWidth);
    std::size_t cut = blank == std::string_view::npos || blank == 0 ? kWidth : blank;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  lines.emplace_back(text);
  return lines;
}

std::string FixedText(long double value, int width, int decimals) {
  char fitted[128];
  const int length = FormatFixed(fitted, sizeof fitted, value, width, decimals);
  if (length >= 0) return std::string(fitted, static_cast<std::size_t>(length));
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return RightAligned("NAN", width);
  if (std::isinf(value)) return RightAligned(value < 0 ? "-INF" : "INF", width);
  std::string text = RoundedDigits(fabsl(value), decimals);
  if (decimals > 0) text.insert(text.size() - decimals, ".");
  // A negative value keeps its sign even where it rounds to zero.
  if (value < 0) text.insert(0, "-");
  return RightAligned(text, width);
}

std::string IntText(std::uint16_t value, std::int16_t width) {
  return RightAligned(std::to_string(value), width).substr(0, 5);
}

std::string RealText(StoredReal value, std::int16_t width, std::int16_t decimals) {
  return FixedText(value, width, decimals).substr(0, 80);
}

ClockReading ReadClock() {
  if (fixedClock) return *fixedClock;
  struct timeval now {};
  gettimeofday(&now, nullptr);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_year + 1900, local.tm_mon + 1,           local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,               static_cast<int>(now.tv_usec / 10000)};
}

void FixClockForTests(const ClockReading* reading) {
  if (reading) fixedClock = *reading;
  else fixedClock.reset();
}

namespace {

constexpr const char* kMonthNames[13] = {"",       "January",   "February", "March",
                                         "April",  "May",       "June",     "July",
                                         "August", "September", "October",  "November",
                                         "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr int kDaysBeforeMonth[13] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

std::string TwoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
  return buffer;
}

}  // namespace

std::string DateTextFor(const ClockReading& c) {
  long dayNumber = static_cast<long>(365.25 * (c.year - 1901)) + kDaysBeforeMonth[c.month] + c.day;
  if (c.year % 4 != 0 && c.month > 2) --dayNumber;
  int weekday = static_cast<int>((dayNumber + 1) % 7);
  std::string day = c.day < 10 ? " " + std::to_string(c.day) : std::to_string(c.day);
  return std::string(kDayNames[weekday]) + ", " + std::string(kMonthNames[c.month]).substr(0, 3) +
         " " + day + ", " + std::to_string(c.year);
}

std::string TimeTextFor(const ClockReading& c) {
  return TwoDigits(c.hour) + ":" + TwoDigits(c.minute) + ":" + TwoDigits(c.second) + "." +
         TwoDigits(c.hundredths);
}

std::string DateText() { return DateTextFor(ReadClock()); }
std::string TimeText() { return TimeTextFor(ReadClock()); }
