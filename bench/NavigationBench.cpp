/*
 * Times the navigation update while a crowd of agents chases a moving target, once with the horde
 * mover enabled and once without, and times the building of the level's mesh. BuildLevel makes the
 * same seeded level for a given agent count, so both movers face the same start. RunChase then
 * steps the world and takes the navigation time from the engine's own statistics, not from the
 * wall clock. The horde runs leave their medians in a global map that the later runs divide by, so
 * the order of registration matters.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "AllocationCounter.h"
#include "platform/loop/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshStaticObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "support/TestWorld.h"

using platform::Handle;
using platform::NavMesh;
using platform::NavMeshAgent;

namespace {

// N agents chasing one moving target on a 100 x 100 level with a few obstacles, each agent sent
// to the target's current position again every 0.9 to 1.2 seconds, as the enemies do. The
// target runs round a circle of radius 25 at 5 units per second.
struct Chaser : platform::Behaviour {
    // Read without a check in OnUpdate, so the target has to live as long as the chaser is
    // updated.
    Handle<platform::Transform> target;
    // agents[i] and next[i] belong together: add to both or to neither, since OnUpdate walks both
    // with one index.
    std::vector<Handle<NavMeshAgent>> agents;
    std::vector<float> next;
    void OnUpdate() override {
        const float now = platform::Time::GameTime();
        const glm::vec3 goal = target->position();
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (now < next[i]) continue;
            agents[i]->SetDestination(goal);
            // The fractional part of i * 0.618 spreads the delays so that neighbours do not fall
            // due together: agent 0 waits 0.9 s, agent 1 about 1.085 s, agent 2 about 0.971 s.
            next[i] = now + 0.9f + 0.3f * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        }
    }
};

struct Runner : platform::Behaviour {
    void OnUpdate() override {
        // Speed over radius is the angular speed, 0.2 radians per second, so a lap takes about
        // 31.4 seconds.
        const float angle = platform::Time::GameTime() * (5.0f / 25.0f);
        transform().SetPosition({25.0f * std::cos(angle), 0.0f, 25.0f * std::sin(angle)});
    }
};

std::uint32_t g_seed = 1;
float Uniform(float lo, float hi) {
    // Unsigned overflow wraps, which the generator relies on. The shift leaves 24 bits, which a
    // float holds exactly, and dividing by 2^24 gives a fraction from 0 up to but not including 1.
    g_seed = g_seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(g_seed >> 8) / 16777216.0f;
}

void BuildLevel(testsupport::TestWorld& world, int agents) {
    auto& ground = *world.Make("Ground").AddComponent<platform::NavMeshSurface>();
    ground.size = {100.0f, 0.0f, 100.0f};
    ground.agentRadius = 0.4f;
    const glm::vec3 rocks[] = {{12.0f, 0.0f, 12.0f},   {-12.0f, 0.0f, 12.0f}, {12.0f, 0.0f, -12.0f},
                               {-12.0f, 0.0f, -12.0f}, {38.0f, 0.0f, 0.0f},   {-38.0f, 0.0f, 0.0f},
                               {0.0f, 0.0f, 38.0f},    {0.0f, 0.0f, -38.0f}};
    for (const glm::vec3& at : rocks) {
        platform::SceneObject& rock = world.Make("Rock");
        // Raised by half the rock's height of 3, so that it stands on the ground and spans 0 to 3.
        rock.transform().SetPosition(at + glm::vec3(0.0f, 1.5f, 0.0f));
        rock.AddComponent<platform::NavMeshStaticObstacle>()->size = {6.0f, 3.0f, 6.0f};
    }
    platform::SceneObject& target = world.Make("Target");
    target.AddComponent<Runner>();
    target.transform().SetPosition({25.0f, 0.0f, 0.0f});
    auto& chaser = world.MakeWith<Chaser>("Chaser");
    chaser.target = target.transform();
    // Restarting the sequence here gives each run with the same agent count the same positions,
    // speeds and priorities, whatever ran before.
    g_seed = 12345;
    // Counts the agents kept, not the tries: one that starts off the mesh is destroyed and
    // replaced by a new draw. The braces around the position fix the order of the two draws, x
    // before z.
    while (static_cast<int>(chaser.agents.size()) < agents) {
        platform::SceneObject& enemy = world.Make("Enemy");
        enemy.transform().SetPosition({Uniform(-48.0f, 48.0f), 0.0f, Uniform(-48.0f, 48.0f)});
        auto& agent = *enemy.AddComponent<NavMeshAgent>();
        if (!agent.isOnNavMesh()) {  // landed on a rock
            world.engine().DestroyImmediate(enemy);
            continue;
        }
        agent.speed = Uniform(4.0f, 6.0f);
        agent.acceleration = 20.0f;
        agent.radius = 0.4f;
        agent.stoppingDistance = 1.0f;
        // The cast drops the fraction, so the priorities run from 0 to 199.
        agent.avoidancePriority = static_cast<int>(Uniform(0.0f, 199.99f));
        chaser.agents.emplace_back(agent);
        // First sends are spread over a second, so the agents do not all ask for a path in the
        // same frame.
        chaser.next.push_back(Uniform(0.0f, 1.0f));
    }
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank. With 600 values the median is index 300, the upper of the two
    // middle ones, and p95 is index 569 (0.95 * 599 + 0.5 = 569.55).
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Median navigation time of the horde runs in milliseconds, by agent count.
std::map<std::int64_t, double> g_hordeMedian;

// Reports per frame: the navigation update (the benchmark's own time), its median and p95, the
// whole frame, heap allocations, and how many agents each mover had.
void RunChase(benchmark::State& state, bool horde) {
    const auto agents = state.range(0);
    testsupport::TestWorld world;
    NavMesh::SetHordeEnabled(horde);
    BuildLevel(world, static_cast<int>(agents));
    world.Step(180);  // everyone has a destination, the field exists, the crowd's paths are found
    std::vector<double> navigation;
    // Reserved before the allocation count is read, so that storing the samples does not show up
    // as allocations per frame.
    navigation.reserve(static_cast<std::size_t>(state.max_iterations));
    double frames = 0.0;
    double frameSeconds = 0.0;
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Step(1);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double ms = NavMesh::Stats().updateMilliseconds;
        navigation.push_back(ms);
        // Manual time is given in seconds. Only the navigation update counts as the benchmark's
        // time; the whole frame is reported apart, as frame_ms.
        state.SetIterationTime(ms / 1000.0);
        frames += 1.0;
    }
    const std::uint64_t allocations = benchsupport::AllocationCount() - before;
    const auto stats = NavMesh::Stats();
    const double median = Percentile(navigation, 0.5);
    state.counters["nav_median_ms"] = median;
    state.counters["nav_p95_ms"] = Percentile(navigation, 0.95);
    state.counters["frame_ms"] = frameSeconds * 1000.0 / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["horde_agents"] = stats.hordeAgents;
    state.counters["detour_agents"] = stats.detourAgents;
    state.SetComplexityN(agents);
    if (horde) {
        g_hordeMedian[agents] = median;
    } else if (g_hordeMedian.count(agents) && g_hordeMedian[agents] > 0.0) {
        state.counters["horde_speedup"] = median / g_hordeMedian[agents];
    }
    // The switch is global and outlives this world, so it is put back for the benchmarks that
    // follow.
    NavMesh::SetHordeEnabled(true);
}

void BM_HordeChase(benchmark::State& state) { RunChase(state, true); }
void BM_DetourCrowdChase(benchmark::State& state) { RunChase(state, false); }

// 600 frames: ten seconds of play, a few dozen field rebuilds.
BENCHMARK(BM_HordeChase)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// Keep this after BM_HordeChase and with the same sizes, or the speedup finds no median to divide
// by.
BENCHMARK(BM_DetourCrowdChase)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

namespace {

// Building the 100 x 100 level's mesh (cell size 0.2, eight rocks) and its flow-field grid, as a
// level load does.
void BM_BuildLevelMesh(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The inner scope ends while timing is paused, which keeps the world's destruction out
            // of the figure as well as its setup.
            testsupport::TestWorld world;
            BuildLevel(world, 0);
            state.ResumeTiming();
            // The one timed call: asking for the mesh is what gets it built, as no agent has asked
            // before.
            benchmark::DoNotOptimize(NavMesh::HasMesh());
            state.PauseTiming();
            state.counters["mesh_build_ms"] = NavMesh::Stats().lastMeshBuildMilliseconds;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLevelMesh)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
