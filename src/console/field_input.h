// The four ways an answer is typed: a text field with editing keys, an
// integer, a real number and a one-key choice. Each keeps the user in the
// field until the answer is acceptable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/real_types.h"

// `allowed` empty admits every printable character.
void ReadTextField(std::string& text, std::string_view allowed, int maxLength);
// low = high = 0: no bounds but the 16-bit range.
std::int16_t ReadInteger(std::int16_t defaultValue, std::int16_t low, std::int16_t high);
StoredReal ReadReal(StoredReal defaultValue, int decimals);
// `defaultChoice` 0: Enter is not an answer.
char ReadChoice(char defaultChoice, std::string_view choices);
