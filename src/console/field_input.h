// The four ways an answer is typed: a text field with editing keys, an
// integer, a real number and a one-key choice. Each keeps the user in the
// field until the answer is acceptable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/real_types.h"
#include "console/answer_source.h"

// Each takes the answer to `question` from the run's answer source when
// that holds it (see console/answer_source.h), and reads keys otherwise.

// `allowed` empty admits every printable character.
void ReadTextField(std::string& text, std::string_view allowed, int maxLength, const Question& question = {});
// low = high = 0: no bounds but the 16-bit range.
std::int16_t ReadInteger(std::int16_t defaultValue, std::int16_t low, std::int16_t high,
                         const Question& question = {});
StoredReal ReadReal(StoredReal defaultValue, int decimals, const Question& question = {});
// `defaultChoice` 0: Enter is not an answer.
char ReadChoice(char defaultChoice, std::string_view choices, const Question& question = {});
