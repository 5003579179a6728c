// The one entry point of the benchmark programs, which gather every file
// of this directory.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
