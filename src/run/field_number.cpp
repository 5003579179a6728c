// A data field as a number: the point rules, then the plain decimal or,
// for every other form, TextToStoredReal.
#include "run/field_number.h"

#include "run/plain_decimal.h"

bool ConvertField(DataField& field, StoredReal& value) {
  const std::string_view text = ApplyPointRules(field);
  PlainDecimal decimal;
  if (ParsePlainDecimal(text, decimal) && RoundPlainDecimal(decimal, value)) return true;
  return TextToStoredReal(text, value);
}
