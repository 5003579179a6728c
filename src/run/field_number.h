// A data field as a number.
#pragma once

#include "run/data_reading.h"
#include "run/real_types.h"

// The point rules, then the number syntax and the correctly rounded value,
// exactly as TextToStoredReal gives them. False when the field is not a
// number or lies outside the range of StoredReal.
bool ConvertField(DataField& field, StoredReal& value);
