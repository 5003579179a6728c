// The largest data file the program takes, 5000 records of 200 fields (a
// million numbers): read and put in analysis order, and a whole scripted
// analysis of it with its report written to a file; and the whole analysis
// of 5000 cases that form one group, the largest group there can be.
#include <benchmark/benchmark.h>

#include <emmintrin.h>
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "console/console.h"
#include "console/console_device.h"
#include "estimation/case_ordering.h"
#include "run/data_reading.h"
#include "run/program.h"
#include "keys_device.h"
#include "reading_bench_setup.h"

namespace {

namespace fs = std::filesystem;

// The case table and the pass's answers, kept across the benchmarks as a
// run keeps them across its passes.
CaseTable table;
RunSettings settings;

// Record i: an identification, a time in weeks with one decimal, the
// response, one of four groups, then 196 values of two or three decimals,
// half of them negative.
void WriteLargestDataFile(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  BenchNumbers next(12345);
  char field[32];
  for (int i = 1; i <= MaxCases; ++i) {
    out << i << ' ' << (next() % 400) / 10.0 + 0.5 << ' ' << next() % 2 << ' ' << next() % 4 + 1;
    for (int j = 5; j <= MaxVariables; ++j) {
      unsigned v = next();
      const char* sign = next() % 2 == 0 ? "-" : "";
      if (j % 2 == 0) std::snprintf(field, sizeof field, " %s%u.%02u", sign, v % 10000, v % 100);
      else std::snprintf(field, sizeof field, " %s%u.%03u", sign, v % 100, v % 1000);
      out << field;
    }
    out << "\r\n";
  }
}

// Record i of one group: an identification, a time of 1 to 2000 days (so
// many ties), a response that is a failure seven times in ten, the group 1.
void WriteOneGroupDataFile(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  BenchNumbers next(2025);
  for (int i = 1; i <= MaxCases; ++i) out << i << ' ' << next() % 2000 + 1 << ' ' << (next() % 10 < 7) << " 1\n";
}

// The data file in a private working directory.
class DataDirectory {
 public:
  explicit DataDirectory(void (*writeData)(const fs::path&) = WriteLargestDataFile, const char* name = "BIG.DAT")
      : name_(name), directory_("vertal-bench-", [writeData, name](const BenchDirectory& directory) {
          // VERTAL_BENCH_DATA: a file of the same layout, so that another
          // program's figures can be of the same data (bench/side_by_side.sh).
          const char* given = writeData == WriteLargestDataFile ? std::getenv("VERTAL_BENCH_DATA") : nullptr;
          if (given != nullptr && *given != '\0') fs::copy_file(given, directory.PathOf(name));
          else writeData(directory.PathOf(name));
        }) {}
  double DataBytes() const { return static_cast<double>(fs::file_size(directory_.PathOf(name_))); }

