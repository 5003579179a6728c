// The plain decimal, digits with an optional fraction and no exponent, the
// form nearly every data file uses: recognised and converted by one
// correctly rounded division of two exactly held values. Whatever is not
// such a decimal, or cannot be converted so, is left to TextToStoredReal.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/real_types.h"

struct PlainDecimal {
  std::uint64_t mantissa = 0;  // the digits, the point left out
  int fractionDigits = 0;
  bool negative = false;
};

// mantissa / 10^fractionDigits rounded once, in the stored real of either
// program; false where the operands are not both exact.
inline bool RoundPlainDecimalTo(const PlainDecimal& d, float& value) {
  static_assert(FLT_EVAL_METHOD == 0, "the division must round to single");
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  if (d.mantissa > (std::uint64_t{1} << 24) || d.fractionDigits > 10) return false;
  const float magnitude = static_cast<float>(d.mantissa) / kPowers[d.fractionDigits];
  // The sign as a bit: half the values of a data file may be negative, in no order.
  value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(magnitude) | std::uint32_t{d.negative} << 31);
  return true;
}

// For 48 bits the double quotient is rounded again, which is exact unless
// it lies half-way between two 48-bit values.
inline bool RoundPlainDecimalTo(const PlainDecimal& d, Real48& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (d.mantissa > (std::uint64_t{1} << 53) || d.fractionDigits > 22) return false;
  const double magnitude = static_cast<double>(d.mantissa) / kPowers[d.fractionDigits];
  const std::uint64_t low = std::bit_cast<std::uint64_t>(magnitude) & ((std::uint64_t{1} << 13) - 1);
  if (low == (std::uint64_t{1} << 12)) return false;
  value = Real48(std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | std::uint64_t{d.negative} << 63));
  return true;
}

inline bool RoundPlainDecimal(const PlainDecimal& d, StoredReal& value) { return RoundPlainDecimalTo(d, value); }

// [+-]digits[.digits], read one character at a time.
inline bool ParsePlainDecimal(std::string_view text, PlainDecimal& d) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t at = 0;
  d = {};
  d.negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
  const std::size_t first = at;
  while (at < text.size() && isDigit(text[at])) d.mantissa = d.mantissa * 10 + (text[at++] - '0');
  const std::size_t wholeDigits = at - first;
  if (at < text.size() && text[at] == '.') {
    const std::size_t point = ++at;
    while (at < text.size() && isDigit(text[at])) d.mantissa = d.mantissa * 10 + (text[at++] - '0');
    d.fractionDigits = static_cast<int>(at - point);
    if (d.fractionDigits == 0) return false;
  }
  return at == text.size() && wholeDigits > 0 && wholeDigits + d.fractionDigits <= 19;
}

#if defined(__SSE2__)
static_assert(std::endian::native == std::endian::little);

// Eight digit characters, the first in the lowest byte, as a number.
inline std::uint64_t EightDigits(std::uint64_t word) {
  word -= 0x3030303030303030;
  word = word * 10 + (word >> 8);
  return (((word & 0x000000FF000000FF) * 0x000F424000000064) +
          (((word >> 16) & 0x000000FF000000FF) * 0x0000271000000001)) >> 32;
}

// The n (0 to 8) digits of the sixteen characters low, high that end just
// before position `end`, the characters before them replaced by zeros.
inline std::uint64_t DigitsBefore(std::uint64_t low, std::uint64_t high, int end, int n) {
  if (n == 0) return 0;
  std::uint64_t word;
  if (end <= 8) word = low << (8 * (8 - end));
  else if (end < 16) word = (low >> (8 * (end - 8))) | (high << (8 * (16 - end)));
  else word = high;
  const std::uint64_t keep = ~std::uint64_t{0} << (8 * (8 - n));
  return EightDigits((word & keep) | (0x3030303030303030 & ~keep));
}

// Positions among sixteen bytes that may end a plain decimal: a comma or
// any byte up to the blank. The separators are among them; every other
// such byte (a tab, Ctrl-Z) is no part of a plain decimal, so whoever finds
// one first leaves the field to the field rules.
inline unsigned PossibleStops(__m128i bytes) {
  const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(' ')), bytes);
  const __m128i comma = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, comma)));
}

// The first `length` (1 to 16) of sixteen bytes as ParsePlainDecimal reads
// them, for at most 8 digits each side of the point, without a loop over
// the characters.
inline bool ParsePlainDecimalWide(__m128i bytes, int length, PlainDecimal& d) {
  const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
  const auto digits = static_cast<unsigned>(_mm_movemask_epi8(isDigit));
  const auto points = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))));
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(bytes));
  const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(bytes, bytes)));
  const char first = static_cast<char>(low & 0xFF);
  const int sign = first == '-' || first == '+' ? 1 : 0;
  const unsigned body = ((1u << length) - 1) & ~((1u << sign) - 1);
  const unsigned bodyPoints = points & body;
  if (((digits | points) & body) != body || (bodyPoints & (bodyPoints - 1)) != 0) return false;
  const int point = bodyPoints != 0 ? std::countr_zero(bodyPoints) : length;
  const int wholeDigits = point - sign;
  const int fractionDigits = bodyPoints != 0 ? length - point - 1 : 0;
  if (wholeDigits < 1 || wholeDigits > 8 || fractionDigits > 8) return false;
  if (bodyPoints != 0 && fractionDigits == 0) return false;
  static constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  d.mantissa = DigitsBefore(low, high, point, wholeDigits) * kTens[fractionDigits] +
               DigitsBefore(low, high, length, fractionDigits);
  d.fractionDigits = fractionDigits;
  d.negative = first == '-';
  return true;
}
#endif
