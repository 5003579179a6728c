// The text console the program runs on: the operations the dialogs, the
// report on the screen and the console services rely on, over one screen
// model and whichever device shows it.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/cell_screen.h"
#include "console/console_device.h"

// Installs the device and a fresh screen of `rows` rows (25 or 43).
void ConsoleAttach(ConsoleDevice* device, int rows);
ConsoleDevice* ConsoleCurrentDevice();
CellScreen& ConsoleScreen();

void ConsoleSetWindow(int left, int top, int right, int bottom);
void ConsoleClear();
void ConsoleClearToEndOfLine();
void ConsoleGoto(int column, int row);
int ConsoleColumn();
int ConsoleRow();
void ConsoleSetAttribute(std::uint8_t attribute);
std::uint8_t ConsoleAttribute();
void ConsoleWrite(std::string_view text);
void ConsoleLineEnd();

// Waits for one key byte (see ConsoleDevice::ReadKeyByte).
int ConsoleReadKey();
// The rows, from the cursor row up, that took text since the screen was
// last shown at a key read or cleared; at most the screen's rows.
int ConsoleUnseenRows();

void ConsoleTone(int hertz);
void ConsoleSilence();
void ConsoleDelay(int milliseconds);

// Video mode 7 is the monochrome display; the text mode has 256 added when
// it is the tall (8 x 8 font) mode.
int ConsoleVideoMode();
// Lets tests stand in for other adapters (mode 2, say); -1 asks the device
// again. Attaching a device resets it.
void SetVideoModeForTests(int mode);
int ConsoleTextMode();
void ConsoleSetTextMode(int mode);

std::uint16_t ConsoleGetCursorShape();
void ConsoleSetCursorShape(std::uint16_t shape);

// Shows the model on the display without touching the transcript.
void ConsolePresent();
// Brings the display and the transcript up to date where the program
// waits: ShowAll finishes every row, ShowPrompt leaves the cursor row open
// so that the answer follows its prompt on the same transcript line.
void ConsoleShowAll();
void ConsoleShowPrompt();
