#include "base/program_end.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Text from outside (a field, a file name) on standard error: controls and
// bytes that are not UTF-8 are written escaped, UTF-8 characters as they are.
TEST(ProgramEnd, ControlBytesAreEscapedAndUtf8IsKept) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"REPORT.TXT", "REPORT.TXT"},
      {"\x1b[2J\x1b]0;OWNED\a", "\\x1b[2J\\x1b]0;OWNED\\x07"},
      {"A\0B"s, "A\\0B"},
      {"tab\there\nline\r", "tab\\x09here\\x0aline\\x0d"},
      {"\x7f", "\\x7f"},
      {"Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80", "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},  // a C1 control (CSI) written as UTF-8
      {"\x9b" "2J", "\\x9b2J"},           // and as a lone byte
      {"\xc3", "\\xc3"},                  // a character cut off
      {"\xc0\xaf", "\\xc0\\xaf"},         // an overlong form
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(EscapedControls(c.text), c.shown) << c.shown;
}

}  // namespace
