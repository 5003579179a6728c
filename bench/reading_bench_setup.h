// What the reading benchmarks share: the numbers their data files are made
// of, a private working directory for the files, and the pass that reads
// one into the case table the benchmarks keep reserved, as a run keeps it
// across its passes.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "console/console.h"
#include "run/data_reading.h"

// Numbers of 0 to 99999, the same ones from the same seed, so that every
// run measures the same file.
class BenchNumbers {
 public:
  explicit BenchNumbers(unsigned seed) : state_(seed) {}
  unsigned operator()() {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) % 100000u;
  }

 private:
  unsigned state_;
};

// A private directory, made the working directory once `writeFiles` has
// put the files in it (the program's file names are typed relative to
// it), and removed at the end.
class BenchDirectory {
 public:
  BenchDirectory(const std::string& prefix, const std::function<void(const BenchDirectory&)>& writeFiles)
      : previous_(std::filesystem::current_path()) {
    path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
    std::filesystem::create_directories(path_);
    writeFiles(*this);
    std::filesystem::current_path(path_);
  }
  ~BenchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;
  std::filesystem::path PathOf(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The console attached and the case table reserved; false (the benchmark
// skipped) without a case table.
inline bool ReadyToRead(benchmark::State& state, CaseTable& table) {
  ConsoleAttach(nullptr, 25);
  if (table.caseTime.block == nullptr && !ReserveCaseTable(table)) {
    state.SkipWithError("no case table");
    return false;
  }
  return true;
}

// The roles of the benchmarks' files: identification, time, response and
// group the first four variables, 1 the uncensored code.
inline void SetBenchRoles(RunSettings& settings) {
  settings.idVariable = 1;
  settings.timeVariable = 2;
  settings.responseVariable = 3;
  settings.groupVariable = 4;
  settings.uncensoredCode = 1;
}

// One pass's reading, every one of the largest number of cases kept.
inline void ReadBenchPass(benchmark::State& state, const RunSettings& settings, CaseTable& table,
                          ImportedTable* imported = nullptr) {
  DataPass pass;
  if (!ReadCases(settings, table, pass, imported) || table.caseCount != MaxCases) state.SkipWithError("not read");
}
