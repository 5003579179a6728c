#include "console/console.h"

#include <memory>

#include "console/key_record.h"
#include "run/program_end.h"

namespace {

ConsoleDevice* device = nullptr;
std::unique_ptr<CellScreen> screen = std::make_unique<CellScreen>(25);
int bellsRung = 0;
int textMode = 3;
int videoModeForTests = -1;

void RingNewBells() {
  while (bellsRung < screen->BellCount()) {
    ++bellsRung;
    if (device) device->Bell();
  }
}

}  // namespace

void ConsoleAttach(ConsoleDevice* newDevice, int rows) {
  device = newDevice;
  screen = std::make_unique<CellScreen>(rows);
  bellsRung = 0;
  videoModeForTests = -1;
  textMode = rows >= 43 ? 3 + 256 : 3;
  SetStopLineWriter([](std::string_view line) {
    ConsoleWrite(line);
    ConsoleLineEnd();
  });
  if (device && device->KeepsTranscript()) {
    screen->SetTranscriptSink([](std::string_view text) { device->WriteTranscript(text); });
  }
}

ConsoleDevice* ConsoleCurrentDevice() { return device; }
CellScreen& ConsoleScreen() { return *screen; }

void ConsoleSetWindow(int left, int top, int right, int bottom) {
  screen->SetWindow(left, top, right, bottom);
}
void ConsoleClear() { screen->Clear(); }
void ConsoleClearToEndOfLine() { screen->ClearToEndOfLine(); }
void ConsoleGoto(int column, int row) { screen->MoveCursor(column, row); }
int ConsoleColumn() { return screen->CursorColumn(); }
int ConsoleRow() { return screen->CursorRow(); }
void ConsoleSetAttribute(std::uint8_t attribute) { screen->SetAttribute(attribute); }
std::uint8_t ConsoleAttribute() { return screen->Attribute(); }

void ConsoleWrite(std::string_view text) {
  screen->Write(text);
  RingNewBells();
}

void ConsoleLineEnd() { screen->LineEnd(); }

int ConsoleReadKey() {
  if (!device) throw InputEnded{};
  device->Present(*screen);
  const int keyByte = device->ReadKeyByte(*screen);
  RecordKeyByte(keyByte);
  return keyByte;
}

void ConsoleTone(int /*hertz*/) {
  if (device) device->Bell();
}
void ConsoleSilence() {}
void ConsoleDelay(int milliseconds) {
  if (device) {
    device->Present(*screen);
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

std::uint16_t ConsoleGetCursorShape() { return screen->CursorShape(); }
void ConsoleSetCursorShape(std::uint16_t shape) { screen->SetCursorShape(shape); }

void ConsolePresent() {
  if (device) device->Present(*screen);
}

void ConsoleShowAll() {
  screen->FlushAll();
  if (device) device->Present(*screen);
}

void ConsoleShowPrompt() {
  screen->FlushShown();
  if (device) device->Present(*screen);
}
