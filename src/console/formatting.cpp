#include "console/formatting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <sys/time.h>

namespace {

__extension__ typedef unsigned __int128 Wide;

std::optional<ClockReading> fixedClock;

// |value| x 10^decimals rounded half away from zero, as a decimal digit
// string, decided exactly: value = m x 2^e with a 64-bit m, and m x 5^d
// fits 128 bits for the decimals a report uses.
std::string ScaledDigits(long double magnitude, int decimals) {
  int exponent = 0;
  long double fraction = frexpl(magnitude, &exponent);  // magnitude = fraction x 2^exponent
  auto mantissa = static_cast<Wide>(ldexpl(fraction, 64));
  int shift = exponent - 64;  // magnitude = mantissa x 2^shift
  Wide scaled = mantissa;
  for (int i = 0; i < decimals; ++i) scaled *= 5;
  shift += decimals;  // x 10^d = x 5^d x 2^d
  Wide rounded;
  if (shift >= 0) {
    rounded = scaled << shift;  // small shifts only: large values take the other path
  } else if (-shift >= 128) {
    rounded = 0;
  } else {
    int right = -shift;
    Wide whole = scaled >> right;
    Wide remainder = scaled - (whole << right);
    Wide half = Wide{1} << (right - 1);
    rounded = remainder >= half ? whole + 1 : whole;
  }
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rounded % 10)));
    rounded /= 10;
  } while (rounded != 0);
  return digits;
}

}  // namespace

std::string RightAligned(std::string_view text, int width) {
  std::string out;
  if (width > static_cast<int>(text.size())) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

std::string IntegerText(long value, int width) { return RightAligned(std::to_string(value), width); }

std::string FixedText(long double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return RightAligned("NAN", width);
  if (std::isinf(value)) return RightAligned(value < 0 ? "-INF" : "INF", width);
  long double magnitude = fabsl(value);
  std::string digits;
  if (magnitude >= 1e18L || decimals > 18) {
    // Such values are whole numbers or need no exact halving: printf is exact here.
    char buffer[6000];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, magnitude);
    digits = buffer;
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  } else if (magnitude == 0) {
    digits = "0";
  } else {
    digits = ScaledDigits(magnitude, decimals);
  }
  if (static_cast<int>(digits.size()) <= decimals) {
    digits.insert(0, static_cast<std::size_t>(decimals + 1 - digits.size()), '0');
  }
  std::string text = digits;
  if (decimals > 0) text.insert(text.size() - decimals, ".");
  bool allZero = digits.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !allZero) text.insert(0, "-");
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