 private:
  const char* name_;
  BenchDirectory directory_;
};

void SetUpLargestPass() {
  settings = RunSettings();
  settings.variableCount = MaxVariables;
  for (int j = 1; j <= MaxVariables; ++j) settings.variableName[j] = "V" + std::to_string(j);
  SetBenchRoles(settings);
  settings.dataFileName = "BIG.DAT";
}

// The console and the case table ready and the pass's answers given; false
// (the benchmark skipped) without a case table.
bool ReadyForLargestPass(benchmark::State& state) {
  if (!ReadyToRead(state, table)) return false;
  SetUpLargestPass();
  return true;
}

void ReadAndOrderLargestDataFile(benchmark::State& state) {
  DataDirectory directory;
  if (!ReadyForLargestPass(state)) return;
  for (auto _ : state) {
    ReadBenchPass(state, settings, table);
    SortCasesByGroup(table);
    if (table.groupCount != 4) state.SkipWithError("not four groups");
    SortCasesByTime(table);
    benchmark::DoNotOptimize(table.caseTime[MaxCases]);
  }
  state.counters["bytes"] = directory.DataBytes();
}
BENCHMARK(ReadAndOrderLargestDataFile)->Unit(benchmark::kMillisecond);

// The reading alone: every field checked, the fields of the roles converted.
void ReadLargestDataFile(benchmark::State& state) {
  DataDirectory directory;
  if (!ReadyForLargestPass(state)) return;
  for (auto _ : state) {
    ReadBenchPass(state, settings, table);
    benchmark::DoNotOptimize(table.caseTime[MaxCases]);
  }
  state.counters["bytes"] = directory.DataBytes();
}
BENCHMARK(ReadLargestDataFile)->Unit(benchmark::kMillisecond);

// The limit the reading is measured against: the same bytes read through
// the same buffer size, and every field's end found sixteen bytes at a
// time, with nothing checked or converted.
void BoundaryScanOfTheLargestDataFile(benchmark::State& state) {
  DataDirectory directory;
  std::vector<char> buffer(DataBufferSize + 16);
  std::uint64_t fields = 0;
  for (auto _ : state) {
    const int descriptor = open("BIG.DAT", O_RDONLY);
    fields = 0;
    unsigned previous = 1;  // the file starts after a separator
    for (;;) {
      const ssize_t got = read(descriptor, buffer.data(), DataBufferSize);
      if (got <= 0) break;
      std::size_t at = 0;
      for (; at + 16 <= static_cast<std::size_t>(got); at += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer.data() + at));
        const __m128i separator = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(b, _mm_set1_epi8(','))),
            _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))));
        const unsigned s = static_cast<unsigned>(_mm_movemask_epi8(separator));
        fields += static_cast<unsigned>(std::popcount(s & ~(s << 1 | previous)));
        previous = s >> 15;
      }
      for (; at < static_cast<std::size_t>(got); ++at) {
        const char c = buffer[at];
        const unsigned s = c == ' ' || c == ',' || c == '\r' || c == '\n';
        fields += s & ~previous;
        previous = s;
      }
    }
    close(descriptor);
    benchmark::DoNotOptimize(fields);
  }
  state.counters["fields"] = static_cast<double>(fields);
  state.counters["bytes"] = directory.DataBytes();
}
BENCHMARK(BoundaryScanOfTheLargestDataFile)->Unit(benchmark::kMillisecond);

// One run of the program: the variable list typed, no dictionary, all
// categories of the four groups, every time printed, the report to a file.
std::string WholeAnalysisKeys() {
  std::string keys = "BIG.DAT\r" "\r" "200\r";
  for (int j = 1; j <= MaxVariables; ++j) keys += "V" + std::to_string(j) + "\r";
  keys += "\r" "N";
  keys += "V2\r" "V3\r" "1\r" "V4\r" "V1\r" "N" "LARGEST FILE\r" "20\r" "WEEKS\r" "F" "REPORT.TXT\r" "\r\r\r\r";
  keys += "A" "A\r" "B\r" "C\r" "D\r" " " "N";  // the plot waits for a key
  return keys;
}

// The same for the one group: the variables typed, no group dialog.
std::string OneGroupKeys() {
  std::string keys = "ONE.DAT\r" "\r" "4\r" "ID\r" "TIME\r" "STATUS\r" "GROUP\r" "\r" "N";
  keys += "TIME\r" "STATUS\r" "1\r" "GROUP\r" "ID\r" "N" "ONE GROUP\r" "20\r" "DAYS\r" "F" "REPORT.TXT\r" "\r\r\r\r";
  keys += " " "N";
  return keys;
}

void WholeAnalysis(benchmark::State& state, const DataDirectory& directory, const std::string& keys) {
  const bool tableWasReserved = table.caseTime.block != nullptr;
  if (tableWasReserved) ReleaseCaseTable(table);  // the program reserves its own
  TimeScriptedRuns(state, keys);
  if (tableWasReserved) ReserveCaseTable(table);
  state.counters["bytes"] = directory.DataBytes();
}

void WholeAnalysisOfTheLargestDataFile(benchmark::State& state) {
  DataDirectory directory;
  WholeAnalysis(state, directory, WholeAnalysisKeys());
}
BENCHMARK(WholeAnalysisOfTheLargestDataFile)->Unit(benchmark::kMillisecond);

// Every quantile level is searched over the one group's 5000 cases.
void WholeAnalysisOfOneGroup(benchmark::State& state) {
  DataDirectory directory(WriteOneGroupDataFile, "ONE.DAT");
  WholeAnalysis(state, directory, OneGroupKeys());
}
BENCHMARK(WholeAnalysisOfOneGroup)->Unit(benchmark::kMillisecond);

}  // namespace
