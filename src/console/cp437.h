// The PC character set shown with its Unicode forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of a code page 437 byte; control codes 1 to 31
// are shown as the PC's glyphs, 0 as a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string Cp437ToUtf8(std::string_view text);
