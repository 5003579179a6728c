// Numbers, dates and times as text: the report's one fixed-point rule,
// the plot's axis labels and the clock texts of the page headers.
#include "console/formatting.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <sys/time.h>

namespace {

std::optional<ClockReading> fixedClock;

// The decimal digits of |value| x 10^decimals rounded half away from
// zero, decided on the exact binary value: a binary fraction with k
// fraction bits ends after k decimals, so printing that many decimals
// shows the value exactly and the first dropped digit settles the rounding.
std::string RoundedDigits(long double magnitude, int decimals) {
  int exponent = 0;
  frexpl(magnitude, &exponent);  // magnitude < 2^exponent
  // Below 2^(-4d-2) < 0.5 x 10^-d the value rounds to zero.
  if (magnitude == 0 || exponent < -4 * decimals - 2) return std::string(decimals + 1, '0');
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
