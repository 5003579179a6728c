/*
 * Holds the run's one options record and checks a record limit given as text.
 */
#include "base/command_options.h"

#include <algorithm>

CommandOptions commandOptions;

bool ParseRecordLimit(std::string_view text, int& limit) {
  if (text.empty()) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Each digit past the cap gives 10000001 again, which the range test refuses.
    value = std::min(value * 10 + (c - '0'), static_cast<long long>(LargestCaseCapacity) + 1);  // no overflow
  }
  if (value < MaxCases || value > LargestCaseCapacity) return false;
  limit = static_cast<int>(value);
  return true;
}

