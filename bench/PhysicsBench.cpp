#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "platform/base/Random.h"
#include "platform/objects/Behaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace {

constexpr int kEnemyLayer = 8;
constexpr int kPickupLayer = 9;
// The horde fills a square around the player at one enemy per 1.8 square metres (2,000 on 60 x 60).
constexpr float kAreaPerEnemy = 1.8f;
constexpr float kStep = 1.0f / 50.0f;

// The horde as the physics layer sees it: kinematic enemy spheres moved by their transforms,
// a player with a body, a capsule and a trigger volume, pickups as static triggers, a ground.
struct Horde {
    explicit Horde(testsupport::TestWorld& world, int enemies, bool filterEnemyPairs)
        : halfArea(0.5f * std::sqrt(kAreaPerEnemy * static_cast<float>(enemies))) {
        if (filterEnemyPairs) platform::Physics::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
        platform::Random::Seed(11);
        platform::SceneObject& ground = world.Make("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<platform::BoxCollider>()->size = {200, 1, 200};

        platform::SceneObject& player = world.Make("Player");
        player.SetTag("Player");
        player.AddComponent<platform::Rigidbody>()->isKinematic = true;
        player.AddComponent<platform::CapsuleCollider>()->center = {0, 1, 0};
        platform::SceneObject& volume = world.Make("PlayerVolume", &player);
        auto& sensor = *volume.AddComponent<platform::SphereCollider>();
        sensor.isTrigger = true;
        sensor.radius = 1.5f;

        for (int i = 0; i < 50; ++i) {
            platform::SceneObject& coin = world.Make("Coin");
            coin.SetLayer(kPickupLayer);
            coin.transform().SetPosition(RandomSpot(0.5f));
            auto& trigger = *coin.AddComponent<platform::SphereCollider>();
            trigger.isTrigger = true;
            trigger.radius = 0.4f;
        }

        transforms.reserve(static_cast<std::size_t>(enemies));
        headings.reserve(static_cast<std::size_t>(enemies));
        for (int i = 0; i < enemies; ++i) {
            platform::SceneObject& enemy = world.Make("Enemy");
            enemy.SetTag("Enemy");
            enemy.SetLayer(kEnemyLayer);
            enemy.transform().SetPosition(RandomSpot(0.5f));
            auto& body = *enemy.AddComponent<platform::Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            enemy.AddComponent<platform::SphereCollider>()->radius = 0.5f;
            transforms.push_back(&enemy.transform());
            const float angle = platform::Random::Range(0.0f, 6.2831853f);
            headings.push_back(glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * (4.0f * kStep));
        }
    }

    glm::vec3 RandomSpot(float height) const {
        return {platform::Random::Range(-halfArea, halfArea), height, platform::Random::Range(-halfArea, halfArea)};
    }

    // Every enemy takes a step of 4 m/s, turning back at the edge of the area.
    void Move() {
        for (std::size_t i = 0; i < transforms.size(); ++i) {
            glm::vec3 p = transforms[i]->localPosition() + headings[i];
            if (p.x < -halfArea || p.x > halfArea) headings[i].x = -headings[i].x;
            if (p.z < -halfArea || p.z > halfArea) headings[i].z = -headings[i].z;
            transforms[i]->SetLocalPosition(p);
        }
    }

    float halfArea;
    std::vector<platform::Transform*> transforms;
    std::vector<glm::vec3> headings;
};

using Design = platform::CrowdBroadphase;

// One physics step of the horde: moving every enemy's transform, then the step (colliders take
// their transforms, the broadphase and contacts, the trigger pairs tested exactly, the
// callbacks). Arguments: enemies, whether enemy-enemy pairs are filtered out by layer, and where
// the self-ignoring layer's colliders are kept: 0 the grid, 1 Bullet's tree searched on every
// move, 2 Bullet's tree with the search deferred to one pass per step. Three cannon balls bounce
// through the horde, so the grid's hand-over to Bullet near dynamic bodies is in the figure.
void BM_PhysicsHordeStep(benchmark::State& state) {
    testsupport::TestWorld world;
    platform::Physics::SetCrowdBroadphase(static_cast<Design>(state.range(2)));
    Horde horde(world, static_cast<int>(state.range(0)), state.range(1) != 0);
    for (int i = 0; i < 3; ++i) {
        platform::SceneObject& ball = world.Make("CannonBall");
        ball.transform().SetPosition(horde.RandomSpot(3.0f + static_cast<float>(i)));
        ball.AddComponent<platform::Rigidbody>()->velocity = {2.0f, 0.0f, 1.0f};
        ball.AddComponent<platform::SphereCollider>()->radius = 0.3f;
    }
    for (int i = 0; i < 200; ++i) {  // pools and pair lists grow to their steady size
        horde.Move();
        platform::Physics::Simulate(kStep);
    }
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        horde.Move();
        platform::Physics::Simulate(kStep);
    }
    const auto stats = platform::Physics::Stats();
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                       static_cast<double>(state.iterations()));
    state.counters["pairs"] = static_cast<double>(stats.broadphasePairs);
    state.counters["triggerPairs"] = static_cast<double>(stats.triggerPairs);
}
BENCHMARK(BM_PhysicsHordeStep)
    ->ArgNames({"enemies", "filtered", "design"})
    ->Args({250, 1, 0})
    ->Args({250, 1, 1})
    ->Args({250, 1, 2})
    ->Args({2000, 1, 0})
    ->Args({2000, 1, 1})
    ->Args({2000, 1, 2})
    ->Args({2000, 0, 1})
    ->Args({10000, 1, 0})
    ->Args({10000, 1, 1})
    ->Args({10000, 1, 2})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// An overlap-sphere query among the horde's colliders (enemies only, by mask), results in a kept
// list: broadphase box query plus the exact test of each candidate. Argument: radius in tenths.
void BM_OverlapSphere(benchmark::State& state) {
    testsupport::TestWorld world;
    Horde horde(world, 2000, true);
    platform::Physics::Simulate(kStep);
    const float radius = static_cast<float>(state.range(0)) / 10.0f;
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 1024; ++i) centres.push_back(horde.RandomSpot(0.5f));
    std::vector<platform::Handle<platform::Collider>> hits;
    hits.reserve(512);
    std::size_t found = 0;
    std::size_t queries = 0;
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        found += platform::Physics::OverlapSphere(centres[queries++ & 1023], radius, hits,
                                                  platform::LayerMask::Of(kEnemyLayer));
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["allocs/query"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["hits"] = static_cast<double>(found) / static_cast<double>(queries);
}
BENCHMARK(BM_OverlapSphere)
    ->ArgName("radius_tenths")
    ->Arg(25)
    ->Arg(34)
    ->Arg(70)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
