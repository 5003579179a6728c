// A data field and the number it stands for.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/real_types.h"

constexpr int MaxFieldLength = 255;

// One field as read: at most 255 characters, with room for the zeros that
// the point rules put before and after it.
struct DataField {
  static constexpr std::size_t TextStart = 1;
  char storage[TextStart + MaxFieldLength + 1] = {};
  int length = 0;
  char* TextBegin() { return storage + TextStart; }
  std::string_view Text() const { return {storage + TextStart, static_cast<std::size_t>(length)}; }
};

// The field as the number syntax sees it: a leading point gets a 0 before
// it, a trailing point a 0 after it.
std::string_view ApplyPointRules(DataField& field);

// The point rules, then the number syntax and the correctly rounded value,
// exactly as TextToStoredReal gives them. False when the field is not a
// number or lies outside the range of StoredReal.
bool ConvertField(DataField& field, StoredReal& value);
