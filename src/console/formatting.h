// Numbers, dates and times as text, and notices broken into screen lines.
// Every number in the reports is written by FixedText: fixed-point, halves
// rounded away from zero on the exact binary value, right-aligned in its
// field, widening it when it does not fit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/real_types.h"

std::string FixedText(long double value, int width, int decimals);
// The same text written into out[0 .. capacity), with no storage taken:
// its length, or -1 when it does not fit there or needs the full decimal
// expansion of the value (then FixedText gives it).
int FormatFixed(char* out, int capacity, long double value, int width, int decimals);
inline std::string FixedText(Real48 value, int width, int decimals) {
  return FixedText(static_cast<long double>(value.ToDouble()), width, decimals);
}

// Text right-aligned in a field of `width` (never cut).
std::string RightAligned(std::string_view text, int width);
// An integer right-aligned in a field of `width`.
std::string IntegerText(long value, int width);

// A notice's text broken at blanks into lines of at most 79 characters: a
// line of 80 would move the cursor on by itself. Only a longer word is cut.
std::vector<std::string> WrappedLines(std::string_view text);

// The plot's axis-label writers.
std::string IntText(std::uint16_t value, std::int16_t width);
std::string RealText(StoredReal value, std::int16_t width, std::int16_t decimals);

struct ClockReading {
  int year, month, day;
  int hour, minute, second, hundredths;
};

// The system clock, behind a seam so that tests fix the moment.
ClockReading ReadClock();
void FixClockForTests(const ClockReading* reading);  // nullptr: the real clock again

std::string DateText();
std::string TimeText();
std::string DateTextFor(const ClockReading& reading);
std::string TimeTextFor(const ClockReading& reading);
