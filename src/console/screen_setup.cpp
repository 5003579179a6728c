// Screen set-up and restore, the colour table that maps colour roles to
// what the display shows, the cursor shapes, the beep and key codes.
#include "console/screen_setup.h"

#include "console/answer_source.h"
#include "console/console.h"

// Prepares the text screen and puts it back, and turns colour roles, cursor shapes and raw key
// bytes into what the rest of the console uses. The functions share consoleState: SetupScreen
// fills it, and SetColour, ShowEditCursor and RestoreScreen read it afterwards. Until
// DetectDisplay has run, the colour table is all zeros, so every role would give attribute 0.
ConsoleState consoleState;

// Codes 0 to 127 are background * 16 + foreground: code 2 becomes 0x07 and code 14 becomes 0x0F.
void BuildMonochromeTable(std::uint8_t table[256]) {
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      std::uint8_t attribute;
      bool greyForeground = foreground >= 1 && foreground <= 7;
      if (background == 0) {
        attribute = foreground == 0 ? 0x00 : (greyForeground ? 0x07 : 0x0F);
      } else {
        attribute = greyForeground ? 0x77 : 0x70;
      }
      table[background * 16 + foreground] = attribute;
    }
  }
  // The upper half repeats the lower with bit 7 kept, so code 142 (128 + 14) becomes 0x8F.
  for (int i = 128; i < 256; ++i) table[i] = static_cast<std::uint8_t>(table[i - 128] | 0x80);
}

void DetectDisplay() {
  int mode = ConsoleVideoMode();
  consoleState.colourDisplay = mode != 7;
  // Modes 0 and 2 get the monochrome table although colourDisplay stays true, so they keep the
  // colour cursor shapes.
  if (!consoleState.colourDisplay || mode == 0 || mode == 2) {
    BuildMonochromeTable(consoleState.colourTable);
  } else {
    for (int i = 0; i < 256; ++i) consoleState.colourTable[i] = static_cast<std::uint8_t>(i);
  }
}

void SetupScreen() {
  DetectDisplay();
  consoleState.hiddenShape = 0x2000;
  consoleState.savedShape = SwapCursorShape(consoleState.hiddenShape);
  consoleState.savedTextMode = static_cast<std::int16_t>(ConsoleTextMode());
  // Bit 8 of the text mode selects 43 rows: 259 (256 + 3) gives 43, 3 gives 25.
  consoleState.rows = (consoleState.savedTextMode & 256) ? 43 : 25;
  ConsoleSetWindow(1, 1, 80, consoleState.rows);
  if (consoleState.colourDisplay) {
    consoleState.normalShape = 0x0607;
    consoleState.insertShape = 0x0507;
  } else {
    consoleState.normalShape = 0x0B0C;
    consoleState.insertShape = 0x090C;
  }
  SetCursorShape(consoleState.hiddenShape);
}

void RestoreScreen() {
  ConsoleSetTextMode(consoleState.savedTextMode);
  SetCursorShape(consoleState.savedShape);
  ConsoleClear();
}

void SetColour(std::uint8_t code) { ConsoleSetAttribute(consoleState.colourTable[code]); }

std::uint16_t GetCursorShape() { return ConsoleGetCursorShape(); }
void SetCursorShape(std::uint16_t shape) { ConsoleSetCursorShape(shape); }

std::uint16_t SwapCursorShape(std::uint16_t shape) {
  std::uint16_t previous = GetCursorShape();
  SetCursorShape(shape);
  return previous;
}

void ShowEditCursor(bool insert) {
  SetCursorShape(insert ? consoleState.insertShape : consoleState.normalShape);
}

void WriteAt(std::string_view text, int column, int row) {
  ConsoleGoto(column, row);
  ConsoleWrite(text.substr(0, 255));
}

void Beep() {
  ConsoleTone(440);
  ConsoleDelay(50);
  ConsoleSilence();
}

int ReadKeyCode() {
  for (;;) {
    int key = ConsoleReadKey();
    if (key != 0) return key;
    // A zero byte announces an extended key; its second code 75 returns 203, clear of plain
    // characters below 128.
    int second = ConsoleReadKey();
    // A second code above 127 has no key code of its own; read a fresh key.
    if (second <= 127) return ExtendedKeyCode(second);
  }
}

void WaitForKey() {
  ConsoleShowAll();
  // A run that takes every answer from a file without a terminal goes on.
  if (KeysAwaited()) ReadKeyCode();
}
