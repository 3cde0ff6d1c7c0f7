#pragma once

#include <ctime>

namespace platform {

// Milliseconds of CPU time the calling thread has used. The engine's own timings (physics step,
// navigation update) and the benchmarks read this rather than the wall clock, so a busy machine
// that takes the core away for a while does not inflate them.
inline double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) * 1.0e-6;
}

// Milliseconds on a steady wall clock, for figures given beside the CPU time.
inline double WallMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) * 1.0e-6;
}

}  // namespace platform
