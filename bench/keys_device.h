// The console device of the whole-run benchmarks: keys from a string, no
// display; the run ends as a scripted one does when they run out. And the
// timed loop of those benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/console_device.h"
#include "run/program.h"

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

// Times whole runs of the program on `keys`, each writing REPORT.TXT in the
// current directory afresh; the report's size is the "report" counter.
inline void TimeScriptedRuns(benchmark::State& state, const std::string& keys) {
  double reportBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove("REPORT.TXT");
    KeysDevice device(keys);
    state.ResumeTiming();
    const int code = RunProgram(device);
    if (code != 0 || !device.Finished()) state.SkipWithError("the run did not go as scripted");
    state.PauseTiming();
    reportBytes = static_cast<double>(std::filesystem::file_size("REPORT.TXT"));
    state.ResumeTiming();
  }
  ConsoleAttach(nullptr, 25);
  state.counters["report"] = reportBytes;
}
