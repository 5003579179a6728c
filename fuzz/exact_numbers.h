// Exact arithmetic for the fuzz targets' models: natural numbers of any
// size, decimals held as digits x 10^exponent, and binary values as
// integer x 2^exponent, compared without rounding.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A natural number in 32-bit limbs, least significant first.
class Natural {
 public:
  Natural() = default;
  explicit Natural(std::uint64_t value) {
    while (value) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }
  bool IsZero() const { return limbs_.empty(); }

  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend = 0) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      carry += static_cast<std::uint64_t>(limb) * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }
  void MultiplyByPowerOfTen(long n) {
    for (; n >= 9; n -= 9) MultiplyAdd(1000000000u);
    for (; n > 0; --n) MultiplyAdd(10u);
  }
  void ShiftLeft(long bits) {
    if (IsZero() || bits <= 0) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
    const int rest = static_cast<int>(bits % 32);
    if (rest) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
      }
      if (carry) limbs_.push_back(carry);
    }
  }
  // The quotient by 2^bits, and whether the remainder is at least half of
  // 2^bits.
  bool ShiftRightRoundingHalfUp(long bits) {
    if (bits <= 0) return false;
    const bool half = Bit(bits - 1);
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    if (whole >= limbs_.size()) {
      limbs_.clear();
      return half;
    }
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<long>(whole));
    const int rest = static_cast<int>(bits % 32);
    if (rest) {
      for (std::size_t i = 0; i < limbs_.size(); ++i) {
        limbs_[i] >>= rest;
        if (i + 1 < limbs_.size()) limbs_[i] |= limbs_[i + 1] << (32 - rest);
      }
    }
    Trim();
    return half;
  }
  void AddOne() {
    for (std::uint32_t& limb : limbs_) {
      if (++limb != 0) return;
    }
    limbs_.push_back(1);
  }
  std::string Decimal() const {
    if (IsZero()) return "0";
    Natural n = *this;
    std::string digits;
    while (!n.IsZero()) {
      std::uint64_t remainder = 0;
      for (std::size_t i = n.limbs_.size(); i-- > 0;) {
        const std::uint64_t current = (remainder << 32) | n.limbs_[i];
        n.limbs_[i] = static_cast<std::uint32_t>(current / 1000000000u);
        remainder = current % 1000000000u;
      }
      n.Trim();
      for (int k = 0; k < 9; ++k) {
        digits.push_back(static_cast<char>('0' + remainder % 10));
        remainder /= 10;
      }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::reverse(digits.begin(), digits.end());
    return digits;
  }
  friend int Compare(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  bool Bit(long index) const {
    const std::size_t limb = static_cast<std::size_t>(index / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u);
  }
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// A finite binary value m x 2^e, m a 64-bit integer, from a long double.
struct Binary {
  std::uint64_t mantissa = 0;
  long exponent = 0;
  bool negative = false;
};
inline Binary ExactBinary(long double value) {
  Binary b;
  b.negative = std::signbit(value);
  int exponent = 0;
  const long double fraction = frexpl(fabsl(value), &exponent);
  b.mantissa = static_cast<std::uint64_t>(ldexpl(fraction, 64));
  b.exponent = exponent - 64;
  return b;
}

// A decimal digits x 10^exponent; `order` bounds it: 10^(order-1) <= value
// < 10^order when the digits are not zero.
struct Decimal {
  Natural digits;
  long exponent = 0;
  long order = 0;
  bool negative = false;
  bool zero = true;
};

// Reads [+-]digits[.digits][(E|e)[+-]digits]; false for anything else.
// Exponents beyond a million are held as a million, which decides every
// comparison with a finite long double all the same.
inline bool ParseDecimal(std::string_view text, Decimal& d) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t at = 0;
  d = {};
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) d.negative = text[at++] == '-';
  long significant = 0, fraction = 0, wholeDigits = 0;
  auto take = [&](char c) {
    if (c != '0' || significant > 0) {
      if (significant < 2000) {
        d.digits.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
        ++significant;
      } else {
        ++d.exponent;  // the targets' texts are shorter: never reached
      }
    }
  };
  while (at < text.size() && digit(text[at])) {
    take(text[at++]);
    ++wholeDigits;
  }
  if (wholeDigits == 0) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    const std::size_t first = at;
    while (at < text.size() && digit(text[at])) {
      take(text[at++]);
      ++fraction;
    }
    if (at == first) return false;
  }
  long power = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool minus = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) minus = text[at++] == '-';
    const std::size_t first = at;
    while (at < text.size() && digit(text[at])) {
      power = std::min(power * 10 + (text[at++] - '0'), 1000000L);
    }
    if (at == first) return false;
    if (minus) power = -power;
  }
  if (at != text.size()) return false;
  d.exponent += power - fraction;
  d.zero = d.digits.IsZero();
  d.order = significant + d.exponent;
  return true;
}

// Sign of |d| - |b| (the magnitudes).
inline int CompareMagnitudes(const Decimal& d, const Binary& b) {
  if (d.zero || b.mantissa == 0) return (d.zero ? 0 : 1) - (b.mantissa == 0 ? 0 : 1);
  Natural left = d.digits;
  Natural right(b.mantissa);
  if (d.exponent >= 0) left.MultiplyByPowerOfTen(d.exponent);
  else right.MultiplyByPowerOfTen(-d.exponent);
  if (b.exponent >= 0) right.ShiftLeft(b.exponent);
  else left.ShiftLeft(-b.exponent);
  return Compare(left, right);
}

// |value| x 10^decimals rounded half away from zero, as decimal digits
// with at least decimals + 1 of them.
inline std::string RoundedScaledDigits(long double value, int decimals) {
  const Binary b = ExactBinary(value);
  Natural n(b.mantissa);
  n.MultiplyByPowerOfTen(decimals);
  if (b.exponent >= 0) {
    n.ShiftLeft(b.exponent);
  } else if (n.ShiftRightRoundingHalfUp(-b.exponent)) {
    n.AddOne();
  }
  std::string digits = n.Decimal();
  if (digits.size() < static_cast<std::size_t>(decimals) + 1) {
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  }
  return digits;
}
