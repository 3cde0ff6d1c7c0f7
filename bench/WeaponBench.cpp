#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "enemies/ILife.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/objects/Behaviour.h"
#include "skills/CircularDirectDamageApplier.h"
#include "skills/CircularDirectDamageArgument.h"
#include "skills/DetectorArgument.h"
#include "skills/DetectorListener.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventManager;

namespace {

// The life an applier reaches: counts what it takes.
struct BenchLife : platform::Behaviour, ILife {
    float taken = 0.0f;
    void RegisterOnLifeChange(OnLifeChange) override {}
    void Setup() override {}
    void GetDamage(float damage) override { taken += damage; }
    float GetTotalDamageTaken() override { return taken; }
    float GetHealt() override { return 100.0f; }
    float GetHealtPercent() override { return 1.0f; }
    void SetHealt(float) override {}
    void Heal(float) override {}
    bool IsDead() override { return false; }
    void Die() override {}
};

// N enemies on a 2 m grid around the origin, each answering area damage and detection as the
// shipped shell does, and the bus they listen on.
struct Horde {
    testsupport::TestWorld world;
    MainManager* main = nullptr;
    EventManager* bus = nullptr;

    explicit Horde(std::int64_t count) {
        main = &world.MakeWith<MainManager>("Main");
        main->eventManager = std::make_unique<EventManager>();
        main->eventManager->Initialize();
        bus = main->eventManager.get();
        const int side = 1 + static_cast<int>(std::sqrt(static_cast<double>(count)));
        for (std::int64_t i = 0; i < count; ++i) {
            platform::SceneObject& enemy = world.Make("Enemy");
            enemy.transform().SetPosition(
                {2.0f * static_cast<float>(i % side - side / 2), 0.0f, 2.0f * static_cast<float>(i / side - side / 2)});
            enemy.AddComponent<BenchLife>();
            enemy.AddComponent<CircularDirectDamageApplier>();
            enemy.AddComponent<DetectorListener>();
        }
    }
};

// One weapon tick: a DirectDamage raise of radius 4 at the centre of N enemies (a mine's, a
// rocket's or a shield's; a ball raises one per impact). Every living enemy's applier runs.
void BM_AreaDamageRaise(benchmark::State& state) {
    Horde horde(state.range(0));
    CircularDirectDamageArgument hit(1.0f, 4.0f, glm::vec3(0.0f));
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        horde.bus->InvokeEvent(EventTypes::DirectDamage, &hit);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/raise"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AreaDamageRaise)->Arg(250)->Arg(2000);

// A mine's or a rocket's ping: a MineDetectorSignal raise of radius 4, the few inside answering.
void BM_DetectionRaise(benchmark::State& state) {
    Horde horde(state.range(0));
    std::size_t answers = 0;
    DetectorArgument ping;
    ping.back = [&answers](platform::SceneObject&) { ++answers; };
    ping.range = 4.0f;
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        horde.bus->InvokeEvent(EventTypes::MineDetectorSignal, &ping);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/raise"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["answers/raise"] =
        benchmark::Counter(static_cast<double>(answers) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DetectionRaise)->Arg(250)->Arg(2000);

}  // namespace
