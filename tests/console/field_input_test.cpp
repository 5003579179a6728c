/*
 * Drives the text, integer, real and choice fields with scripted keys and compares both the
 * returned value and the screen they leave. A test attaches a console, writes a prompt, calls a
 * field routine and then inspects row 3, its attributes, the cursor, the bell count and the unread
 * keys. A script that ends before the field is finished raises InputEnded, which freezes the
 * screen in mid-edit for inspection. The console must exist before the prompt is written, and the
 * field starts wherever the prompt left the cursor.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/real_types.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/screen_setup.h"
#include "support/scripted_console.h"

namespace {

constexpr int kRow = 3;
// 32 characters long, which is why the attribute checks behind "Count? " run from column 8 to 39.
constexpr const char* kMessage = "Invalid Number. Press any key...";

// The question a dialog writes before it calls a field routine.
void Prompt(const std::string& prompt, int row = kRow) {
  // The prompt needs the ordinary text colour so that its 0F cells can be told from the field's 0E
  // cells on a colour display.
  SetColour(Colour::Text);
  ConsoleGoto(1, row);
  ConsoleWrite(prompt);
}

// Row gives a row without its trailing blanks, so an expected text must lose them too: "Name? "
// with an empty answer is compared as "Name?".
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// `count` attribute bytes of one value, as RowAttributes writes them.
std::string Attributes(const char* byte, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::string(byte);
  return text;
}

// The field is left as it is after Enter: the answer in the field colour
// over the whole width, the cursor hidden behind it, ordinary text again.
void ExpectFinishedField(const std::string& prompt, const std::string& answer, int width,
                         const char* what) {
  // Columns count from 1: the six characters of "Name? " put the field at column 7, and a width of
  // 8 ends it at column 14.
  const int x0 = static_cast<int>(prompt.size()) + 1;
  // The underscores that marked unused positions must be gone, leaving only prompt and answer.
  EXPECT_EQ(Row(kRow), TrimRight(prompt + answer)) << what;
  EXPECT_EQ(RowAttributes(kRow, x0, x0 + width - 1), Attributes("0E", width)) << what;
  EXPECT_EQ(ConsoleColumn(), x0 + static_cast<int>(answer.size())) << what;
  EXPECT_EQ(ConsoleScreen().CursorShape(), 0x2000) << what;
  EXPECT_EQ(ConsoleAttribute(), 0x0F) << what;
}

// The cursor starts behind the start text and in overwrite mode. Thus Left on "ABC" stands on C,
// and Backspace then removes B, giving "AC". A field at its maximum length refuses a letter in
// either mode, even one that would only replace another. A lone Esc empties the field, while Esc
// followed by a bracket sequence is an editing key.
TEST(ReadTextField, EditingKeys) {
  struct Case {
    const char* what;
    // An empty allowed set admits every printable character; otherwise a key is upper-cased first
    // and then looked up in the set.
    std::string start, allowed;
    int maxLength;
    // Each script ends with Enter, which must be the last key the field reads.
    std::string keys, result;
  } cases[] = {
      {"letters are upper-cased", "", "", 8, "abc\r", "ABC"},
      {"Home then a letter overwrites", "ABC", "", 8, "\x1b[HX\r", "XBC"},
      {"Ins then a letter inserts", "ABC", "", 8, "\x1b[H\x1b[2~X\r", "XABC"},
      {"Ins twice is overwrite again", "ABC", "", 8, "\x1b[H\x1b[2~\x1b[2~X\r", "XBC"},
      {"inserting in the middle moves on", "AD", "", 8, "\x1b[D\x1b[2~BC\r", "ABCD"},
      {"a full field refuses an inserted letter", "ABC", "", 3, "\x1b[H\x1b[2~X\r", "ABC"},
      {"a full field refuses an overwriting letter too", "ABC", "", 3, "\x1b[HX\r", "ABC"},
      {"typing stops at the maximum length", "", "", 3, "abcde\r", "ABC"},
      {"End goes behind the last character", "ABC", "", 8, "\x1b[H\x1b[FD\r", "ABCD"},
      {"Left moves back", "ABC", "", 8, "\x1b[D\x1b[DX\r", "AXC"},
      {"Left stops at the first position", "AB", "", 8, "\x1b[H\x1b[DX\r", "XB"},
      {"Right stops behind the last character", "AB", "", 8, "\x1b[D\x1b[C\x1b[CX\r", "ABX"},
      {"Backspace deletes before the position", "ABC", "", 8, "\x1b[D\b\r", "AC"},
      {"Backspace at the first position does nothing", "ABC", "", 8, "\x1b[H\x7f\r", "ABC"},
      {"Del deletes at the position", "ABC", "", 8, "\x1b[H\x1b[3~\r", "BC"},
      {"Del behind the text does nothing", "ABC", "", 8, "\x1b[3~\r", "ABC"},
      {"Esc empties the field and Enter returns it empty", "ABC", "", 8, "\x1b\r", ""},
      {"typing after Esc starts at the first position", "ABC", "", 8, "\x1b" "z\r", "Z"},
      {"the allowed set filters keys", "", "-1234567890", 8, "1a-2.\r", "1-2"},
      {"letters are upper-cased before the allowed test", "", "YN", 8, "yx\r", "Y"},
      {"keys outside 32 to 126 are never stored", "", "", 8, "A\tB\x1b[A\x1b[5~C\r", "ABC"},
      {"blank and tilde are printable", "", "", 8, " ~\r", " ~"},
      {"Enter at once keeps the start text", "OLD", "", 8, "\r", "OLD"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console(c.keys);
    Prompt("Name? ");
    // ReadTextField edits its argument in place, so the case's start text is copied first.
    std::string text = c.start;
    ReadTextField(text, c.allowed, c.maxLength);
    EXPECT_EQ(text, c.result) << c.what;
    // No key left over shows that escape sequences were consumed whole, including those the field
    // ignores.
    EXPECT_EQ(console.device.KeysLeft(), 0u) << c.what;
    EXPECT_EQ(console.device.bells, 0) << c.what;  // refused keys are silent
    ExpectFinishedField("Name? ", c.result, c.maxLength, c.what);
  }
}

// The field while the user is still typing: the keys run out before Enter.
TEST(ReadTextField, FieldWhileTyping) {
  struct Case {
    const char* what;
    bool colour;
    std::string start;
    int maxLength;
    std::string keys, row;
    // Column 7 is the first position, so "AB" puts the cursor at 9 and a full field of 5 puts it
    // at 12, one cell beyond its last character.
    int cursorColumn;
    // Depends on both the display and the mode: Ins turns 0607 into 0507 in colour and 0B0C into
    // 090C in monochrome.
    int shape;
  } cases[] = {
      {"an empty field shows underscores", true, "", 8, "", "Name? ________", 7, 0x0607},
      {"the start text, the cursor behind it", true, "AB", 5, "", "Name? AB___", 9, 0x0607},
      {"typed letters take the underscores' place", true, "", 5, "ab", "Name? AB___", 9, 0x0607},
      {"Home puts the cursor on the first position", true, "AB", 5, "\x1b[H", "Name? AB___", 7, 0x0607},
      {"Right stays behind the last character", true, "AB", 5, "\x1b[C", "Name? AB___", 9, 0x0607},
      {"Backspace gives back an underscore", true, "ABC", 5, "\b", "Name? AB___", 9, 0x0607},
      {"Esc leaves underscores only", true, "ABC", 5, "\x1b", "Name? _____", 7, 0x0607},
      {"a full field has no underscore", true, "ABCDE", 5, "", "Name? ABCDE", 12, 0x0607},
      {"Ins shows the insert shape", true, "", 5, "\x1b[2~", "Name? _____", 7, 0x0507},
      {"overwrite shape of a monochrome display", false, "", 5, "", "Name? _____", 7, 0x0B0C},
      {"insert shape of a monochrome display", false, "", 5, "\x1b[2~", "Name? _____", 7, 0x090C},
  };
  for (const Case& c : cases) {
    ScriptedConsole console(c.keys, 25, c.colour);
    Prompt("Name? ");
    std::string text = c.start;
    // None of these scripts contains Enter, so the field must still be waiting when the keys run
    // out.
    EXPECT_THROW(ReadTextField(text, "", c.maxLength), InputEnded) << c.what;
    EXPECT_EQ(Row(kRow), c.row) << c.what;
    EXPECT_EQ(RowAttributes(kRow, 1, 6), Attributes("0F", 6)) << c.what;
    // On a monochrome display the field has the same attribute as its prompt, leaving the
    // underscores and cursor to mark it.
    EXPECT_EQ(RowAttributes(kRow, 7, 6 + c.maxLength), Attributes(c.colour ? "0E" : "0F", c.maxLength))
        << c.what;
    EXPECT_EQ(ConsoleColumn(), c.cursorColumn) << c.what;
    EXPECT_EQ(ConsoleScreen().CursorShape(), c.shape) << c.what;
  }
}

// A refused number stays in the field for correction. In the seven-character case the 8 is
// dropped, 1234567 is refused as too large, K answers the message and three Backspaces leave 1234.
// Likewise 32768 loses its last digit and is accepted as 3276. A default of 0 is not shown, so
// Enter at once meets an empty field.
TEST(ReadInteger, AcceptanceRules) {
  struct Case {
    const char* what;
    // Low and high both 0 mean no bounds beyond the 16-bit range itself.
    std::int16_t defaultValue, low, high;
    // The field's start column, which decides whether a refusal shows the message or only beeps;
    // the last case has no K because nothing waits for it.
    int column;
    std::string keys;
    std::int16_t result;
    // Each refusal rings the bell once, so this is compared with the bell count.
    int refusals;
  } cases[] = {
      // After a refusal the message waits for a key ("K"); the text stays.
      {"an empty field is refused, not taken as 0", 0, 0, 0, 7, "\rK5\r", 5, 1},
      {"Enter takes a shown default", 5, 3, 200, 7, "\r", 5, 0},
      {"the low bound is accepted", 5, 3, 200, 7, "\b3\r", 3, 0},
      {"the high bound is accepted", 5, 3, 200, 7, "\b200\r", 200, 0},
      {"below the low bound is refused", 5, 3, 200, 7, "\b2\rK\b3\r", 3, 1},
      {"above the high bound is refused", 5, 3, 200, 7, "\b201\rK\b\b\b200\r", 200, 1},
      {"no bounds: -32768 is accepted", 1, 0, 0, 7, "\b-32768\r", -32768, 0},
      {"no bounds: 32767 is accepted", 1, 0, 0, 7, "\b32767\r", 32767, 0},
      {"no bounds: 32768 is refused", 1, 0, 0, 7, "\b32768\rK\b\r", 3276, 1},
      {"a lone minus sign is refused", 0, 0, 0, 7, "-\rK\b7\r", 7, 1},
      {"a minus sign after a digit is refused", 0, 0, 0, 7, "5-\rK\b\r", 5, 1},
      {"a leading minus gives a negative value", 0, -10, 10, 7, "-10\r", -10, 0},
      {"only digits and the minus sign are admitted", 0, 0, 0, 7, "1a2+. 3\r", 123, 0},
      {"seven characters at most", 0, 0, 0, 7, "12345678\rK\b\b\b\r", 1234, 1},
      {"column 47 still has room for the message", 0, 0, 0, 47, "\rK5\r", 5, 1},
      {"from column 48 only a beep, no wait", 0, 0, 0, 48, "\r5\r", 5, 1},
  };
  for (const Case& c : cases) {
    ScriptedConsole console(c.keys);
    // No prompt is written, so the row must hold just the blanks before the column and the
    // accepted number.
    ConsoleGoto(c.column, kRow);
    EXPECT_EQ(ReadInteger(c.defaultValue, c.low, c.high), c.result) << c.what;
    EXPECT_EQ(console.device.bells, c.refusals) << c.what;
    EXPECT_EQ(console.device.KeysLeft(), 0u) << c.what;
    EXPECT_EQ(Row(kRow), std::string(c.column - 1, ' ') + std::to_string(c.result)) << c.what;
  }
}

// The seven positions are filled from the left and padded with underscores. A default of 0 stands
// for no default and leaves all seven empty.
TEST(ReadInteger, DefaultShownInTheField) {
  struct Case {
    std::int16_t defaultValue;
    const char* row;
  } cases[] = {
      {0, "Count? _______"},
      {5, "Count? 5______"},
      {-12, "Count? -12____"},
      {32767, "Count? 32767__"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    Prompt("Count? ");
    EXPECT_THROW(ReadInteger(c.defaultValue, 0, 0), InputEnded);
    EXPECT_EQ(Row(kRow), c.row);
  }
}

// Follows one refusal through three stops: waiting at the message, back in the field after a key,
// and the short form at column 48. The scripts differ only in how far they go, because InputEnded
// ends each at the state to inspect.
TEST(ReadInteger, InvalidNumberMessageAndItsErasure) {
  const std::string prompt = "Count? ";
  {
    ScriptedConsole console("12\r");
    Prompt(prompt);
    EXPECT_THROW(ReadInteger(0, 3, 10), InputEnded);  // waiting for a key at the message
    // The message starts at the field's own first column and covers the rejected text.
    EXPECT_EQ(Row(kRow), prompt + kMessage);
    EXPECT_EQ(RowAttributes(kRow, 8, 39), Attributes("0E", 32));
    EXPECT_EQ(console.device.bells, 1);
    EXPECT_FALSE(ConsoleScreen().CursorVisible());
    // The message has to reach the transcript before the wait; otherwise a later redraw of the row
    // would lose it.
    EXPECT_NE(console.device.transcript.find(prompt + kMessage), std::string::npos);
  }
  {
    ScriptedConsole console("12\rK");
    Prompt(prompt);
    EXPECT_THROW(ReadInteger(0, 3, 10), InputEnded);  // back in the field
    // 33 blanks in the text colour, then the rejected text in the field again.
    EXPECT_EQ(Row(kRow), prompt + "12_____");
    EXPECT_EQ(RowAttributes(kRow, 8, 14), Attributes("0E", 7));
    // The 33 erasing blanks cover columns 8 to 40 and the redrawn field takes back 8 to 14, so 15
    // to 40 must show the text colour rather than the message's.
    EXPECT_EQ(RowAttributes(kRow, 15, 40), Attributes("0F", 26));
    // Behind the two characters of the rejected "12", ready for correction.
    EXPECT_EQ(ConsoleColumn(), 10);
    EXPECT_EQ(ConsoleScreen().CursorShape(), 0x0607);
  }
  {
    ScriptedConsole console("\r");
    ConsoleGoto(48, kRow);
    EXPECT_THROW(ReadInteger(0, 3, 10), InputEnded);  // straight back in the field
    // No message and no key to dismiss it: the empty field of seven is simply there again.
    EXPECT_EQ(Row(kRow), std::string(47, ' ') + "_______");
    EXPECT_EQ(console.device.bells, 1);
  }
}

// A number needs digits on both sides of a decimal point and after an E, and a sign only at the
// front or right after the E. Values too large for the real type are refused like malformed text,
// so 3E38 is accepted only where RealBits is 87.
TEST(ReadReal, AcceptanceRules) {
  struct Case {
    std::string typed;
    bool accepted;
    // Compared only for accepted input; refused rows hold a 0 that is not looked at.
    StoredReal value;
  } cases[] = {
      {"-0.5", true, StoredReal(-0.5)},
      {"2E3", true, StoredReal(2000)},
      {"2e-3", true, StoredReal(0.002)},  // the lower-case e arrives as E
      {"+1.25", true, StoredReal(1.25)},
      {"1E+2", true, StoredReal(100)},
      {"007", true, StoredReal(7)},
      {"0.1", true, StoredReal(0.1)},
      {"1.00000001", true, StoredReal(1.00000001)},  // 1 in a single, not in 48 bits
      {"1.7E38", true, StoredReal(1.7e38)},
      {".5", false, 0},
      {"5.", false, 0},
      {"1.2.3", false, 0},
      {"1E", false, 0},
      {"1E-", false, 0},
      {"E5", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1-2", false, 0},
      {"+-1", false, 0},
      // Magnitudes the build's real cannot hold are invalid numbers.
      {"1E39", false, 0},
      {"-1E39", false, 0},
      {"9E99", false, 0},
      {"3E38", RealBits == 87, StoredReal(3e38)},
      {"-3E38", RealBits == 87, StoredReal(-3e38)},
  };
  // A refused number is followed by a key for the message, Esc and 1.
  const std::string afterRefusal = "K\x1b" "1\r";
  for (const Case& c : cases) {
    // Every case carries the keys for a refusal: K for the message, Esc to empty the field, then 1
    // and Enter. An accepted number leaves exactly these four unread, while a refused one uses
    // them all and returns 1.
    ScriptedConsole console(c.typed + "\r" + afterRefusal);
    Prompt("Value? ");
    // The default 0 shows an empty field, so the typed characters are the whole text that is
    // judged.
    StoredReal value = ReadReal(0, 3);
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << c.typed;
      EXPECT_EQ(console.device.bells, 0) << c.typed;
      EXPECT_EQ(console.device.KeysLeft(), 4u) << c.typed;
      std::string shown = c.typed;
      // The field upper-cases what is typed, and e is the only letter in these inputs.
      for (char& ch : shown) ch = ch == 'e' ? 'E' : ch;
      EXPECT_EQ(Row(kRow), "Value? " + shown);
    } else {
      EXPECT_EQ(value, StoredReal(1)) << c.typed;
      EXPECT_EQ(console.device.bells, 1) << c.typed;
      EXPECT_EQ(console.device.KeysLeft(), 0u) << c.typed;
      // By now the row shows the replacement 1, so the message can be found only in the
      // transcript.
      EXPECT_NE(console.device.transcript.find(kMessage), std::string::npos) << c.typed;
      EXPECT_EQ(Row(kRow), "Value? 1");
    }
  }
}

// Defaults are padded to the 3 decimals asked for, so 3 appears as 3.000; 0 again leaves the field
// empty, here with ten positions.
TEST(ReadReal, DefaultShownWithItsDecimals) {
  struct Case {
    StoredReal defaultValue;
    const char* row;
  } cases[] = {
      {0, "Value? __________"},
      {StoredReal(12.5), "Value? 12.500____"},
      {StoredReal(-0.25), "Value? -0.250____"},
      {StoredReal(3), "Value? 3.000_____"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    Prompt("Value? ");
    EXPECT_THROW(ReadReal(c.defaultValue, 3), InputEnded);
    EXPECT_EQ(Row(kRow), c.row);
  }
  ScriptedConsole console("\r");
  Prompt("Value? ");
  EXPECT_EQ(ReadReal(StoredReal(12.5), 3), StoredReal(12.5));
  EXPECT_EQ(Row(kRow), "Value? 12.500");
}

// Converts a decimal text straight to the stored type, giving the tests the value that text stands
// for in either build. A failed conversion is reported but does not stop the test.
StoredReal Typed(const char* text) {
  StoredReal value = 0;
  EXPECT_TRUE(TextToStoredReal(text, value)) << text;
  return value;
}

// A default shows as many decimals beyond 3 as it needs to read back as
// the same stored real, within the 10 characters of the field; Enter on it
// keeps the value exactly, also where the field cannot show all of it.
TEST(ReadReal, EnterOnAnUntouchedDefaultKeepsItExactly) {
  const bool single = RealBits == 87;
  struct Case {
    StoredReal defaultValue;
    std::string shown;
  } cases[] = {
      {Typed("0.0625"), "0.0625"},
      {Typed("-0.0625"), "-0.0625"},
      {Typed("0.1"), "0.100"},
      {Typed("123456.789"), "123456.789"},
      {Typed("0.0001"), "0.0001"},
      // 1/3 needs 8 decimals in a single, more than the field holds in 48 bits.
      {StoredReal(ExprReal(1) / ExprReal(3)), single ? "0.33333334" : "0.333"},
      {Typed("1234567.5"), "1234567.500"},  // wider than the field already
  };
  for (const Case& c : cases) {
    ScriptedConsole console("\r");
    Prompt("Value? ");
    // Equality is exact, so an untouched default cannot be read back from its text: with 48 bits,
    // one third shows as 0.333 yet must return unrounded.
    EXPECT_EQ(ReadReal(c.defaultValue, 3), c.defaultValue) << c.shown;
    EXPECT_EQ(Row(kRow), "Value? " + c.shown);
    EXPECT_EQ(console.device.bells, 0) << c.shown;
  }
  // An edited default is read from its text.
  ScriptedConsole console("\b\b5\r");
  Prompt("Value? ");
  // Two Backspaces cut 0.0625 to 0.06 and the 5 makes it 0.065, so an edit drops the original
  // value in favour of the text.
  EXPECT_EQ(ReadReal(Typed("0.0625"), 3), Typed("0.065"));
  EXPECT_EQ(Row(kRow), "Value? 0.065");
}

TEST(ReadChoice, Answers) {
  struct Case {
    const char* what;
    // A 0 means no default, so Enter is ignored until a valid letter comes.
    char defaultChoice;
    // Typed keys are upper-cased before they are looked up but the choices are not, so a
    // lower-case y in this list matches nothing.
    std::string choices, keys;
    char result;
    std::string shown;
  } cases[] = {
      {"Enter takes the default", 'N', "YN", "\r", 'N', "[N]"},
      {"a choice key replaces the default", 'N', "YN", "y", 'Y', "[Y]"},
      {"other keys are ignored", 'S', "SPF", "x1\x1b\x1b[3~p", 'P', "[P]"},
      {"Enter is no answer without a default", 0, "YN", "\r\rn", 'N', "[N]"},
      {"a lower-case choice can never be chosen", 0, "yN", "y\x1b[Dn", 'N', "[N]"},
      {"four choices", 'R', "RCSA", "a", 'A', "[A]"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console(c.keys);
    Prompt("Again? ");
    EXPECT_EQ(ReadChoice(c.defaultChoice, c.choices), c.result) << c.what;
    EXPECT_EQ(console.device.KeysLeft(), 0u) << c.what;
    EXPECT_EQ(console.device.bells, 0) << c.what;
    EXPECT_EQ(Row(kRow), "Again? " + c.shown) << c.what;
    // The brackets and the letter, columns 8 to 10 behind "Again? ", all carry the field colour.
    EXPECT_EQ(RowAttributes(kRow, 8, 10), "0E 0E 0E") << c.what;
    EXPECT_EQ(ConsoleScreen().CursorShape(), 0x2000) << c.what;
    EXPECT_EQ(ConsoleAttribute(), 0x0F) << c.what;
  }
}

// The x is not among the choices and must change nothing before the keys run out. With a default
// the cursor waits at column 11, behind "[Y]"; without one no brackets are drawn and it stays at
// column 8.
TEST(ReadChoice, WhileWaiting) {
  struct Case {
    bool colour;
    char defaultChoice;
    const char* row;
    int cursorColumn;
    int shape;
  } cases[] = {
      {true, 'Y', "Again? [Y]", 11, 0x0607},
      {true, 0, "Again?", 8, 0x0607},
      {false, 'Y', "Again? [Y]", 11, 0x0B0C},
  };
  for (const Case& c : cases) {
    ScriptedConsole console("x", 25, c.colour);
    Prompt("Again? ");
    EXPECT_THROW(ReadChoice(c.defaultChoice, "YN"), InputEnded);
    EXPECT_EQ(Row(kRow), c.row);
    EXPECT_EQ(ConsoleColumn(), c.cursorColumn);
    EXPECT_EQ(ConsoleScreen().CursorShape(), c.shape);
  }
}

// One script serves three fields: abc and Enter for the name, Enter on the empty count, K for its
// message, 7 and Enter, then n. The count's row appears twice in the transcript, once as shown
// during the wait and once with the accepted 7, while the default Y replaced before Enter leaves
// no trace.
TEST(FieldInput, TranscriptHoldsEachAnswerBehindItsPrompt) {
  ScriptedConsole console("abc\r\rK7\rn");
  ConsoleWrite("Name? ");
  std::string name;
  ReadTextField(name, "", 8);
  ConsoleLineEnd();
  ConsoleWrite("Count? ");
  ReadInteger(0, 0, 0);
  ConsoleLineEnd();
  ConsoleWrite("Again? ");
  ReadChoice('Y', "YN");
  // The last row has no line end of its own, so it must be flushed here before the transcript can
  // hold it complete.
  ConsoleShowAll();
  EXPECT_EQ(console.device.transcript,
            "Name? ABC\n"
            "Count? Invalid Number. Press any key...\n"
            "Count? 7\n"
            "Again? [N]\n");
}

}  // namespace
