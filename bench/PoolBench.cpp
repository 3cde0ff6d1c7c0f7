/*
 * Times one take from an object pool followed by the deactivation that returns the object, and
 * counts heap allocations per cycle. The pool is described in JSON written to temporary content,
 * loaded, and handed to a PoolingManager; a warm-up then runs much the same cycle before anything
 * is counted.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "AllocationCounter.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "pooling/PoolingManager.h"
#include "pooling/ScriptablePooling.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace {

// Taking a bullet from its pool and sending it back by deactivation, as the turrets do many
// times a second in play (with a frame every 64 cycles).
void BM_PoolTakeAndReturn(benchmark::State& state) {
    testsupport::TempContent content;
    content.Write("templates/Bullet.json", R"({"root": {"name": "Bullet", "active": false, "components": [
        {"type": "PoolElement", "fields": {"autodisable": true, "cd": 2}}, {"type": "SphereCollider"}]}})");
    // The prefab refers to the template above by its name, Bullet, and the pool's name matches the
    // PoolID::Currency that the loops ask for.
    content.Write("assets/Pools.json", R"({"type": "ScriptablePooling", "fields": {"poolObjects": [
        {"objectPrefab": {"template": "Bullet"}, "poolName": "Currency", "objectCount": 64, "goBackOnDisable": true}]}})");
    testsupport::TestWorld world;
    content.LoadOrThrow();
    auto& main = world.MakeWith<Orbek::Managers::MainManager>("Main");
    main.eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
    main.eventManager->Initialize();
    platform::SceneObject& holder = world.Make("Pools");
    auto& pools = *holder.AddComponent<Orbek::Managers::PoolingManager>();
    pools.poolParent = &holder.transform();
    pools.poolingData = content.library().GetAsset<Orbek::Managers::Pool::ScriptablePooling>("Pools");
    main.poolingManager = &pools;
    pools.Initialize();
    // A frame now and then lets the cancelled lifetimes fall due, as in play.
    for (int i = 0; i < 200; ++i) {
        // Each object is deactivated before the next is taken, and 200 rounds of 64 make 12,800
        // cycles before the count starts.
        for (int k = 0; k < 64; ++k) pools.GetGameObjectById(PoolID::Currency).Get()->SetActive(false);
        world.Step();
    }
    const std::uint64_t before = benchsupport::AllocationCount();
    std::int64_t n = 0;
    for (auto _ : state) {
        platform::SceneObject* bullet = pools.GetGameObjectById(PoolID::Currency, glm::vec3(1, 2, 3)).Get();
        benchmark::DoNotOptimize(bullet);
        bullet->SetActive(false);
        // Steps after cycles 64, 128 and so on. The frame runs inside the timed loop, so its time
        // and allocations are spread over the cycles' figures.
        if (++n % 64 == 0) world.Step();
    }
    state.counters["allocs/cycle"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PoolTakeAndReturn)->Unit(benchmark::kNanosecond);

}  // namespace
