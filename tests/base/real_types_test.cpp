#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "base/real48.h"
#include "base/real_types.h"

namespace {

using Bytes = std::array<std::uint8_t, 6>;

TEST(Real48Format, ByteLayout) {
  struct Case {
    double value;
    Bytes bytes;
  } cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {1.0E30, {0xE4, 0x04, 0xCD, 0xC9, 0xF2, 0x49}},
      {0.0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Real48(c.value).ToBytes(), c.bytes) << c.value;
    EXPECT_EQ(Real48::FromBytes(c.bytes).ToDouble(), Real48(c.value).ToDouble()) << c.value;
  }
}

TEST(Real48Format, KeepsThirtyNineFractionBitsAndRoundsToEven) {
  EXPECT_EQ(Real48(1.0 + std::ldexp(1.0, -39)).ToDouble(), 1.0 + std::ldexp(1.0, -39));
  EXPECT_EQ(Real48(1.0 + std::ldexp(1.0, -40)).ToDouble(), 1.0);  // tie, to even
  EXPECT_EQ(Real48(1.0 + 3 * std::ldexp(1.0, -40)).ToDouble(), 1.0 + std::ldexp(1.0, -38));
  EXPECT_EQ(Real48(std::ldexp(1.0, -129)).ToDouble(), 0.0);  // below the smallest exponent
  EXPECT_FALSE(Real48::Holds(std::ldexp(1.0, 128)));
  EXPECT_TRUE(Real48::Holds(1.7E38));
}

TEST(DecimalNumber, Syntax) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"5", true},     {"-0.5", true},  {"+1", true},    {"2E3", true},  {"2e-3", true},
      {"1E+5", true},  {".5", false},   {"5.", false},   {"-.5", false}, {"1.2.3", false},
      {"1E", false},   {"", false},     {"-", false},    {"1-", false},  {"1\t2", false},
      {"0x10", false}, {"inf", false},  {"1 ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDecimalNumber(c.text), c.valid) << '"' << c.text << '"';
}

TEST(DecimalNumber, ConvertsAndRefusesWhatTheRealCannotHold) {
  StoredReal value = 0;
  ASSERT_TRUE(TextToStoredReal("-12.5", value));
  EXPECT_EQ(value, StoredReal(-12.5));
  EXPECT_FALSE(TextToStoredReal("1E39", value));
  EXPECT_FALSE(TextToStoredReal("-1E400", value));
  // 3E38 fits a single but not the 48-bit real's exponent.
  EXPECT_EQ(TextToStoredReal("3E38", value), RealBits == 87);
  ASSERT_TRUE(TextToStoredReal("1E-60", value));
  EXPECT_EQ(value, StoredReal(0));
}

// Precision: the difference between the builds that reaches every report.
TEST(DecimalNumber, ValuesApartBeyondSinglePrecision) {
  StoredReal a = 0, b = 0;
  ASSERT_TRUE(TextToStoredReal("1.000000001", a));
  ASSERT_TRUE(TextToStoredReal("1", b));
  if (RealBits == 87) EXPECT_EQ(a, b);
  else EXPECT_NE(a, b);
}

TEST(DecimalNumber, RoundsCorrectlyAtHalfwayPoints) {
  StoredReal value = 0;
  if (RealBits == 87) {
    ASSERT_TRUE(TextToStoredReal("16777217", value));  // halfway: to even
    EXPECT_EQ(value, 16777216.0f);
    ASSERT_TRUE(TextToStoredReal("16777217.000001", value));
    EXPECT_EQ(value, 16777218.0f);
    return;
  }
  // 1 + 2^-40 lies halfway between two 48-bit values; a double cannot tell
  // a decimal slightly above or below it from the midpoint itself.
  const double up = 1.0 + std::ldexp(1.0, -39);
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"1.0000000000009094947017729282379150390625", 1.0},
      {"1.00000000000090949470177292823791503906250001", up},
      {"1.00000000000090949470177292823791503906249999", 1.0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(TextToStoredReal(c.text, value)) << c.text;
    EXPECT_EQ(static_cast<double>(value), c.expected) << c.text;
  }
}

}  // namespace
