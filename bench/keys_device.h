// The console device of the whole-run benchmarks: keys from a string, no
// display; the run ends as a scripted one does when they run out.
#pragma once

#include <deque>
#include <string>

#include "console/console_device.h"

class KeysDevice : public ConsoleDevice {
 public:
  explicit KeysDevice(const std::string& keys) : keys_(keys.begin(), keys.end()) {}
  int ReadKeyByte(const CellScreen&) override {
    if (keys_.empty()) throw InputEnded{};
    const int key = static_cast<unsigned char>(keys_.front());
    keys_.pop_front();
    return key;
  }
  bool Finished() const { return keys_.empty(); }

 private:
  std::deque<char> keys_;
};
