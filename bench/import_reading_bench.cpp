// The same 5000 records of 11 variables (an identification, a time with
// one decimal, the response, one of four groups and seven measurements)
// read by a pass as a plain data file and as a CSV file with a header: the
// CSV, read when it is named and then taken by the pass, may take at most
// twice the time of the plain file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "console/console.h"
#include "run/data_reading.h"
#include "run/imported_data.h"
#include "reading_bench_setup.h"

namespace {

namespace fs = std::filesystem;

constexpr int Variables = 11;

// The records with `separator` between fields, behind `header` (empty for none).
void WriteRecords(const fs::path& path, char separator, const std::string& header) {
  std::ofstream out(path, std::ios::binary);
  out << header;
  BenchNumbers next(2024);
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

// The records as a plain file and as a CSV file with a header.
BenchDirectory RecordFiles() {
  return BenchDirectory("vertal-import-bench-", [](const BenchDirectory& directory) {
    WriteRecords(directory.PathOf("RECORDS.DAT"), ' ', "");
    WriteRecords(directory.PathOf("RECORDS.CSV"), ',', "id,time,status,group,m1,m2,m3,m4,m5,m6,m7\n");
  });
}

// The case table, kept reserved across the benchmarks as a run keeps it,
// and the pass's answers.
CaseTable table;
RunSettings settings;
ImportedData imported;

void ReadPass(benchmark::State& state) {
  ReadBenchPass(state, settings, table, imported.table.get());
  benchmark::DoNotOptimize(table.caseTime[MaxCases]);
}

void ReadPlainRecords(benchmark::State& state) {
  const BenchDirectory files = RecordFiles();
  if (!ReadyToRead(state, table)) return;
  for (auto _ : state) {
    settings = RunSettings();
    ForgetImportedData(imported);
    settings.dataFileName = "RECORDS.DAT";
    settings.variableCount = Variables;
    for (int j = 1; j <= Variables; ++j) settings.variableName[j] = "V" + std::to_string(j);
    SetBenchRoles(settings);
    ReadPass(state);
  }
}
BENCHMARK(ReadPlainRecords)->Unit(benchmark::kMillisecond);

// The file read and classed when it is named, then the pass.
void ReadCsvRecords(benchmark::State& state) {
  const BenchDirectory files = RecordFiles();
  if (!ReadyToRead(state, table)) return;
  for (auto _ : state) {
    settings = RunSettings();
    settings.dataFileName = "RECORDS.CSV";
    if (ImportDataFile(settings, imported) != DataFileAnswer::Imported) state.SkipWithError("not imported");
    SetBenchRoles(settings);
    ReadPass(state);
  }
}
BENCHMARK(ReadCsvRecords)->Unit(benchmark::kMillisecond);

}  // namespace
