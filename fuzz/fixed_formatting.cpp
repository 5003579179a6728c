// The fixed-point text of a real (the report's one number rule) against an
// exact model: |value| x 10^decimals rounded half away from zero on the
// exact binary value, the point before the last `decimals` digits, a minus
// sign for a negative value, right-aligned in `width`. The values come as
// the build's stored real, as a double, and as an extended real.
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "base/real_types.h"
#include "console/formatting.h"
#include "exact_numbers.h"
#include "fuzz_support.h"

namespace {

// Six bytes as the program's stored real: a single takes the first four.
template <typename Real>
struct StoredBytes;
template <>
struct StoredBytes<float> {
  static long double Value(const std::array<std::uint8_t, 6>& bytes) {
    float single = 0;
    std::memcpy(&single, bytes.data(), sizeof single);
    return single;
  }
};
template <>
struct StoredBytes<Real48> {
  static long double Value(const std::array<std::uint8_t, 6>& bytes) { return Real48::FromBytes(bytes).ToDouble(); }
};

std::string ModelText(long double value, int width, int decimals) {
  std::string text = RoundedScaledDigits(value, decimals);
  if (decimals > 0) text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
  if (value < 0) text.insert(0, "-");
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string Shown(long double value, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.21Lg width %d decimals %d", value, width, decimals);
  return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputBytes input(data, size);
  const int kind = input.Byte() % 3;
  const int width = input.Byte() % 32;
  const int decimals = input.Byte() % 41;
  long double value = 0;
  if (kind == 0) {
    std::array<std::uint8_t, 6> bytes{};
    for (auto& b : bytes) b = input.Byte();
    value = StoredBytes<StoredReal>::Value(bytes);
  } else if (kind == 1) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t{input.Byte()} << (8 * i);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    value = d;
  } else {
    unsigned char bytes[sizeof(long double)] = {};
    for (int i = 0; i < 10; ++i) bytes[i] = input.Byte();
    // The explicit integer bit as the exponent says: no unnormal encodings.
    const bool normal = (bytes[8] | (bytes[9] & 0x7F)) != 0;
    bytes[7] = static_cast<unsigned char>(normal ? bytes[7] | 0x80 : bytes[7] & 0x7F);
    std::memcpy(&value, bytes, sizeof value);
  }
  if (!std::isfinite(value)) return 0;
  const std::string expected = ModelText(value, width, decimals);
  FUZZ_CHECK(FixedText(value, width, decimals) == expected,
             Shown(value, width, decimals) + ": \"" + FixedText(value, width, decimals) + "\", not \"" + expected + "\"");
  if (kind == 0) {
    const StoredReal stored = StoredReal(value);
    FUZZ_CHECK(RealText(stored, static_cast<std::int16_t>(width), static_cast<std::int16_t>(decimals)) ==
                   expected.substr(0, 80),
               Shown(value, width, decimals) + ": the stored real's text");
  }
  return 0;
}
