// The lowest layer of the console services: set-up and restore of the
// screen, colour roles through a colour table, the cursor shapes, the
// beep and key reading in PC key codes.
#pragma once

#include <cstdint>
#include <string_view>

struct ConsoleState {
  bool colourDisplay = true;
  std::uint8_t colourTable[256] = {};
  std::uint16_t hiddenShape = 0x2000;
  std::uint16_t normalShape = 0x0607;
  std::uint16_t insertShape = 0x0507;
  std::uint16_t savedShape = 0x0607;
  std::int16_t savedTextMode = 3;
  std::uint8_t rows = 25;
};

extern ConsoleState consoleState;

// Key codes: an ordinary key is its character, an extended key 128 plus
// its second code.
namespace KeyCode {
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Home = 199;
constexpr int Left = 203;
constexpr int Right = 205;
constexpr int End = 207;
constexpr int Ins = 210;
constexpr int Del = 211;
}  // namespace KeyCode

// Colour codes by role.
namespace Colour {
constexpr std::uint8_t Text = 15;
constexpr std::uint8_t Field = 14;
constexpr std::uint8_t TitleBox = 2;
constexpr std::uint8_t MoreBox = 39;
constexpr std::uint8_t WaitBox = 167;
}  // namespace Colour

void SetupScreen();
void RestoreScreen();
// Builds the colour table for a display class and video mode.
void DetectDisplay();
void BuildMonochromeTable(std::uint8_t table[256]);

void SetColour(std::uint8_t code);
std::uint16_t GetCursorShape();
void SetCursorShape(std::uint16_t shape);
std::uint16_t SwapCursorShape(std::uint16_t shape);
void ShowEditCursor(bool insert);
void WriteAt(std::string_view text, int column, int row);
void Beep();
int ReadKeyCode();
void WaitForKey();
