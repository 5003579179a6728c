// A data field as a number: the point rules, then the plain decimal or,
// for every other form, TextToStoredReal.
#include "base/field_number.h"

#include "base/plain_decimal.h"

std::string_view ApplyPointRules(DataField& field) {
  char* start = field.TextBegin();
  std::size_t length = static_cast<std::size_t>(field.length);
  if (length > 0 && start[0] == '.') {
    --start;
    *start = '0';
    ++length;
  }
  if (length > 0 && start[length - 1] == '.') start[length++] = '0';
  return {start, length};
}

bool ConvertField(DataField& field, StoredReal& value) {
  const std::string_view text = ApplyPointRules(field);
  PlainDecimal decimal;
  if (ParsePlainDecimal(text, decimal) && RoundPlainDecimal(decimal, value)) return true;
  return TextToStoredReal(text, value);
}
