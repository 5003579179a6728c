// FixedText takes an integer path for the magnitudes a report shows; it
// must give the digits of the exact binary value, rounded half away from
// zero, as the full decimal expansion does.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "console/formatting.h"

namespace {

// The rule itself: every decimal of the binary value, then rounded.
std::string Reference(long double value, int decimals) {
  int exponent = 0;
  frexpl(value, &exponent);
  const int exact = std::max(decimals + 1, LDBL_MANT_DIG - exponent);
  std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*Lf", exact, fabsl(value))) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*Lf", exact, fabsl(value));
  text.resize(text.find('.') + 1 + static_cast<std::size_t>(exact));
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
  if (text[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) digits.insert(digits.begin(), '1');
    else ++digits[at - 1];
  }
  while (digits.size() > static_cast<std::size_t>(decimals) + 1 && digits[0] == '0') digits.erase(0, 1);
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
  return (value < 0 ? "-" : "") + digits;
}

TEST(FixedTextExactness, HalvesRoundAwayFromZeroOnTheBinaryValue) {
  const struct {
    long double value;
    int decimals;
    const char* text;
  } cases[] = {{0.125L, 2, "0.13"}, {2.5L, 0, "3"},    {-0.375L, 2, "-0.38"}, {0.1L, 1, "0.1"},
               {1.005, 2, "1.00"},  {0.045, 2, "0.04"}, {99.995L, 2, "100.00"}, {1e-30L, 3, "0.000"}};
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.value, 0, c.decimals), c.text) << c.text;
}

TEST(FixedTextExactness, AgreesWithTheFullExpansionAcrossMagnitudes) {
  unsigned state = 7;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 4;
  };
  int checked = 0;
  for (int exponent = -45; exponent <= 100; exponent += 1) {
    for (int k = 0; k < 40; ++k) {
      const long double mantissa = 1.0L + static_cast<long double>(next()) / 268435456.0L;
      long double value = ldexpl(mantissa, exponent);
      if (k % 3 == 0) value = static_cast<float>(value);   // a stored single
      if (k % 3 == 1) value = static_cast<double>(value);
      if (k % 2 == 0) value = -value;
      if (!std::isfinite(static_cast<float>(value)) && k % 3 == 0) continue;
      for (int decimals : {0, 1, 2, 3, 5, 8, 12, 20, 27, 30}) {
        ASSERT_EQ(FixedText(value, 0, decimals), Reference(value, decimals))
            << static_cast<double>(value) << " with " << decimals;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 50000);
}

TEST(FixedTextExactness, FullSignificandsExactHalvesAndTheEdgesOfTheIntegerPath) {
  std::mt19937_64 random(16);
  int checked = 0;
  for (int round = 0; round < 4000; ++round) {
    const int decimals = static_cast<int>(random() % 29);
    long double value = 0;
    switch (round % 4) {
      case 0:  // every bit of the 64-bit significand used
        value = ldexpl(static_cast<long double>(random() | (std::uint64_t{1} << 63)),
                       static_cast<int>(random() % 200) - 160);
        break;
      case 1:  // an exact half of the last decimal kept
        value = (static_cast<long double>(random() % 2000001) + 0.5L) / powl(10.0L, decimals % 6) / 2.0L;
        break;
      case 2:  // near the top of the 128-bit product and beyond it
        value = ldexpl(1.0L + static_cast<long double>(random() % 1000) / 1024.0L,
                       60 + static_cast<int>(random() % 60));
        break;
      default:  // far below the last decimal, denormals included
        value = ldexpl(static_cast<long double>(random()), -16400 + static_cast<int>(random() % 16300));
        break;
    }
    if (random() % 2 == 0) value = -value;
    for (int width : {0, 9, 40}) {
      const std::string expected = Reference(value, decimals);
      const std::string aligned =
          width > static_cast<int>(expected.size()) ? std::string(width - expected.size(), ' ') + expected : expected;
      ASSERT_EQ(FixedText(value, width, decimals), aligned) << static_cast<double>(value) << " with " << decimals;
      char out[64];
      const int length = FormatFixed(out, sizeof out, value, width, decimals);
      if (length >= 0) {
        ASSERT_EQ(std::string(out, static_cast<std::size_t>(length)), aligned) << static_cast<double>(value);
        ++checked;
      } else {
        // Only what needs more room or the full expansion is refused.
        ASSERT_TRUE(aligned.size() > sizeof out || decimals > 27 || fabsl(value) * powl(10.0L, decimals) >= 1e38L)
            << aligned;
      }
    }
  }
  EXPECT_GT(checked, 8000);
}

}  // namespace
