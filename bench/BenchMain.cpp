#include <benchmark/benchmark.h>

// The one entry point of the bench binary; scenario files only register benchmarks.
BENCHMARK_MAIN();
