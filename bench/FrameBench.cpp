#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "framework/timers/Delayer.h"
#include "platform/objects/Behaviour.h"
#include "support/TestWorld.h"

using Orbek::Utility::Delayer;

namespace {

struct IdleBehaviour : platform::Behaviour {
    void OnUpdate() override {}
};

// One frame of the loop with `behaviours` idle behaviours and `timers` Delayer timers that are
// far from due, as in a level with its objects waiting on long delays.
void BM_Frame(benchmark::State& state) {
    testsupport::TestWorld world;
    const auto behaviours = state.range(0);
    const auto timers = state.range(1);
    for (std::int64_t i = 0; i < behaviours; ++i) world.MakeWith<IdleBehaviour>("Idle");
    std::vector<int> pending;
    pending.reserve(static_cast<std::size_t>(timers));
    for (std::int64_t i = 0; i < timers; ++i)
        Delayer::Delay(
            1.0e6f, [] {}, &pending);
    world.Step(2);  // the behaviours start
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) world.Step(1);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["pending"] = static_cast<double>(world.engine().timers().PendingCount());
}
BENCHMARK(BM_Frame)
    ->Args({0, 0})
    ->Args({0, 10000})
    ->Args({10000, 0})
    ->Args({10000, 10000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
