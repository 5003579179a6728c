// Helpers of the console-service tests: a scripted console that records
// what the screen showed each time the program waited for a key, and a
// scratch directory that is the working directory for a test's life.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_setup.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"
#include "support/text_count.h"

class SnapshotDevice : public ScriptedDevice {
 public:
  explicit SnapshotDevice(const std::string& keys) : ScriptedDevice(keys) {}
  int ReadKeyByte(const CellScreen& screen) override {
    views.push_back(ScreenDump());
    std::string cells;
    for (int row = 1; row <= screen.Rows(); ++row) {
      for (int column = 1; column <= CellScreen::Columns; ++column) {
        cells += static_cast<char>(screen.At(column, row).character);
      }
    }
    flatViews.push_back(cells);
    bellsAtKey.push_back(bells);
    return ScriptedDevice::ReadKeyByte(screen);
  }
  std::vector<std::string> views;  // the screen at each key read
  // The same as one run of cells, row after row, so that a line wrapped
  // at the right edge reads as it was written.
  std::vector<std::string> flatViews;
  std::vector<int> bellsAtKey;
};

class SnapshotConsole {
 public:
  explicit SnapshotConsole(const std::string& keys = "") : device(keys) {
    ConsoleAttach(&device, 25);
    SetupScreen();
  }
  ~SnapshotConsole() { ConsoleAttach(nullptr, 25); }
  SnapshotDevice device;
};

inline void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
