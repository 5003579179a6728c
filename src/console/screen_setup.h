// The lowest layer of the console services: set-up and restore of the
// screen, colour roles through a colour table, the cursor shapes, the
// beep and key reading in PC key codes.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/key_decoding.h"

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
constexpr int ExtendedKeyCode(int secondCode) { return 128 + secondCode; }

namespace KeyCode {
constexpr int Backspace = PcKey::Backspace;
constexpr int Enter = PcKey::Enter;
constexpr int Esc = PcKey::Esc;
constexpr int Home = ExtendedKeyCode(PcKey::Home);
constexpr int Left = ExtendedKeyCode(PcKey::Left);
constexpr int Right = ExtendedKeyCode(PcKey::Right);
constexpr int End = ExtendedKeyCode(PcKey::End);
constexpr int Ins = ExtendedKeyCode(PcKey::Ins);
constexpr int Del = ExtendedKeyCode(PcKey::Del);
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
