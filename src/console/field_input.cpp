// The field input routines: a text field with its editing keys, the
// integer and real fields built on it with their refusal message, and the
// one-key choice.
#include "console/field_input.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/answer_source.h"
#include "console/console.h"
#include "console/formatting.h"
#include "console/screen_setup.h"

namespace {

constexpr std::string_view kInvalidNumber = "Invalid Number. Press any key...";
constexpr int kFieldTextLimit = 80;
constexpr int kRealFieldLength = 10;

int UpperCase(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

void DrawField(const std::string& text, int maxLength, int x0, int y0, int position) {
  ConsoleGoto(x0, y0);
  ConsoleWrite(text);
  if (static_cast<int>(text.size()) < maxLength) {
    ConsoleWrite(std::string(maxLength - text.size(), '_'));
  }
  ConsoleGoto(x0 + position - 1, y0);
}

// The message of an invalid number, or only the beep where it has no room.
void RefuseNumber(int x0, int y0) {
  if (x0 + 33 <= 80) {
    SetColour(Colour::Field);
    ConsoleGoto(x0, y0);
    ConsoleWrite(kInvalidNumber);
    Beep();
    WaitForKey();
    SetColour(Colour::Text);
    ConsoleGoto(x0, y0);
    ConsoleWrite(std::string(33, ' '));
  } else {
    Beep();
  }
}

// The validity rule of the integer field: an optional sign and digits, a
// 32-bit value.
bool ParseFieldInteger(std::string_view text, long& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at == text.size()) return false;
  long magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude > 2147483648L) return false;  // beyond a 32-bit value
  }
  value = negative ? -magnitude : magnitude;
  return value >= -2147483648L && value <= 2147483647L;
}

// The loop of both number fields: the text edited at (x0, y0) until
// `accept` takes it, each refusal told by the message or the beep.
template <typename Accept>
void ReadNumberText(std::string& text, std::string_view allowed, int maxLength, const Question& question,
                    std::string_view kind, Accept accept) {
  const int x0 = ConsoleColumn();
  const int y0 = ConsoleRow();
  for (;;) {
    ConsoleGoto(x0, y0);
    ReadTextField(text, allowed, maxLength, question);
    if (accept(text)) return;
    if (AnswerRefused(question, "\"" + text + "\" is not " + std::string(kind))) continue;
    RefuseNumber(x0, y0);
  }
}

// The field with its final text, as Enter leaves it.
void ShowFinalText(const std::string& text, int maxLength, int x0, int y0) {
  ShowEditCursor(false);
  SetCursorShape(consoleState.hiddenShape);
  ConsoleGoto(x0, y0);
  ConsoleWrite(std::string(maxLength, ' '));
  ConsoleGoto(x0, y0);
  ConsoleWrite(text);
  SetColour(Colour::Text);
}

// A file's answer to a text field is held to what could be typed there.
void CheckGivenText(std::string& text, std::string_view allowed, int maxLength, const Question& question) {
  for (char& c : text) {
    c = static_cast<char>(UpperCase(static_cast<unsigned char>(c)));
    const bool printable = c >= 32 && c <= 126;
    if (!printable || (!allowed.empty() && allowed.find(c) == std::string_view::npos)) {
      AnswerRefused(question, "\"" + text + "\" holds a character that cannot be typed in its field");
    }
  }
  if (static_cast<int>(text.size()) > std::min(maxLength, kFieldTextLimit)) {
    AnswerRefused(question, "\"" + text + "\" is longer than its field of " + std::to_string(maxLength) +
                                " characters");
  }
}

// A non-zero default with the given decimals, or with as many more as it
// needs to read back as the same stored real while it fits the field: with
// only 3, Enter would store 0.063 for 0.0625.
std::string DefaultRealText(StoredReal value, int decimals) {
  for (int d = decimals;; ++d) {
    std::string text = FixedText(value, 0, d);
    if (static_cast<int>(text.size()) > kRealFieldLength) break;
    StoredReal readBack = 0;
    if (TextToStoredReal(text, readBack) && readBack == value) return text;
  }
  return FixedText(value, 0, decimals);
}

}  // namespace

