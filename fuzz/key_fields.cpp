// Key bytes, as a terminal or a key script sends them, decoded into PC key
// codes and typed into the field routines on the in-memory screen: a text
// field keeps at most its length of upper-case printable characters from
// its allowed set and leaves them in the field; an integer lies within its
// bounds; a choice is one of its letters or the default.
#include <string>

#include "console/cell_screen.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/screen_setup.h"
#include "fuzz_support.h"

namespace {

void CheckKeyCodes(const std::deque<int>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    FUZZ_CHECK(keys[i] >= 0 && keys[i] <= 255, "a key byte out of range");
    if (keys[i] == 0) {
      FUZZ_CHECK(i + 1 < keys.size() && keys[i + 1] >= 1 && keys[i + 1] <= 127,
                 "an extended key without its second code");
      ++i;
    }
  }
}

constexpr std::string_view kAllowedSets[] = {"", "-1234567890", ".-+1234567890eE", "YN", "ABC xyz"};
constexpr std::string_view kChoices[] = {"YN", "SPF", "RCSA", "yN", "A"};

void TextField(int column, int row, int maxLength, std::string_view allowed, bool filled) {
  std::string text = filled ? std::string("ABC").substr(0, static_cast<std::size_t>(maxLength)) : "";
  ConsoleGoto(column, row);
  ReadTextField(text, allowed, maxLength);
  FUZZ_CHECK(static_cast<int>(text.size()) <= maxLength, "a text longer than its field");
  for (char c : text) {
    FUZZ_CHECK(c >= 32 && c <= 126 && !(c >= 'a' && c <= 'z'), "a character that is never stored");
    FUZZ_CHECK(allowed.empty() || allowed.find(c) != std::string_view::npos || (filled && c >= 'A' && c <= 'C'),
               "a character outside the allowed set");
  }
  std::string shown = ConsoleScreen().RowText(row);  // trailing blanks dropped
  shown.resize(80, ' ');
  FUZZ_CHECK(shown.substr(static_cast<std::size_t>(column - 1), text.size()) == text, "the answer is not shown in its field");
  // An answer that reaches column 80 leaves the cursor wrapped to the next row, as the console does.
  if (column + static_cast<int>(text.size()) <= 80) {
    FUZZ_CHECK(ConsoleColumn() == column + static_cast<int>(text.size()) && ConsoleRow() == row,
               "the cursor is not behind the answer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputBytes input(data, size);
  const std::uint8_t mode = input.Byte();
  const int column = 1 + input.Byte() % 80;
  const int maxLength = 1 + input.Byte() % (81 - column);
  const std::int16_t low = static_cast<std::int16_t>(input.Byte() | (input.Byte() << 8));
  const std::int16_t span = static_cast<std::int16_t>(input.Byte() | (input.Byte() << 8));
  FuzzDevice device(std::string(input.Rest()), mode & 1);
  CheckKeyCodes(device.Keys());
  ConsoleAttach(&device, (mode & 2) ? 43 : 25);
  SetupScreen();
  const int row = 2 + (mode >> 2) % 20;
  try {
    for (int call = 0;; ++call) {
      switch ((mode / 8 + call) % 4) {
        case 0:
          TextField(column, row, maxLength, kAllowedSets[call % 5], (call / 5) % 2);
          break;
        case 1: {
          const std::int16_t high = static_cast<std::int16_t>(std::min<int>(32767, low + (span & 0x7FFF)));
          ConsoleGoto(column, row);
          const std::int16_t value = ReadInteger(static_cast<std::int16_t>(call), low, high);
          if (low == 0 && high == 0) break;
          FUZZ_CHECK(low <= value && value <= high, "an integer outside its bounds");
          break;
        }
        case 2: {
          ConsoleGoto(column, row);
          const StoredReal value = ReadReal(StoredReal(call % 3 ? 12.5 : 0), 3);
          FUZZ_CHECK(std::isfinite(static_cast<double>(ToLongDouble(value))), "a real that is not finite");
          break;
        }
        default: {
          const std::string_view choices = kChoices[call % 5];
          const char defaultChoice = (call % 2) ? 0 : 'N';
          ConsoleGoto(column, row);
          const char answer = ReadChoice(defaultChoice, choices);
          FUZZ_CHECK((answer != 0 && choices.find(answer) != std::string_view::npos) || answer == defaultChoice,
                     "a choice that was not offered");
          break;
        }
      }
    }
  } catch (const InputEnded&) {
  }
  ConsoleAttach(nullptr, 25);
  return 0;
}
