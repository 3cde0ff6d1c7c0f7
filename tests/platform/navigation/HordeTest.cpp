/*
 * Runs crowds of navigation agents through a simulated world and checks which mover drives them,
 * the shared flow field (Horde) or a path of their own (Detour), and how they move under it.
 * MakeChase() builds the common scene: a target walked by Wanderer, and a Chaser that keeps
 * sending a list of agents to it. Tests that use it adjust agents or target, step the world, then
 * read back positions, statistics and MoverOf(). The orders go out from Chaser's update, so a step
 * has to pass before these agents have a destination.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NavTestLevel.h"
#include "platform/loop/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/internal/FlowField.h"
#include "platform/navigation/internal/NavigationSystem.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "support/TestWorld.h"

using navtest::Footprint;
using navtest::GroundDistance;
using platform::AgentMover;
using platform::Handle;
using platform::NavigationSystem;
using platform::NavMesh;
using platform::NavMeshAgent;
using platform::Time;
using testsupport::TestWorld;

namespace {

// Sends every agent to the target's current position again and again, each on a period of its
// own between 0.9 and 1.2 seconds, the way enemies re-target the player.
struct Chaser : platform::Behaviour {
    Handle<platform::Transform> target;
    // Runs parallel to next: entry i of both belongs to the same agent, so an agent is added
    // together with its time. Destroyed agents keep their entry, which leaves the other indices
    // valid.
    std::vector<Handle<NavMeshAgent>> agents;
    std::vector<float> next;
    void OnUpdate() override {
        const float now = Time::GameTime();
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (now < next[i] || !agents[i]) continue;
            agents[i]->SetDestination(target->position());
            // Keeping the fraction of i * 0.618 spreads the periods without random numbers: agent
            // 0 waits 0.9 seconds, agent 1 about 1.085, agent 2 about 0.971. So the orders come at
            // different moments though they mean one target.
            next[i] = now + 0.9f + 0.3f * std::fmod(static_cast<float>(i) * 0.618f, 1.0f);
        }
    }
};

// Walks the target up and down the far side of the wall.
struct Wanderer : platform::Behaviour {
    float x = 10.0f;
    void OnUpdate() override {
        const float t = Time::GameTime();
        // z swings between -8 and 8 and changes by at most 8 * 0.3 = 2.4 units a second, about
        // half the agents' speed of 5, so they can catch up.
        transform().SetPosition({x, 0.0f, 8.0f * std::sin(0.3f * t)});
    }
};

struct Chase {
    Chaser* chaser = nullptr;
    platform::SceneObject* target = nullptr;
};

Chase MakeChase(TestWorld& world, int count, const glm::vec3& from) {
    Chase chase;
    chase.target = &world.Make("Target");
    chase.target->AddComponent<Wanderer>();
    chase.chaser = &world.MakeWith<Chaser>("Chaser");
    chase.chaser->target = chase.target->transform();
    for (int i = 0; i < count; ++i) {
        // Rows of three, 1 unit apart in x and 1.4 in z, beginning 7 units below from.z: agent 4
        // starts at from + (1, 0, -5.6).
        const glm::vec3 at =
            from + glm::vec3(static_cast<float>(i % 3), 0.0f, -7.0f + static_cast<float>(i / 3) * 1.4f);
        NavMeshAgent& agent = navtest::MakeAgent(world, at, "Enemy");
        agent.speed = 5.0f;
        agent.acceleration = 20.0f;
        agent.stoppingDistance = 1.0f;
        // 37 shares no factor with 200, so the first 200 agents get distinct priorities in
        // scattered order: 0, 37, 74, 111, 148, 185, then 22.
        agent.avoidancePriority = (i * 37) % 200;
        chase.chaser->agents.emplace_back(agent);
        chase.chaser->next.push_back(0.0f);
    }
    return chase;
}

}  // namespace

TEST(Horde, AgentsChasingAMovingTargetRideTheFlowFieldAroundAWallWithoutEnteringIt) {
    TestWorld world;
    navtest::MakeGround(world, 60.0f, 60.0f);  // 120 x 120 field cells: more than a frame's share
    // The wall covers z from -12 to 12 between the agents, which start at x = -14 to -12, and the
    // target at x = 10. The target's swing of 8 stays within that length, so the agents have to go
    // round an end.
    const Footprint wall = navtest::MakeStaticObstacle(world, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 24.0f});
    Chase chase = MakeChase(world, 30, {-14.0f, 0.0f, 0.0f});
    const auto& agents = chase.chaser->agents;

    long hordeFrames = 0;
    long agentFrames = 0;
    bool sawSlicedBuild = false;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        world.Step();
        const auto stats = NavMesh::Stats();
        EXPECT_LE(stats.fieldCellsLastFrame, NavigationSystem::kFieldCellsPerFrame);
        sawSlicedBuild = sawSlicedBuild || NavigationSystem::Get().FieldOf(world.scene())->building();
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const NavMeshAgent& agent = *agents[i];
            const glm::vec3 at = agent.transform().position();
            ASSERT_FALSE(wall.Contains(at, 0.3f))
                << "agent " << i << " at frame " << frame << ": " << at.x << ", " << at.z;
            ASSERT_TRUE(agent.isOnNavMesh());
            EXPECT_LE(glm::length(agent.velocity()), agent.speed + 1e-3f);
            if (frame >= 60) {
                ++agentFrames;
                if (NavigationSystem::Get().MoverOf(agent) == AgentMover::Horde) ++hordeFrames;
            }
        }
    }
    // 1440 counted frames times 30 agents make 43200 agent frames, so more than 41040 must be the
    // horde's. The product comes first because 95 / 100 is 0 in integers.
    EXPECT_GT(hordeFrames, agentFrames * 95 / 100) << "the shared target is the flow field's";
    EXPECT_TRUE(sawSlicedBuild) << "a field build spans frames";
    EXPECT_GE(NavMesh::Stats().fieldBuilds, 10u) << "rebuilt as the target moved";

    const glm::vec3 target = chase.target->transform().position();
    std::vector<float> distances;
    for (const auto& agent : agents) distances.push_back(GroundDistance(agent->transform().position(), target));
    std::sort(distances.begin(), distances.end());
    // Of 30 sorted distances, index 15 is the sixteenth smallest, so more than half the agents
    // must be within 3 units.
    EXPECT_LT(distances[distances.size() / 2], 3.0f) << "most of them are at the target";
    EXPECT_LT(distances.back(), 6.0f) << "and the last one is close behind";
}

TEST(Horde, AnAgentWithADestinationOfItsOwnWalksOnDetourBesideTheHorde) {
    TestWorld world;
    navtest::MakeGround(world, 40.0f, 40.0f);
    navtest::MakeStaticObstacle(world, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 24.0f});
    Chase chase = MakeChase(world, 20, {-14.0f, 0.0f, 0.0f});
    NavMeshAgent& loner = navtest::MakeAgent(world, {-14.0f, 0.0f, 15.0f}, "Fighter");
    loner.speed = 4.0f;
    loner.stoppingDistance = 0.2f;
    const glm::vec3 own(-14.0f, 0.0f, -15.0f);
    world.Step(30);  // the horde has formed
    ASSERT_TRUE(loner.SetDestination(own));
    // The 30 units to its goal take about 7.5 seconds at speed 4. The loop does not end on
    // arrival, so standing at the goal must not change the mover either.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        world.Step();
        ASSERT_EQ(NavigationSystem::Get().MoverOf(loner), AgentMover::Detour) << "frame " << frame;
    }
    EXPECT_LE(GroundDistance(loner.transform().position(), own), 0.3f);
    EXPECT_EQ(NavigationSystem::Get().MoverOf(*chase.chaser->agents[0]), AgentMover::Horde);
}

TEST(Horde, AHordeAgentAnswersLikeAnyOtherAgent) {
    TestWorld world;
    navtest::MakeGround(world, 40.0f, 40.0f);
    Chase chase = MakeChase(world, 12, {-14.0f, 0.0f, 0.0f});
    // Wanderer would overwrite the position set below at its next update, so it is switched off
    // before the target is placed.
    chase.target->GetComponent<Wanderer>()->SetEnabled(false);
    chase.target->transform().SetPosition({12.0f, 0.0f, 0.0f});
    world.Step(2);
    NavMeshAgent& agent = *chase.chaser->agents[4];
    ASSERT_EQ(NavigationSystem::Get().MoverOf(agent), AgentMover::Horde);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(GroundDistance(agent.destination(), {12.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
    float remaining = agent.remainingDistance();
    EXPECT_GT(remaining, 20.0f);
    world.Step(30);
    EXPECT_LT(agent.remainingDistance(), remaining);
    EXPECT_GT(glm::length(agent.velocity()), 1.0f);
    EXPECT_GT(glm::dot(agent.desiredVelocity(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f) << "heading for the target";
    // It faces where it goes.
    EXPECT_GT(glm::dot(agent.transform().forward(), glm::normalize(agent.velocity())), 0.7f);

    // The chaser still holds this agent and will send it off again. Its period is 0.9 + 0.3 *
    // 0.472, about 1.04 seconds, counted from its order in the first steps, so the waits before
    // and after this call must stay short in total.
    agent.ResetPath();
    world.Step();
    EXPECT_EQ(NavigationSystem::Get().MoverOf(agent), AgentMover::None);
    const glm::vec3 stoppedAt = agent.transform().position();
    world.Step(30);
    EXPECT_LT(GroundDistance(agent.transform().position(), stoppedAt), 0.5f) << "only nudged by its neighbours";

    // No step follows before the check, so the shift has to show at once. The tolerance of 0.6
    // leaves room for the nudging of up to 0.5 since stoppedAt was taken.
    agent.Move({0.0f, 0.0f, 2.0f});
    EXPECT_NEAR(agent.transform().position().z, stoppedAt.z + 2.0f, 0.6f);
}

TEST(Horde, WithTheHordeSwitchedOffTheSameChaseRunsOnDetour) {
    TestWorld world;
    navtest::MakeGround(world, 40.0f, 40.0f);
    NavMesh::SetHordeEnabled(false);
    Chase chase = MakeChase(world, 12, {-14.0f, 0.0f, 0.0f});
    world.Step(60 * 10);
    EXPECT_EQ(NavMesh::Stats().hordeAgents, 0);
    EXPECT_EQ(NavMesh::Stats().detourAgents, 12);
    const glm::vec3 target = chase.target->transform().position();
    for (const auto& agent : chase.chaser->agents) {
        EXPECT_LT(GroundDistance(agent->transform().position(), target), 8.0f);
    }
}

TEST(Horde, HordeAgentsDestroyedOrDisabledMidChaseLeaveTheOthersChasing) {
    TestWorld world;
    navtest::MakeGround(world, 40.0f, 40.0f);
    Chase chase = MakeChase(world, 24, {-14.0f, 0.0f, 0.0f});
    chase.target->GetComponent<Wanderer>()->SetEnabled(false);
    chase.target->transform().SetPosition({12.0f, 0.0f, 0.0f});
    auto& agents = chase.chaser->agents;
    world.Step(20);
    ASSERT_EQ(NavigationSystem::Get().MoverOf(*agents[0]), AgentMover::Horde);
    // Agents 0, 4, 8, 12, 16 and 20 go through Destroy(), 2 through DestroyImmediate(), 1 is
    // disabled, and 3 has its object deactivated ten steps later, so the horde shrinks in four
    // ways.
    for (std::size_t i = 0; i < agents.size(); i += 4) world.engine().Destroy(agents[i]->gameObject());
    agents[1]->SetEnabled(false);
    world.engine().DestroyImmediate(agents[2]->gameObject());
    world.Step(10);
    agents[3]->gameObject().SetActive(false);
    world.Step(60 * 8);
    int chasing = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        if (i % 4 == 0 || i == 2) {
            EXPECT_FALSE(agents[i]);
            continue;
        }
        // These two still exist, so their handles stay valid and they have to be skipped by index.
        // That leaves 24 - 7 destroyed - 2 switched off = 15 chasing.
        if (i == 1 || i == 3) continue;
        ++chasing;
        EXPECT_LT(GroundDistance(agents[i]->transform().position(), {12.0f, 0.0f, 0.0f}), 4.0f) << "agent " << i;
    }
    EXPECT_EQ(chasing, 15);
    EXPECT_EQ(NavMesh::Stats().hordeAgents, 15);
}

TEST(Horde, DestinationsSetApartAtTheSameMomentAreNotOneTarget) {
    TestWorld world;
    navtest::MakeGround(world, 40.0f, 40.0f);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        NavMeshAgent& agent = navtest::MakeAgent(world, {-10.0f, 0.0f, -6.0f + static_cast<float>(i)});
        agent.stoppingDistance = 0.1f;
        // Twelve agents are enough for a horde when they share a target, as an earlier test shows.
        // Here neighbouring goals lie 1 unit apart, so numbers alone must not join them.
        ASSERT_TRUE(agent.SetDestination({10.0f, 0.0f, -6.0f + static_cast<float>(i)}));  // a line of slots
        agents.push_back(&agent);
    }
    world.Step(60 * 8);
    for (int i = 0; i < 12; ++i) {
        EXPECT_NE(NavigationSystem::Get().MoverOf(*agents[static_cast<std::size_t>(i)]), AgentMover::Horde);
        EXPECT_LT(GroundDistance(agents[static_cast<std::size_t>(i)]->transform().position(),
                                 {10.0f, 0.0f, -6.0f + static_cast<float>(i)}),
                  0.5f)
            << "each nearer its own slot than the next one: " << i;
    }
}

// Two overlapping agents walking side by side: the one with the lower avoidance priority number
// keeps its line, the other is pushed aside, whichever of them was made first.
TEST(Horde, OfTwoOverlappingAgentsTheLowerPriorityNumberKeepsItsWay) {
    // With both orders run, a rule that favours the agent made first fails one of the passes.
    // MakeChase() gives these two priorities 0 and 37, so they are set explicitly below.
    for (const bool firstIsImportant : {true, false}) {
        SCOPED_TRACE(firstIsImportant);
        TestWorld world;
        navtest::MakeGround(world, 40.0f, 40.0f);
        // Enough agents on one target to form a horde; the two watched ones walk apart from the rest.
        Chase chase = MakeChase(world, NavigationSystem::kHordeJoin, {-10.0f, 0.0f, -6.0f});
        chase.target->GetComponent<Wanderer>()->SetEnabled(false);
        chase.target->transform().SetPosition({14.0f, 0.0f, 0.0f});
        NavMeshAgent& first = *chase.chaser->agents[0];
        NavMeshAgent& second = *chase.chaser->agents[1];
        // The pair stands 0.4 units apart in z before the first step, while the others start in
        // rows from z = -13. Both head almost straight along x, so a sideways drift comes from the
        // pushing, not from the route.
        first.Warp({-10.0f, 0.0f, -0.2f});
        second.Warp({-10.0f, 0.0f, 0.2f});
        first.avoidancePriority = firstIsImportant ? 10 : 90;
        second.avoidancePriority = firstIsImportant ? 90 : 10;
        NavMeshAgent& important = firstIsImportant ? first : second;
        NavMeshAgent& other = firstIsImportant ? second : first;
        const float importantZ = important.transform().position().z;
        const float otherZ = other.transform().position().z;
        world.Step(20);
        ASSERT_EQ(NavigationSystem::Get().MoverOf(important), AgentMover::Horde);
        const float importantDrift = std::abs(important.transform().position().z - importantZ);
        const float otherDrift = std::abs(other.transform().position().z - otherZ);
        EXPECT_LT(importantDrift, 0.05f);
        EXPECT_GT(otherDrift, 0.2f);
    }
}

// On its last stretch a braking agent slows down; one that does not brake keeps its speed.
TEST(Horde, AnAgentBrakesAsItNearsItsDestination) {
    for (const bool braking : {true, false}) {
        SCOPED_TRACE(braking);
        TestWorld world;
        navtest::MakeGround(world, 40.0f, 40.0f);
        // A horde whose first agent starts near the target, the others far behind.
        Chase chase = MakeChase(world, NavigationSystem::kHordeJoin, {-14.0f, 0.0f, 0.0f});
        chase.target->GetComponent<Wanderer>()->SetEnabled(false);
        chase.target->transform().SetPosition({6.0f, 0.0f, 0.0f});
        NavMeshAgent& agent = *chase.chaser->agents[0];
        agent.Warp({2.0f, 0.0f, 0.0f});
        // Has to lie below the 0.4 at which the speed is read: with the 1.0 from MakeChase() the
        // agent could stop before its last stretch.
        agent.stoppingDistance = 0.05f;
        agent.autoBraking = braking;
        // A length is never negative, so -1 means that no speed has been taken yet; the first
        // sample ends the loop.
        float speedNear = -1.0f;
        for (int frame = 0; frame < 60 * 10 && speedNear < 0.0f; ++frame) {
            world.Step();
            if (agent.hasPath() && !agent.pathPending() && agent.remainingDistance() < 0.4f) {
                speedNear = glm::length(agent.velocity());
            }
        }
        ASSERT_GE(speedNear, 0.0f) << "it reached its last stretch";
        if (braking) {
            EXPECT_LT(speedNear, 0.75f * agent.speed);
        } else {
            EXPECT_GT(speedNear, 0.9f * agent.speed);
        }
    }
}
