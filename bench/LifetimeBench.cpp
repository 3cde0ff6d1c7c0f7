#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "support/TestWorld.h"

namespace {

struct Listener : platform::Behaviour {
    int changes = 0;
    void OnEnable() override { ++changes; }
    void OnDisable() override { ++changes; }
    void OnParentChanged() override { ++changes; }
};

// A small tree (a root, four children with a behaviour each) moved between an active and an
// inactive parent: each move disables or enables the whole tree and tells every behaviour.
void BM_ReparentAcrossActivation(benchmark::State& state) {
    testsupport::TestWorld world;
    platform::SceneObject& awake = world.Make("Awake");
    platform::SceneObject& asleep = world.Make("Asleep");
    asleep.SetActive(false);
    platform::SceneObject& root = world.Make("Root", &awake);
    root.AddComponent<Listener>();
    for (int i = 0; i < 4; ++i) world.Make("Leaf", &root).AddComponent<Listener>();
    for (int i = 0; i < 8; ++i) root.transform().SetParent(&(i % 2 ? awake : asleep).transform());
    const std::uint64_t before = benchsupport::AllocationCount();
    bool toSleep = true;
    for (auto _ : state) {
        root.transform().SetParent(&(toSleep ? asleep : awake).transform());
        toSleep = !toSleep;
    }
    state.counters["allocs/move"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReparentAcrossActivation)->Unit(benchmark::kNanosecond);

// DestroyImmediate of such trees, made beforehand: the engine's own bookkeeping (disable, destroy
// callbacks, the free) allocates nothing; only freeing the objects' memory is left.
void BM_DestroyImmediate(benchmark::State& state) {
    testsupport::TestWorld world;
    constexpr int kBatch = 256;
    std::vector<platform::Handle<platform::SceneObject>> trees;
    trees.reserve(kBatch);
    std::uint64_t allocations = 0;
    std::int64_t destroyed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        trees.clear();
        for (int t = 0; t < kBatch; ++t) {
            platform::SceneObject& root = world.Make("Root");
            root.AddComponent<Listener>();
            for (int i = 0; i < 4; ++i) world.Make("Leaf", &root).AddComponent<Listener>();
            trees.emplace_back(root);
        }
        const std::uint64_t before = benchsupport::AllocationCount();
        state.ResumeTiming();
        for (auto& tree : trees) world.engine().DestroyImmediate(*tree);
        state.PauseTiming();
        allocations += benchsupport::AllocationCount() - before;
        destroyed += kBatch;
        state.ResumeTiming();
    }
    state.counters["allocs/destroy"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(destroyed));
    state.SetItemsProcessed(destroyed);
}
BENCHMARK(BM_DestroyImmediate)->Unit(benchmark::kMicrosecond);

}  // namespace
