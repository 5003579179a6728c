#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/key_decoding.h"

namespace {

std::vector<int> Keys(const std::string& script) {
  std::deque<int> keys = DecodeKeyScript(script);
  return {keys.begin(), keys.end()};
}

TEST(KeyDecoding, ScriptBytesBecomePcKeys) {
  struct Case {
    const char* script;
    std::vector<int> keys;
  } cases[] = {
      {"Ab", {'A', 'b'}},
      {"\r", {13}},
      {"\n", {13}},
      {"\r\n", {13}},            // one Enter
      {"\r\r", {13, 13}},
      {"\n\n", {13, 13}},
      {"\x7f", {8}},
      {"\b", {8}},
      {"\x1b[H", {0, 71}},
      {"\x1b[1~", {0, 71}},
      {"\x1b[7~", {0, 71}},
      {"\x1b[F", {0, 79}},
      {"\x1b[4~", {0, 79}},
      {"\x1b[8~", {0, 79}},
      {"\x1b[2~", {0, 82}},
      {"\x1b[3~", {0, 83}},
      {"\x1b[D\x1b[C", {0, 75, 0, 77}},
      {"\x1b", {27}},            // a lone Esc at the end
      {"\x1bX", {27, 'X'}},      // Esc not starting a sequence
      {"\x1b\x1b[D", {27, 0, 75}},
      {"\x1bOH", {27, 'O', 'H'}},  // ESC O belongs to terminals only
      {"\x1b[15~Z", {'Z'}},      // a function key the program has no use for
      {"\x1b[200~", {}},
      {"\x1b[[AB", {'B'}},       // a Linux console function key
      {"caf\xc3\xa9", {'c', 'a', 'f'}},  // UTF-8 bytes never reach a field
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.script), c.keys) << c.script;
  EXPECT_EQ(Keys(std::string("A\0B", 3)), (std::vector<int>{'A', 'B'}));
}

TEST(KeyDecoding, TerminalFormsAndALoneEscapeAfterAPause) {
  KeyDecoder decoder(true);
  std::deque<int> keys;
  for (unsigned char c : std::string("\x1bOH\x1bOF")) decoder.Feed(c, keys);
  EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{0, 71, 0, 79}));
  keys.clear();
  decoder.Feed(27, keys);
  EXPECT_TRUE(decoder.InSequence());
  EXPECT_TRUE(keys.empty());
  decoder.Flush(keys);  // nothing followed in time
  EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{27}));
}

}  // namespace
