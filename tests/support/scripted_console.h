// A console for tests: keys come from a script written as a terminal or a
// pipe would send them ("ABC\r", "\x1b[H" for Home), the screen is the
// in-memory model, and the transcript of finished rows is kept.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell_screen.h"
#include "console/console_device.h"

class ScriptedDevice : public ConsoleDevice {
 public:
  explicit ScriptedDevice(const std::string& keys = "", int rows = 25, bool colour = true);

  void AddKeys(const std::string& keys);
  int ReadKeyByte(const CellScreen& screen) override;
  void Bell() override { ++bells; }
  bool KeepsTranscript() const override { return true; }
  void WriteTranscript(std::string_view text) override { transcript += text; }
  bool Colour() const override { return colour_; }
  int Rows() const override { return rows_; }
  void Restore(const CellScreen&, bool keepScreen) override {
    restored = true;
    keptScreen = keepScreen;
  }

  std::size_t KeysLeft() const { return keys_.size(); }

  // Pictures: with `terminal` set the device plays a terminal that takes
  // overlays and answers the queries found in `terminalAnswers`.
  bool TakesOverlay() const override { return terminal; }
  std::string QueryTerminal(std::string_view request, int timeoutMs) override;
  void ShowOverlay(std::string_view bytes) override;
  void EndOverlay() override;
  void WriteTranscriptRows(std::string_view utf8) override { transcript += utf8; }

  bool terminal = false;
  std::map<std::string, std::string, std::less<>> terminalAnswers;
  std::vector<std::string> queries;
  std::string overlay;       // the overlay shown now, empty when none
  std::string lastOverlay;   // the last one shown
  int overlaysEnded = 0;

  int bells = 0;
  std::string transcript;
  bool restored = false;
  bool keptScreen = false;

 private:
  std::deque<int> keys_;
  int rows_;
  bool colour_;
};

// Attaches a fresh scripted device as the console (with the screen set up
// as at start-up) for the life of the object.
class ScriptedConsole {
 public:
  explicit ScriptedConsole(const std::string& keys = "", int rows = 25, bool colour = true);
  ~ScriptedConsole();
  ScriptedDevice device;
};

// What a dialog left behind: the screen's rows (1 to 25), the transcript
// up to now, the bells rung and the keys not read.
struct ScreenRecord {
  std::string rows[26];
  std::string transcript;
  int bells = 0;
  std::size_t keysLeft = 0;
};
ScreenRecord RecordScreen(ScriptedConsole& console);

// The screen as text, one line a row, trailing blanks kept to the last
// written column of the screen; `Row` gives one row with trailing blanks dropped.
std::string ScreenDump();
std::string Row(int row);
// The attribute bytes of a row's columns first..last, as hex pairs.
std::string RowAttributes(int row, int first, int last);
