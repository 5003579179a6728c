/*
 * Exercises the screen layer from set-up to restore: the choice of colour table and cursor shapes,
 * the window height, positioned writing and the translation of key bytes to PC codes. Set-up
 * stores its decisions in the shared consoleState, and the colour and cursor calls work from them,
 * so a test must attach a device and set up the screen before it relies on either. Results are
 * read back from the screen's cells, attributes and cursor.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>

#include "console/console.h"
#include "console/screen_setup.h"
#include "support/scripted_console.h"

namespace {

// A device that hands out raw PC key bytes, extended-key zeros included,
// which a key script cannot express.
class RawKeyDevice : public ConsoleDevice {
 public:
  explicit RawKeyDevice(std::deque<int> bytes) : bytes_(std::move(bytes)) {}
  int ReadKeyByte(const CellScreen&) override {
    // Reading past the supplied bytes ends the test with an exception instead of waiting for input
    // that cannot come.
    if (bytes_.empty()) throw InputEnded{};
    int byte = bytes_.front();
    bytes_.pop_front();
    return byte;
  }

 private:
  std::deque<int> bytes_;
};

// Attaches a device of the test's own for one test and detaches it after.
struct AttachedDevice {
  // Declare this after its device: locals are destroyed in reverse order, so the console lets go
  // of the device before it is gone. The screen is not set up here, which leaves a test free to
  // prepare the display first.
  explicit AttachedDevice(ConsoleDevice& device, int rows = 25) { ConsoleAttach(&device, rows); }
  ~AttachedDevice() { ConsoleAttach(nullptr, 25); }
};

// The entries follow one pattern. On background 0, foregrounds 1 to 7 become 7 and 8 to 15 become
// 15. On another background, that background becomes 7, foregrounds 1 to 7 become 7, and 0 and 8
// to 15 become 0. Bit 7 is kept: 0xA7 has background 2, foreground 7 and the blink bit, and gives
// 0xF7.
TEST(ScreenSetup, MonochromeTableEntries) {
  std::uint8_t table[256];
  BuildMonochromeTable(table);
  struct Case {
    int code;
    int attribute;
  } cases[] = {
      {0x00, 0x00}, {0x01, 0x07}, {0x02, 0x07}, {0x07, 0x07}, {0x08, 0x0F},
      {0x0E, 0x0F}, {0x0F, 0x0F}, {0x10, 0x70}, {0x17, 0x77}, {0x18, 0x70},
      {0x1F, 0x70}, {0x27, 0x77}, {0x70, 0x70}, {0x71, 0x77}, {0x7F, 0x70},
      {0x80, 0x80}, {0x87, 0x87}, {0x8F, 0x8F}, {0xA7, 0xF7}, {0xA0, 0xF0},
      {0xFF, 0xF0},
  };
  for (const Case& c : cases) EXPECT_EQ(table[c.code], c.attribute) << "code " << c.code;
  // Blinking survives: the upper half is the lower half with bit 7 set.
  for (int i = 128; i < 256; ++i) EXPECT_EQ(table[i], table[i - 128] | 0x80) << "code " << i;
}

TEST(ScreenSetup, DisplayClassDecidesColourTableAndCursorShapes) {
  struct Case {
    const char* what;
    bool deviceColour;
    int videoMode;  // -1: as the device reports it
    bool colourDisplay;
    int moreBox;  // the colour table's entry 39
    int normalShape, insertShape;
  } cases[] = {
      {"colour terminal", true, -1, true, 0x27, 0x0607, 0x0507},
      {"terminal without colour", false, -1, false, 0x77, 0x0B0C, 0x090C},
      {"colour text mode 3", true, 3, true, 0x27, 0x0607, 0x0507},
      {"monochrome mode 7", true, 7, false, 0x77, 0x0B0C, 0x090C},
      {"black-and-white mode 2: monochrome table, colour shapes", true, 2, true, 0x77, 0x0607, 0x0507},
      {"black-and-white mode 0", true, 0, true, 0x77, 0x0607, 0x0507},
      {"unexpected mode: colour with the identity table", true, 19, true, 0x27, 0x0607, 0x0507},
  };
  for (const Case& c : cases) {
    ScriptedConsole console("", 25, c.deviceColour);
    // Building the console has already set up the screen from what the device reports, so a forced
    // mode needs a second set-up to take effect.
    if (c.videoMode >= 0) {
      SetVideoModeForTests(c.videoMode);
      SetupScreen();
    }
    EXPECT_EQ(consoleState.colourDisplay, c.colourDisplay) << c.what;
    // Entry 39 is 0x27: an identity table returns it unchanged, while the monochrome table turns
    // it into 0x77.
    EXPECT_EQ(consoleState.colourTable[39], c.moreBox) << c.what;
    EXPECT_EQ(consoleState.normalShape, c.normalShape) << c.what;
    EXPECT_EQ(consoleState.insertShape, c.insertShape) << c.what;
    EXPECT_EQ(consoleState.hiddenShape, 0x2000) << c.what;
    EXPECT_EQ(ConsoleScreen().CursorShape(), 0x2000) << c.what;  // hidden after set-up
  }
}

TEST(ScreenSetup, ColourRolesAsWritten) {
  struct Case {
    bool colour;
    const char* attributes;  // text, field, title box, MORE box, WAIT box
  } cases[] = {
      {true, "0F 0E 02 27 A7"},
      {false, "0F 0F 07 77 F7"},
  };
  // Each role writes one X in the next column, so the attributes of columns 1 to 5 list the roles
  // in order. In monochrome the field's 0E becomes 0F, the same as text, and the title box's 02
  // becomes 07.
  for (const Case& c : cases) {
    ScriptedConsole console("", 25, c.colour);
    int column = 1;
    for (std::uint8_t code : {Colour::Text, Colour::Field, Colour::TitleBox, Colour::MoreBox,
                              Colour::WaitBox}) {
      SetColour(code);
      WriteAt("X", column++, 5);
    }
    EXPECT_EQ(RowAttributes(5, 1, 5), c.attributes) << (c.colour ? "colour" : "monochrome");
  }
}

TEST(ScreenSetup, CursorShapesAndRestore) {
  // ScriptedConsole would set up the screen as it is built, too early for this test: the old
  // cursor shape must be in place before SetupScreen saves it.
  ScriptedDevice device;
  AttachedDevice attached(device);
  ConsoleSetCursorShape(0x0C0D);  // whatever the display had before
  SetupScreen();
  EXPECT_EQ(consoleState.savedShape, 0x0C0D);
  EXPECT_FALSE(ConsoleScreen().CursorVisible());
  ShowEditCursor(true);
  EXPECT_EQ(GetCursorShape(), 0x0507);
  ShowEditCursor(false);
  EXPECT_EQ(GetCursorShape(), 0x0607);
  EXPECT_EQ(SwapCursorShape(0x2000), 0x0607);
  EXPECT_EQ(GetCursorShape(), 0x2000);

  WriteAt("SOMETHING", 1, 3);
  RestoreScreen();
  EXPECT_EQ(GetCursorShape(), 0x0C0D);
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(ConsoleTextMode(), consoleState.savedTextMode);
}

TEST(ScreenSetup, TallTerminalGetsAFortyThreeRowWindow) {
  ScriptedConsole console("", 43);
  EXPECT_EQ(consoleState.rows, 43);
  EXPECT_EQ(consoleState.savedTextMode & 256, 256);
  WriteAt("ROW 25", 1, 25);
  ConsoleLineEnd();  // row 25 is not the bottom: no scrolling
  EXPECT_EQ(Row(25), "ROW 25");
  EXPECT_EQ(ConsoleRow(), 26);
  WriteAt("ROW 43", 1, 43);
  EXPECT_EQ(Row(43), "ROW 43");

  // The 43-row console is still alive here, so the new set-up has to replace the row count and the
  // mode bit that the first one left in consoleState.
  ScriptedConsole shorter("", 25);
  EXPECT_EQ(consoleState.rows, 25);
  EXPECT_EQ(consoleState.savedTextMode & 256, 0);
  WriteAt("BOTTOM", 1, 25);
  ConsoleLineEnd();  // the bottom row scrolls
  EXPECT_EQ(Row(24), "BOTTOM");
}

TEST(ScreenSetup, WriteAtLeavesTheCursorBehindTheTextInTheCurrentColour) {
  ScriptedConsole console;
  SetColour(Colour::Field);
  WriteAt("ABC", 10, 5);
  EXPECT_EQ(Row(5), std::string(9, ' ') + "ABC");
  EXPECT_EQ(RowAttributes(5, 10, 12), "0E 0E 0E");
  EXPECT_EQ(ConsoleColumn(), 13);
  EXPECT_EQ(ConsoleRow(), 5);
  WriteAt(std::string(300, 'Z'), 1, 7);  // at most 255 characters
  // The 255 characters wrap at column 80: rows 7 to 9 take 240 and row 10 the remaining 15.
  EXPECT_EQ(Row(7), std::string(80, 'Z'));
  EXPECT_EQ(Row(10), std::string(15, 'Z'));
  EXPECT_EQ(Row(11), "");
}

TEST(ScreenSetup, ReadKeyCodeGivesPcCodes) {
  struct Case {
    const char* script;
    int code;
  } cases[] = {
      {"\r", 13},        {"\n", 13},        {"\b", 8},         {"\x7f", 8},
      {"\x1b", 27},      {"a", 'a'},        {"~", '~'},        {"\x1b[H", 199},
      {"\x1b[1~", 199},  {"\x1b[D", 203},   {"\x1b[C", 205},   {"\x1b[F", 207},
      {"\x1b[4~", 207},  {"\x1b[2~", 210},  {"\x1b[3~", 211},  {"\x1b[A", 200},
  };
  for (const Case& c : cases) {
    ScriptedConsole console(c.script);
    EXPECT_EQ(ReadKeyCode(), c.code) << c.script;
    EXPECT_EQ(console.device.KeysLeft(), 0u) << c.script;
  }
}

TEST(ScreenSetup, ReadKeyCodeNeverReturnsZero) {
  struct Case {
    std::deque<int> bytes;
    int code;
  } cases[] = {
      {{0, 75}, 203},
      {{0, 0}, 128},
      {{0, 127}, 255},
      {{0, 200, 'A'}, 'A'},  // no code above 255: the key is dropped
      {{200}, 200},
  };
  for (const Case& c : cases) {
    RawKeyDevice device(c.bytes);
    AttachedDevice attached(device);
    EXPECT_EQ(ReadKeyCode(), c.code);
  }
}

TEST(ScreenSetup, BeepAndWaitForKey) {
  ScriptedConsole console("xy");
  Beep();
  EXPECT_EQ(console.device.bells, 1);
  ConsoleWrite("Notice");
  WaitForKey();
  EXPECT_EQ(console.device.KeysLeft(), 1u);
  EXPECT_EQ(console.device.transcript, "Notice\n");  // shown before the wait
}

}  // namespace
