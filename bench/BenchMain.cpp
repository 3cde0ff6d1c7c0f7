#include <benchmark/benchmark.h>

#include "platform/base/Log.h"

// The one entry point of the bench binary; scenario files only register benchmarks. The game's
// own log lines would drown the figures, so they stay quiet here.
int main(int argc, char** argv) {
    platform::Log::SetStderrLevel(platform::LogLevel::Off);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
