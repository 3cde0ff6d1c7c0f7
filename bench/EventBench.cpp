/*
 * Measures what raising an event costs, in time and heap allocations, for different numbers of
 * listeners. Dispatch is timed straight on a bus, with engine objects and then plain structs
 * listening, and through EventRunner; a last benchmark times a register and unregister pair. Each
 * one finishes its setup before reading the allocation counter, so only the loop's allocations
 * reach ReportAllocations, which divides them by the iterations.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "platform/objects/Behaviour.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::IntArgs;
using Orbek::Managers::Events::Listener;

namespace {

// A listener that is an engine object, as level objects are: each call pays the liveness check.
struct CountingBehaviour : platform::Behaviour {
    std::int64_t sum = 0;
    // A raise without a record adds 1. The cast is unchecked, so this handler may only be
    // registered for events whose record is an IntArgs.
    void Hear(EventArgs* args) { sum += args ? static_cast<IntArgs*>(args)->value : 1; }
};

struct CountingPlain {
    std::int64_t sum = 0;
    void Hear(EventArgs* args) { sum += args ? static_cast<IntArgs*>(args)->value : 1; }
};

// `before` has to be read after setup, right before the loop, or registration would be counted as
// dispatch cost. Call this after the loop, when the iteration count is final.
void ReportAllocations(benchmark::State& state, std::uint64_t before, std::int64_t listeners) {
    state.counters["allocs/dispatch"] = benchmark::Counter(
        static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(state.iterations()));
    // One item is one listener call: 1,000 iterations with 100 listeners give 100,000 items, so
    // rates compare across listener counts.
    state.SetItemsProcessed(state.iterations() * listeners);
}

// Raises one event on `bus` per iteration and reports allocations per dispatch.
void MeasureDispatch(benchmark::State& state, EventManager& bus, std::int64_t listeners) {
    IntArgs args(1);
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        bus.InvokeEvent(EventTypes::OnEnemyDeath, &args);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before, listeners);
}

void BM_EventDispatch(benchmark::State& state) {
    testsupport::TestWorld world;
    // Declared after the world, so it is destroyed first, while the listeners registered on it
    // still exist.
    EventManager bus;
    bus.Initialize();
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        auto& listener = world.MakeWith<CountingBehaviour>("Listener");
        bus.Register(EventTypes::OnEnemyDeath, Listener::Of<&CountingBehaviour::Hear>(&listener), true);
    }
    MeasureDispatch(state, bus, count);
}
BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(10)->Arg(100);

void BM_EventDispatchPlainListeners(benchmark::State& state) {
    EventManager bus;
    bus.Initialize();
    const auto count = state.range(0);
    // Sized once up front: the bus is given the elements' addresses, which a later reallocation
    // would leave dangling.
    std::vector<CountingPlain> listeners(static_cast<std::size_t>(count));
    for (auto& listener : listeners) {
        bus.Register(EventTypes::OnEnemyDeath, Listener::Of<&CountingPlain::Hear>(&listener), false);
    }
    MeasureDispatch(state, bus, count);
}
BENCHMARK(BM_EventDispatchPlainListeners)->Arg(1)->Arg(10)->Arg(100);

// A raise through the runner: main-manager lookup, a record on the stack, the dispatch.
void BM_EventRunnerRaise(benchmark::State& state) {
    testsupport::TestWorld world;
    MainManager* main = MainManager::Instance();
    main->Initialize();
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        auto& listener = world.MakeWith<CountingBehaviour>("Listener");
        main->eventManager->Register(EventTypes::ChangeCam, Listener::Of<&CountingBehaviour::Hear>(&listener), false);
    }
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        EventRunner::ChangeCamera(2);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before, count);
}
BENCHMARK(BM_EventRunnerRaise)->Arg(10);

// Registering and unregistering while nothing dispatches changes the chain in place.
void BM_EventRegisterUnregister(benchmark::State& state) {
    EventManager bus;
    bus.Initialize();
    std::vector<CountingPlain> listeners(100);
    for (auto& listener : listeners) bus.Register(EventTypes::Shoot, Listener::Of<&CountingPlain::Hear>(&listener));
    CountingPlain extra;
    const Listener l = Listener::Of<&CountingPlain::Hear>(&extra);
    // One trial pair before the count, so storage that grows on the first addition to the 100
    // listeners isn't charged to the loop.
    bus.Register(EventTypes::Shoot, l);
    bus.Unregister(EventTypes::Shoot, l);
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        bus.Register(EventTypes::Shoot, l);
        bus.Unregister(EventTypes::Shoot, l);
    }
    // One item here is a whole register and unregister pair, and allocs/dispatch likewise means
    // allocations per pair.
    ReportAllocations(state, before, 1);
}
BENCHMARK(BM_EventRegisterUnregister);

}  // namespace
