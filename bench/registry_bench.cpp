// Registry-sized files: the whole analysis of 10 thousand to 10 million
// records of four fields (an identification, a time of 1 to 3650 days, the
// response, one of two groups), the report at five chosen times, run in
// process with the record limit raised to the file's size. The time per
// record (items_per_second) must stay about the same from the smallest to
// the largest: no step may grow faster than n log n.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/command_options.h"
#include "console/console.h"
#include "keys_device.h"
#include "run/program.h"

namespace {

namespace fs = std::filesystem;

// The records as bench/registry_runs.sh writes them, from the same kind of
// generator: group 2 has the shorter times, seven cases in ten fail.
void WriteRegistryFile(const fs::path& path, int records) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  unsigned state = 27;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) & 0xFFFFFu;
  };
  for (int i = 1; i <= records; ++i) {
    const unsigned group = next() % 2 + 1;
    const unsigned time = next() % (group == 1 ? 3650 : 3000) + 1;
    std::fprintf(out, "%d %u %u %u\n", i, time, next() % 10 < 7 ? 1u : 0u, group);
  }
  std::fclose(out);
}

// The variables typed, the report to a file at five chosen times, all
// categories of the two groups, a key for the plot, no further analysis.
std::string RegistryKeys() {
  std::string keys = "REG.DAT\r" "\r" "4\r" "ID\r" "TIME\r" "STATUS\r" "GROUP\r" "\r" "N";
  keys += "TIME\r" "STATUS\r" "1\r" "GROUP\r" "ID\r" "N" "REGISTRY\r" "1000\r" "DAYS\r" "F" "REPORT.TXT\r";
  keys += "\r" "\r" "N" "5\r" "365\r" "730\r" "1095\r" "1460\r" "1825\r" "\r";
  keys += "A" "A\r" "B\r" " " "N";
  return keys;
}

void WholeAnalysisOfARegistry(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const fs::path previous = fs::current_path();
  const fs::path directory = fs::temp_directory_path() / ("vertal-registry-" + std::to_string(getpid()));
  fs::create_directories(directory);
  WriteRegistryFile(directory / "REG.DAT", records);
  fs::current_path(directory);
  const int limit = commandOptions.maxRecords;
  commandOptions.maxRecords = std::max(records, MaxCases);
  TimeScriptedRuns(state, RegistryKeys());
  commandOptions.maxRecords = limit;
  fs::current_path(previous);
  std::error_code ignored;
  fs::remove_all(directory, ignored);
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(WholeAnalysisOfARegistry)
    ->ArgName("records")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