void ReadTextField(std::string& text, std::string_view allowed, int maxLength, const Question& question) {
  ConsoleShowPrompt();
  if (static_cast<int>(text.size()) > kFieldTextLimit) text.resize(kFieldTextLimit);
  SetColour(Colour::Field);
  const int x0 = ConsoleColumn();
  const int y0 = ConsoleRow();
  AnswerOrigin origin = AnswerOrigin::Typed;
  std::optional<std::string> given = TakeAnswer(question, origin);
  if (origin != AnswerOrigin::Typed) {
    if (origin == AnswerOrigin::File) {
      CheckGivenText(*given, allowed, maxLength, question);
      text = *given;
    } else if (text.empty()) {
      text = question.fallback;
    }
    ShowFinalText(text, maxLength, x0, y0);
    NoteAnswer(question, text);
    return;
  }
  bool insert = false;
  ShowEditCursor(false);
  int position = static_cast<int>(text.size()) + 1;
  for (;;) {
    DrawField(text, maxLength, x0, y0, position);
    int key = UpperCase(ReadKeyCode());
    const int length = static_cast<int>(text.size());
    switch (key) {
      case KeyCode::Home: position = 1; break;
      case KeyCode::End: position = length + 1; break;
      case KeyCode::Ins:
        insert = !insert;
        ShowEditCursor(insert);
        break;
      case KeyCode::Left: if (position > 1) --position; break;
      case KeyCode::Right: if (position <= length) ++position; break;
      case KeyCode::Backspace:
        if (position > 1) {
          text.erase(position - 2, 1);
          --position;
        }
        break;
      case KeyCode::Del: if (position <= length) text.erase(position - 1, 1); break;
      case KeyCode::Esc:
        text.clear();
        position = 1;
        break;
      case KeyCode::Enter: {
        ShowFinalText(text, maxLength, x0, y0);
        NoteAnswer(question, text);
        return;
      }
      default: {
        if (key < 32 || key > 126 || length >= maxLength || length >= kFieldTextLimit) break;
        if (!allowed.empty() && allowed.find(static_cast<char>(key)) == std::string_view::npos) break;
        if (insert || position > length) {
          text.insert(text.begin() + (position - 1), static_cast<char>(key));
        } else {
          text[position - 1] = static_cast<char>(key);
        }
        ++position;
        break;
      }
    }
  }
}

std::int16_t ReadInteger(std::int16_t defaultValue, std::int16_t low, std::int16_t high, const Question& question) {
  long lowest = low, highest = high;
  if (low == 0 && high == 0) {
    lowest = -32768;
    highest = 32767;
  }
  std::string text = defaultValue == 0 ? "" : std::to_string(defaultValue);
  long value = 0;
  const std::string kind = "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
  ReadNumberText(text, "-1234567890", 7, question, kind, [&](const std::string& typed) {
    return ParseFieldInteger(typed, value) && lowest <= value && value <= highest;
  });
  return static_cast<std::int16_t>(value);
}

StoredReal ReadReal(StoredReal defaultValue, int decimals, const Question& question) {
  const std::string shown = defaultValue == StoredReal(0) ? "" : DefaultRealText(defaultValue, decimals);
  std::string text = shown;
  StoredReal value = 0;
  ReadNumberText(text, ".-+1234567890eE", kRealFieldLength, question, "a number", [&](const std::string& typed) {
    if (!shown.empty() && typed == shown) {
      value = defaultValue;  // kept exactly, also where the field cannot show all of it
      return true;
    }
    return TextToStoredReal(typed, value);
  });
  return value;
}

char ReadChoice(char defaultChoice, std::string_view choices, const Question& question) {
  ConsoleShowPrompt();
  AnswerOrigin origin = AnswerOrigin::Typed;
  std::optional<std::string> given = TakeAnswer(question, origin);
  // The key that a file's answer or the default stands for.
  int givenKey = 0;
  if (origin == AnswerOrigin::File) {
    const int letter = given->size() == 1 ? UpperCase(static_cast<unsigned char>((*given)[0])) : 0;
    if (letter == 0 || choices.find(static_cast<char>(letter)) == std::string_view::npos) {
      AnswerRefused(question, "\"" + *given + "\" is not one of the answers " + std::string(choices));
    }
    givenKey = letter;
  } else if (origin == AnswerOrigin::Default) {
    // A yes or no without a default: the answer that adds nothing.
    if (defaultChoice == 0 && choices != "YN") AnswerRefused(question, {});
    givenKey = defaultChoice != 0 ? KeyCode::Enter : 'N';
  }
  SetCursorShape(consoleState.normalShape);
  SetColour(Colour::Field);
  const int x0 = ConsoleColumn();
  const int y0 = ConsoleRow();
  if (defaultChoice != 0) {
    ConsoleWrite("[");
    ConsoleWrite(std::string_view(&defaultChoice, 1));
    ConsoleWrite("]");
  }
  char result = 0;
  for (;;) {
    int key = givenKey != 0 ? givenKey : UpperCase(ReadKeyCode());
    givenKey = 0;
    if (key == KeyCode::Enter && defaultChoice != 0) {
      result = defaultChoice;
      break;
    }
    if (key >= 1 && key <= 255 && choices.find(static_cast<char>(key)) != std::string_view::npos) {
      result = static_cast<char>(key);
      ConsoleGoto(x0, y0);
      ConsoleWrite("[");
      ConsoleWrite(std::string_view(&result, 1));
      ConsoleWrite("]");
      break;
    }
  }
  SetColour(Colour::Text);
  ShowEditCursor(false);
  SetCursorShape(consoleState.hiddenShape);
  NoteAnswer(question, std::string(1, result));
  return result;
}
