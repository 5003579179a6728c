// Reading the largest data file the program takes: 5000 records of 200
// fields, a million numbers.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "run/analysis_state.h"
#include "run/data_reading.h"

namespace {

// Record i: an identification, a time in weeks with one decimal, the
// response, the group, then 196 values of two or three decimals.
std::string LargestDataFile() {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("vertal-bench-" + std::to_string(getpid()) + ".dat")).string();
  std::ofstream out(path, std::ios::binary);
  unsigned state = 12345;
  auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 8) % 100000u; };
  char field[32];
  for (int i = 1; i <= MaxCases; ++i) {
    out << i << ' ' << (next() % 400) / 10.0 + 0.5 << ' ' << next() % 2 << ' ' << next() % 4 + 1;
    for (int j = 5; j <= MaxVariables; ++j) {
      unsigned v = next();
      if (j % 2 == 0) std::snprintf(field, sizeof field, " %u.%02u", v % 10000, v % 100);
      else std::snprintf(field, sizeof field, " %u.%03u", v % 100, v % 1000);
      out << field;
    }
    out << "\r\n";
  }
  return path;
}

void SetUpLargestPass(const std::string& path) {
  SetDialogDefaults();
  analysis.variableCount = MaxVariables;
  for (int j = 1; j <= MaxVariables; ++j) analysis.variableName[j] = "V" + std::to_string(j);
  analysis.idVariable = 1;
  analysis.timeVariable = 2;
  analysis.responseVariable = 3;
  analysis.groupVariable = 4;
  analysis.uncensoredCode = 1;
  analysis.dataFileName = path;
}

void BM_ReadLargestDataFile(benchmark::State& state) {
  ConsoleAttach(nullptr, 25);
  if (!ReserveCaseTable()) state.SkipWithError("no case table");
  const std::string path = LargestDataFile();
  SetUpLargestPass(path);
  for (auto _ : state) {
    ResetForPass();
    DataPass pass;
    if (!ReadCases(pass) || analysis.caseCount != MaxCases) state.SkipWithError("not read");
    benchmark::DoNotOptimize(analysis.caseTime[MaxCases]);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  ReleaseCaseTable();
}
BENCHMARK(BM_ReadLargestDataFile)->Unit(benchmark::kMillisecond);

}  // namespace

