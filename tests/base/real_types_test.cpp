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

// The 48-bit real's shortest decimal: the fewest digits that read back as
// the same 48-bit value (not the 17 of the double it is held in), in the
// form std::to_chars gives a double. The expected texts come from exact
// fractions (Python): the 48-bit rounding, then at each length the decimals
// on either side of the value.
TEST(ShortestText, TheFewestDigitsThatReadBackAsTheSame48BitReal) {
  const struct {
    const char* typed;  // read as the 48-bit real, in either build
    double computed;    // else, when typed is null: this double rounded to 48 bits
    const char* expected;
  } cases[] = {
      {"0.3", 0, "0.3"},  // held in the double 0.3000000000001819
      {"0.1", 0, "0.1"},
      {"-2.675", 0, "-2.675"},
      {"123.456", 0, "123.456"},
      {"1234567.890123", 0, "1234567.890123"},
      {"0.75", 0, "0.75"},
      {"100", 0, "100"},
      {"1e-05", 0, "1e-05"},  // scientific where it is the shorter
      {"1e20", 0, "1e+20"},
      {"3e-39", 0, "3e-39"},
      {"1.7014118346031449E38", 0, "1.701411834603e+38"},  // the largest value
      {"123456789012345", 0, "123456789012400"},
      {nullptr, 1.0 / 3.0, "0.3333333333335"},
      {nullptr, 2.0 / 7.0, "0.285714285714"},
      {nullptr, 1.4142135623730951, "1.414213562373"},
      {nullptr, 0.006737946999085467, "0.00673794699909"},
      {nullptr, 0.0, "0"},
  };
  for (const auto& c : cases) {
    Real48 value(c.computed);
    if (c.typed != nullptr) {
      std::string_view text = c.typed;
      const bool negative = text[0] == '-';
      if (negative) text.remove_prefix(1);
      ASSERT_TRUE(RealTraits<Real48>::FromDecimal(text, value)) << c.typed;
      if (negative) value = -value;
    }
    EXPECT_EQ(RealTraits<Real48>::ShortestText(value), c.expected) << (c.typed ? c.typed : "") << " " << c.computed;
  }
}

// Any 48-bit value, from the smallest exponent to the largest: its text
// reads back as itself and has at most the 14 significant digits that 40
// bits can need.
TEST(ShortestText, EveryTextReadsBackAsItsValue) {
  std::uint64_t state = 88172645463325252ull;
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const double fraction = 1.0 + static_cast<double>(state >> 12) * 0x1p-52;
    const int exponent = static_cast<int>(state % 252) - 127;
    const Real48 value(std::ldexp(fraction, exponent) * ((state >> 11) % 2 ? -1 : 1));
    const std::string text = RealTraits<Real48>::ShortestText(value);
    std::string_view magnitude = text;
    if (magnitude[0] == '-') magnitude.remove_prefix(1);
    Real48 back;
    ASSERT_TRUE(RealTraits<Real48>::FromDecimal(magnitude, back)) << text;
    ASSERT_EQ(text[0] == '-' ? (-back).ToDouble() : back.ToDouble(), value.ToDouble()) << text;
    std::string digits(magnitude.substr(0, magnitude.find('e')));
    std::erase(digits, '.');
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    ASSERT_LE(digits.size(), 14u) << text;
  }
}

}  // namespace
