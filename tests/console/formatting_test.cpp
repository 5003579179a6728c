#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/real_types.h"
#include "console/formatting.h"

namespace {

StoredReal Stored(const char* text) {
  StoredReal value = 0;
  EXPECT_TRUE(TextToStoredReal(text, value)) << text;
  return value;
}

struct FixedCase {
  long double value;
  int width, decimals;
  const char* expected;
};

// Values with exact binary forms, so every build sees the same number.
TEST(FixedText, RoundsHalvesAwayFromZeroRightAlignsAndWidens) {
  const FixedCase cases[] = {
      {0.125L, 0, 2, "0.13"},      // printf's half-even gives 0.12
      {0.625L, 0, 2, "0.63"},
      {2.5L, 0, 0, "3"},
      {0.5L, 0, 0, "1"},
      {-2.5L, 0, 0, "-3"},
      {-0.125L, 6, 2, " -0.13"},
      {36, 5, 0, "   36"},
      {2.5L, 0, 3, "2.500"},
      {0, 4, 2, "0.00"},
      {-0.0L, 4, 2, "0.00"},
      {0.375L, 1, 0, "0"},
      {9.99609375L, 4, 2, "10.00"},  // the carry crosses the point and widens
      {99.5L, 2, 0, "100"},
      {-1234.25L, 4, 1, "-1234.3"},
      {12345.5L, 3, 1, "12345.5"},
      {-0.00048828125L, 0, 2, "-0.00"},  // a negative value keeps its sign
      {7, 0, -1, "7"},
      {std::ldexp(1.0L, 100), 0, 2, "1267650600228229401496703205376.00"},
      {std::ldexp(1.0L, 62) + 0.5L, 0, 0, "4611686018427387905"},
      // 2^-20 = 0.00000095367431640625: a tie at 19 decimals
      {std::ldexp(1.0L, -20), 0, 19, "0.0000009536743164063"},
      {std::ldexp(1.0L, -20), 0, 22, "0.0000009536743164062500"},
      {std::ldexp(1.0L, -300), 0, 3, "0.000"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FixedText(c.value, c.width, c.decimals), c.expected)
        << static_cast<double>(c.value) << " width " << c.width << " decimals " << c.decimals;
  }
}

struct StoredCase {
  const char* typed;
  int decimals;
  const char* single;  // VERTAL87: the 32-bit single
  const char* real48;  // VERTAL: the 48-bit real
};

// Decimal fractions are rounded on the value each build stores; the
// expected texts come from the exact binary values (Python fractions).
TEST(FixedText, RoundsTheStoredValueOfEachBuild) {
  const StoredCase cases[] = {
      {"0.1", 1, "0.1", "0.1"},
      {"0.1", 9, "0.100000001", "0.100000000"},  // 0.1f = 0.100000001490116...
      {"0.1", 15, "0.100000001490116", "0.100000000000023"},
      {"0.15", 1, "0.2", "0.2"},  // both stored above 0.15; the double is below
      {"1.45", 1, "1.5", "1.5"},
      {"-1.45", 1, "-1.5", "-1.5"},
      {"0.35", 1, "0.3", "0.3"},
      {"2.675", 2, "2.67", "2.67"},
      {"0.015", 2, "0.01", "0.02"},
      {"0.135", 2, "0.14", "0.13"},
      {"123456.7", 2, "123456.70", "123456.70"},
  };
  for (const StoredCase& c : cases) {
    EXPECT_EQ(FixedText(Stored(c.typed), 0, c.decimals), RealBits == 87 ? c.single : c.real48)
        << c.typed << " with " << c.decimals << " decimals";
  }
}

// The largest finite value of each build's stored real, every digit of it
// (the expansions of the exact binary values, from Python fractions).
TEST(FixedText, TheLargestStoredRealIsWrittenInFull) {
  const struct {
    int bits;
    const char* typed;
    const char* expected;
  } cases[] = {
      {87, "3.4028234663852886E38", "340282346638528859811704183484516925440.0"},  // (2 - 2^-23) 2^127
      {48, "1.7014118346031449E38", "170141183460314489226776631181521715200.0"},  // (2 - 2^-39) 2^126
  };
  for (const auto& c : cases) {
    if (c.bits != RealBits) continue;
    const StoredReal largest = Stored(c.typed);
    EXPECT_EQ(FixedText(largest, 0, 1), c.expected);
    // Above both largest values, held by neither build.
    StoredReal above = 0;
    EXPECT_FALSE(TextToStoredReal("3.5E38", above)) << c.typed;
  }
}

TEST(RealText, AxisLabelsAndTheEightyCharacterCut) {
  EXPECT_EQ(RealText(StoredReal(36), 5, 0), "   36");
  EXPECT_EQ(RealText(StoredReal(2.5), 0, 3), "2.500");
  EXPECT_EQ(RealText(StoredReal(2.5), 5, 0), "    3");
  EXPECT_EQ(RealText(StoredReal(-7.5), 0, 0), "-8");
  EXPECT_EQ(RealText(StoredReal(1), 100, 0).size(), 80u);
}

TEST(IntText, RightAlignedAndCutToFiveCharacters) {
  EXPECT_EQ(IntText(0, 3), "  0");
  EXPECT_EQ(IntText(100, 3), "100");
  EXPECT_EQ(IntText(12, 8), "     ");
  EXPECT_EQ(IntText(65535, 0), "65535");
  EXPECT_EQ(IntText(static_cast<std::uint16_t>(-1), 2), "65535");  // taken as unsigned
  EXPECT_EQ(IntText(42, -3), "42");
}

ClockReading Moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                    int hundredths = 0) {
  return {year, month, day, hour, minute, second, hundredths};
}

