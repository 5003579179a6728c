/*
 * Joins one screen model to the device that shows it. Writing changes the model and at most rings
 * the device's bell; the display follows when a key is read, a delay begins or a show routine
 * runs. Transcript text goes from the model through the sink set in ConsoleAttach to the device.
 * Without a device the model still takes text, but reading a key throws InputEnded.
 */
#include "console/console.h"

#include <algorithm>
#include <memory>

#include "base/program_end.h"
#include "console/key_record.h"

namespace {

ConsoleDevice* device = nullptr;
// Made by the first use, not before main: a program started short of
// memory must still reach its memory message.
std::unique_ptr<CellScreen> screenHeld;
int bellsRung = 0;
// Where the user last saw the screen: the row advances then, and 1 when
// the screen was cleared (its cursor row is yet to be written).
long advancesWhenShown = 0;
int unseenWhenShown = 0;
int textMode = 3;
int videoModeForTests = -1;

CellScreen& Screen() {
  if (!screenHeld) screenHeld = std::make_unique<CellScreen>(25);
  return *screenHeld;
}

void RingNewBells() {
  // The model only counts bells, so the device is rung once for each one it has not yet heard.
  while (bellsRung < Screen().BellCount()) {
    ++bellsRung;
    if (device) device->Bell();
  }
}

}  // namespace

void ConsoleAttach(ConsoleDevice* newDevice, int rows) {
  device = newDevice;
  screenHeld = std::make_unique<CellScreen>(rows);
  // The fresh screen counts its bells from 0 again, so this count must start over with it.
  bellsRung = 0;
  videoModeForTests = -1;
  // 43 rows give 259, the tall mode; 25 rows give 3.
  textMode = rows >= 43 ? 3 + 256 : 3;
  SetStopLineWriter([](std::string_view line) {
    ConsoleWrite(line);
    ConsoleLineEnd();
  });
  if (device && device->KeepsTranscript()) {
    Screen().SetTranscriptSink([](std::string_view text) { device->WriteTranscript(text); });
  }
}

ConsoleDevice* ConsoleCurrentDevice() { return device; }
CellScreen& ConsoleScreen() { return Screen(); }

void ConsoleSetWindow(int left, int top, int right, int bottom) {
  Screen().SetWindow(left, top, right, bottom);
}
void ConsoleClear() {
  Screen().Clear();
  advancesWhenShown = Screen().RowAdvances();
  // Clearing advances no row, so the cursor row is counted here by hand.
  unseenWhenShown = 1;
}
void ConsoleClearToEndOfLine() { Screen().ClearToEndOfLine(); }
void ConsoleGoto(int column, int row) { Screen().MoveCursor(column, row); }
int ConsoleColumn() { return Screen().CursorColumn(); }
int ConsoleRow() { return Screen().CursorRow(); }
void ConsoleSetAttribute(std::uint8_t attribute) { Screen().SetAttribute(attribute); }
std::uint8_t ConsoleAttribute() { return Screen().Attribute(); }

void ConsoleWrite(std::string_view text) {
  Screen().Write(text);
  RingNewBells();
}

void ConsoleLineEnd() { Screen().LineEnd(); }

int ConsoleReadKey() {
  if (!device) throw InputEnded{};
  // The display must be current before the wait, or the user would answer a screen not yet shown.
  device->Present(Screen());
  advancesWhenShown = Screen().RowAdvances();
  unseenWhenShown = 0;
  const int keyByte = device->ReadKeyByte(Screen());
  RecordKeyByte(keyByte);
  return keyByte;
}

int ConsoleUnseenRows() {
  // If the screen was cleared at 10 advances and now stands at 13, 13 - 10 + 1 gives 4 rows; after
  // a key read at 10 it would be 3.
  long unseen = Screen().RowAdvances() - advancesWhenShown + unseenWhenShown;
  return static_cast<int>(std::min<long>(unseen, Screen().Rows()));
}

void ConsoleTone(int /*hertz*/) {
  if (device) device->Bell();
}
void ConsoleSilence() {}
void ConsoleDelay(int milliseconds) {
  if (device) {
    device->Present(Screen());
    device->Delay(milliseconds);
  }
}

// A terminal without colour plays the monochrome display (mode 7).
int ConsoleVideoMode() {
  if (videoModeForTests >= 0) return videoModeForTests;
  return device && !device->Colour() ? 7 : 3;
}
void SetVideoModeForTests(int mode) { videoModeForTests = mode; }
int ConsoleTextMode() { return textMode; }
void ConsoleSetTextMode(int mode) { textMode = mode; }

std::uint16_t ConsoleGetCursorShape() { return Screen().CursorShape(); }
void ConsoleSetCursorShape(std::uint16_t shape) { Screen().SetCursorShape(shape); }

void ConsolePresent() {
  if (device) device->Present(Screen());
}

void ConsoleShowAll() {
  // The rows are finished in the transcript first; Present then only updates the display.
  Screen().FlushAll();
  if (device) device->Present(Screen());
}

void ConsoleShowPrompt() {
  Screen().FlushShown();
  if (device) device->Present(Screen());
}
