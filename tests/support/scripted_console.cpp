/*
 * Plays keyboard and terminal for the console from a queue of decoded keys, and records what the
 * console sends. ScriptedConsole attaches the device for its lifetime, and the free functions read
 * the console's current screen, so they need one attached.
 */
#include "support/scripted_console.h"

#include <cstdio>

#include "console/console.h"
#include "console/key_decoding.h"
#include "console/screen_setup.h"

ScriptedDevice::ScriptedDevice(const std::string& keys, int rows, bool colour)
    : keys_(DecodeKeyScript(keys)), rows_(rows), colour_(colour) {}

void ScriptedDevice::AddKeys(const std::string& keys) {
  for (int key : DecodeKeyScript(keys)) keys_.push_back(key);
}

int ScriptedDevice::ReadKeyByte(const CellScreen&) {
  // A script that is too short ends the dialog with an exception instead of leaving the test
  // waiting.
  if (keys_.empty()) throw InputEnded{};
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

std::string ScriptedDevice::QueryTerminal(std::string_view request, int) {
  queries.emplace_back(request);
  auto answer = terminalAnswers.find(request);
  return answer == terminalAnswers.end() ? std::string() : answer->second;
}

void ScriptedDevice::ShowOverlay(std::string_view bytes) {
  overlay = bytes;
  lastOverlay = overlay;
}

void ScriptedDevice::EndOverlay() {
  // lastOverlay is kept, so a test can still inspect a picture after it is taken down.
  overlay.clear();
  ++overlaysEnded;
}

ScriptedConsole::ScriptedConsole(const std::string& keys, int rows, bool colour)
    : device(keys, rows, colour) {
  ConsoleAttach(&device, rows);
  SetupScreen();
}

// Detaches while the device still exists, since members are destroyed after this body.
ScriptedConsole::~ScriptedConsole() { ConsoleAttach(nullptr, 25); }

std::string Row(int row) { return ConsoleScreen().RowText(row); }

std::string ScreenDump() {
  const CellScreen& screen = ConsoleScreen();
  int last = screen.Rows();
  while (last > 0 && screen.RowText(last).empty()) --last;
  std::string dump;
  for (int row = 1; row <= last; ++row) dump += screen.RowText(row) + "\n";
  return dump;
}

std::string RowAttributes(int row, int first, int last) {
  std::string text;
  // Room for two hex digits and the terminating null: attribute 7 gives "07".
  char buffer[4];
  for (int column = first; column <= last; ++column) {
    std::snprintf(buffer, sizeof buffer, "%02X", ConsoleScreen().At(column, row).attribute);
    if (!text.empty()) text += ' ';
    text += buffer;
  }
  return text;
}

ScreenRecord RecordScreen(ScriptedConsole& console) {
  ScreenRecord record;
  // Rows count from 1, so rows[0] stays empty.
  for (int row = 1; row <= 25; ++row) record.rows[row] = Row(row);
  ConsoleShowAll();
  record.transcript = console.device.transcript;
  record.bells = console.device.bells;
  record.keysLeft = console.device.KeysLeft();
  return record;
}