TEST(DateText, NamesTheTrueWeekday) {
  struct {
    ClockReading date;
    const char* expected;
  } cases[] = {
      {Moment(1988, 11, 14), "Monday, Nov 14, 1988"},
      {Moment(1988, 11, 5), "Saturday, Nov  5, 1988"},
      {Moment(1989, 3, 1), "Wednesday, Mar  1, 1989"},  // after February of a common year
      {Moment(1989, 2, 28), "Tuesday, Feb 28, 1989"},
      {Moment(2000, 2, 29), "Tuesday, Feb 29, 2000"},
      {Moment(2000, 3, 1), "Wednesday, Mar  1, 2000"},
      {Moment(1980, 1, 1), "Tuesday, Jan  1, 1980"},
      {Moment(2099, 12, 31), "Thursday, Dec 31, 2099"},
      {Moment(2024, 9, 30), "Monday, Sep 30, 2024"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTextFor(c.date), c.expected);
  EXPECT_EQ(DateTextFor(Moment(1988, 11, 5)).size(), 22u);
  EXPECT_EQ(DateTextFor(Moment(1989, 3, 15)).size(), 23u);
}

TEST(TimeText, EveryFieldInTwoDigits) {
  EXPECT_EQ(TimeTextFor(Moment(1989, 3, 1, 13, 7, 0, 0)), "13:07:00.00");
  EXPECT_EQ(TimeTextFor(Moment(1989, 3, 1, 9, 5, 3, 7)), "09:05:03.07");
  EXPECT_EQ(TimeTextFor(Moment(1989, 3, 1, 23, 59, 59, 99)), "23:59:59.99");
}

TEST(Clock, TheFixedMomentIsReadUntilReleased) {
  ClockReading moment = Moment(1989, 3, 1, 13, 7, 0, 0);
  FixClockForTests(&moment);
  EXPECT_EQ(DateText(), "Wednesday, Mar  1, 1989");
  EXPECT_EQ(TimeText(), "13:07:00.00");
  FixClockForTests(nullptr);
  ClockReading now = ReadClock();
  EXPECT_GE(now.year, 2020);
  EXPECT_LE(now.hundredths, 99);
}

}  // namespace
