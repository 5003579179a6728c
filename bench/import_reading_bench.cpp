// The same 5000 records of 11 variables (an identification, a time with
// one decimal, the response, one of four groups and seven measurements)
// read by a pass as a plain data file and as a CSV file with a header: the
// CSV, read when it is named and then taken by the pass, may take at most
// twice the time of the plain file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "console/console.h"
#include "run/data_reading.h"
#include "run/imported_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int Variables = 11;

// The records with `separator` between fields, behind `header` (empty for none).
void WriteRecords(const fs::path& path, char separator, const std::string& header) {
  std::ofstream out(path, std::ios::binary);
  out << header;
  unsigned state = 2024;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % 100000u;
  };
  char field[32];
  for (int i = 1; i <= MaxCases; ++i) {
    out << i << separator << (next() % 9000) / 10.0 + 0.5 << separator << next() % 2 << separator << next() % 4 + 1;
    for (int j = 5; j <= Variables; ++j) {
      std::snprintf(field, sizeof field, "%c%u.%02u", separator, next() % 1000, next() % 100);
      out << field;
    }
    out << "\n";
  }
}

class Files {
 public:
  Files() : previous_(fs::current_path()) {
    path_ = fs::temp_directory_path() / ("vertal-import-bench-" + std::to_string(getpid()));
    fs::create_directories(path_);
    WriteRecords(path_ / "RECORDS.DAT", ' ', "");
    WriteRecords(path_ / "RECORDS.CSV", ',', "id,time,status,group,m1,m2,m3,m4,m5,m6,m7\n");
    fs::current_path(path_);
  }
  ~Files() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

 private:
  fs::path previous_;
  fs::path path_;
};

// The case table, kept reserved across the benchmarks as a run keeps it,
// and the pass's answers.
CaseTable table;
RunSettings settings;

bool Ready(benchmark::State& state) {
  ConsoleAttach(nullptr, 25);
  if (table.caseTime.block == nullptr && !ReserveCaseTable(table)) {
    state.SkipWithError("no case table");
    return false;
  }
  return true;
}

void SetRoles() {
  settings.idVariable = 1;
  settings.timeVariable = 2;
  settings.responseVariable = 3;
  settings.groupVariable = 4;
  settings.uncensoredCode = 1;
}

void ReadPass(benchmark::State& state) {
  DataPass pass;
  if (!ReadCases(settings, table, pass) || table.caseCount != MaxCases) state.SkipWithError("not read");
  benchmark::DoNotOptimize(table.caseTime[MaxCases]);
}

void ReadPlainRecords(benchmark::State& state) {
  Files files;
  if (!Ready(state)) return;
  for (auto _ : state) {
    settings = RunSettings();
    ForgetImportedData();
    settings.dataFileName = "RECORDS.DAT";
    settings.variableCount = Variables;
    for (int j = 1; j <= Variables; ++j) settings.variableName[j] = "V" + std::to_string(j);
    SetRoles();
    ReadPass(state);
  }
}
BENCHMARK(ReadPlainRecords)->Unit(benchmark::kMillisecond);

// The file read and classed when it is named, then the pass.
void ReadCsvRecords(benchmark::State& state) {
  Files files;
  if (!Ready(state)) return;
  for (auto _ : state) {
    settings = RunSettings();
    settings.dataFileName = "RECORDS.CSV";
    if (ImportDataFile(settings) != DataFileAnswer::Imported) state.SkipWithError("not imported");
    SetRoles();
    ReadPass(state);
  }
}
BENCHMARK(ReadCsvRecords)->Unit(benchmark::kMillisecond);

}  // namespace
