#include "base/command_options.h"

CommandOptions commandOptions;

bool ParseRecordLimit(std::string_view text, int& limit) {
  if (text.empty() || text.size() > 8) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < MaxCases || value > LargestCaseCapacity) return false;
  limit = value;
  return true;
}

