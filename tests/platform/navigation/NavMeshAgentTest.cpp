/*
 * Covers the life of single agents on the mesh: placement, walking to a goal, stopping, warping,
 * being moved by hand and being switched off or destroyed. Each test builds a ground, sometimes
 * with an obstacle, then alternates calls on the agent with steps of the world. Some effects are
 * checked straight after the call and others only after a step, and that difference is part of
 * what is tested. Being on the mesh is the state everything hangs on, since an agent off it
 * refuses destinations and stays where it is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavTestLevel.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/internal/NavigationSystem.h"
#include "platform/objects/Handle.h"
#include "support/TestWorld.h"

using navtest::Footprint;
using navtest::GroundDistance;
using platform::AgentMover;
using platform::NavigationSystem;
using platform::NavMesh;
using platform::NavMeshAgent;
using testsupport::TestWorld;

// The cases hold the placement reach between two bounds: 0.6 above the ground must still snap,
// while 2.5 to the side and 3 above must not.
TEST(NavMeshAgent, IsPlacedOnTheMeshWhenEnabledNearItAndStaysOffItOtherwise) {
    TestWorld world;
    navtest::MakeGround(world, 20.0f, 20.0f);
    navtest::MakeStaticObstacle(world, {0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
    struct Case {
        glm::vec3 position;
        bool onMesh;
    };
    const Case cases[] = {
        {{5.0f, 0.6f, 5.0f}, true},    // a little above the ground: snapped down
        {{9.2f, 0.0f, 0.0f}, true},    // past the eroded edge, within reach
        {{0.0f, 0.0f, 0.0f}, false},   // inside the obstacle, 2.5 from the mesh
        {{5.0f, 3.0f, 5.0f}, false},   // high above the ground
        {{25.0f, 0.0f, 0.0f}, false},  // off the level
    };
    for (const Case& c : cases) {
        NavMeshAgent& agent = navtest::MakeAgent(world, c.position);
        EXPECT_EQ(agent.isOnNavMesh(), c.onMesh) << c.position.x << ", " << c.position.y << ", " << c.position.z;
        const glm::vec3 at = agent.transform().position();
        if (c.onMesh) {
            EXPECT_NEAR(at.y, 0.0f, 0.15f);
            // Measured in three dimensions, so the drop to the ground counts against the reach as
            // well.
            EXPECT_LE(glm::length(at - c.position), NavMeshAgent::kPlacementReach);
            EXPECT_TRUE(agent.SetDestination({-5.0f, 0.0f, -5.0f}));
        } else {
            EXPECT_EQ(at, c.position) << "an agent off the mesh leaves its transform alone";
            // The goal itself is on the mesh, so the refusal can only come from where the agent
            // stands.
            EXPECT_FALSE(agent.SetDestination({-5.0f, 0.0f, -5.0f}));
            EXPECT_FALSE(agent.hasPath());
        }
    }
}

TEST(NavMeshAgent, AnAgentOffTheMeshNeverMovesAndADisableMoveEnableJumpPlacesIt) {
    TestWorld world;
    navtest::MakeGround(world, 20.0f, 20.0f);
    NavMeshAgent& agent = navtest::MakeAgent(world, {40.0f, 0.0f, 0.0f});
    ASSERT_FALSE(agent.isOnNavMesh());
    agent.Move({-1.0f, 0.0f, 0.0f});
    world.Step(10);
    EXPECT_EQ(agent.transform().position(), glm::vec3(40.0f, 0.0f, 0.0f));

    // The order matters: enabling is what places the agent, so the transform has to be set while
    // it is off. No step follows before the check.
    agent.SetEnabled(false);
    agent.transform().SetPosition({3.0f, 0.4f, -2.0f});
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(GroundDistance(agent.transform().position(), {3.0f, 0.0f, -2.0f}), 0.0f, 0.05f);
}

// The wall covers z from -8 to 8 and blocks the straight line, so arriving proves that a path
// round it was found and followed.
TEST(NavMeshAgent, ReachesADestinationBehindAWallOnDetourWithoutCrossingIt) {
    TestWorld world;
    navtest::MakeGround(world, 30.0f, 30.0f);
    const Footprint wall = navtest::MakeStaticObstacle(world, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 16.0f});
    NavMeshAgent& agent = navtest::MakeAgent(world, {-8.0f, 0.0f, 0.0f});
    agent.speed = 4.0f;
    agent.stoppingDistance = 0.2f;
    const glm::vec3 goal(8.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());

    float walked = 0.0f;
    glm::vec3 last = agent.transform().position();
    bool arrived = false;
    // Ends on arrival or after 1200 frames, whichever is first; the assertion after the loop tells
    // the two apart.
    for (int frame = 0; frame < 60 * 20 && !arrived; ++frame) {
        world.Step();
        EXPECT_EQ(NavigationSystem::Get().MoverOf(agent), AgentMover::Detour) << "a destination of its own";
        const glm::vec3 at = agent.transform().position();
        ASSERT_FALSE(wall.Contains(at, 0.3f)) << "frame " << frame << " at " << at.x << ", " << at.z;
        EXPECT_LE(glm::length(agent.velocity()), agent.speed + 1e-3f);
        walked += glm::length(at - last);
        last = at;
        // Asks for a settled path too, so that a small distance read while the path is still
        // pending cannot pass for an arrival.
        arrived = !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance;
    }
    ASSERT_TRUE(arrived);
    EXPECT_LE(GroundDistance(agent.transform().position(), goal), 0.3f);
    // Round the wall: longer than the straight 16 units, shorter than a detour far beyond its end.
    EXPECT_GT(walked, 17.5f);
    // The mesh keeps half a unit off the wall, so the shortest way passes (-1.5, 8.5) and (1.5,
    // 8.5): about 10.7 + 3 + 10.7 = 24.4 units.
    EXPECT_LT(walked, 26.0f);
    EXPECT_TRUE(agent.hasPath()) << "the destination stays set after arriving";
    // Arrival only means being within the stopping distance, so the agent gets time to brake
    // before its speed is checked.
    world.Step(60);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f) << "it stopped";
    EXPECT_LE(GroundDistance(agent.transform().position(), goal), 0.3f);
}

// Disabling takes effect at once: the agent leaves the mesh, loses its speed and ignores both
// orders and moves until it is enabled again.
TEST(NavMeshAgent, ADisabledAgentDoesNotMoveAndComesBackWithoutItsPath) {
    TestWorld world;
    navtest::MakeGround(world, 30.0f, 30.0f);
    NavMeshAgent& agent = navtest::MakeAgent(world, {-8.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    world.Step(20);
    const glm::vec3 stoppedAt = agent.transform().position();
    EXPECT_GT(stoppedAt.x, -8.0f) << "it was walking";

    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(agent.SetDestination({0.0f, 0.0f, 8.0f}));
    agent.Move({1.0f, 0.0f, 0.0f});
    world.Step(60);
    // An exact comparison, since a disabled agent must not write its transform at all.
    EXPECT_EQ(agent.transform().position(), stoppedAt);

    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    // Gives a path that had secretly survived the time to show itself as movement.
    world.Step(30);
    EXPECT_LT(GroundDistance(agent.transform().position(), stoppedAt), 1e-3f);
}

TEST(NavMeshAgent, ResetPathStopsTheAgentWhereItIs) {
    TestWorld world;
    navtest::MakeGround(world, 30.0f, 30.0f);
    NavMeshAgent& agent = navtest::MakeAgent(world, {-8.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    world.Step(30);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    // Zero is also what an agent at its goal would report, so a caller has to ask hasPath to tell
    // the two apart.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    const glm::vec3 at = agent.transform().position();
    world.Step(30);
    // Stricter than coming to rest by braking: the agent was walking, yet must not glide on after
    // the reset.
    EXPECT_LT(GroundDistance(agent.transform().position(), at), 1e-3f);
}

// A warp that succeeds keeps the destination, and one that fails takes the agent off the mesh and
// drops it. Both show at once, without a step.
TEST(NavMeshAgent, WarpPlacesTheAgentAndKeepsItsDestination) {
    TestWorld world;
    navtest::MakeGround(world, 30.0f, 30.0f);
    NavMeshAgent& agent = navtest::MakeAgent(world, {-8.0f, 0.0f, 0.0f});
    agent.stoppingDistance = 0.1f;
    const glm::vec3 goal(8.0f, 0.0f, 6.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    world.Step(10);

    // Half a unit above the ground, so the warp has to snap down just as enabling does.
    ASSERT_TRUE(agent.Warp({4.0f, 0.5f, -6.0f}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(GroundDistance(agent.transform().position(), {4.0f, 0.0f, -6.0f}), 0.05f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
    EXPECT_TRUE(agent.hasPath());
    world.Step(60 * 8);
    EXPECT_LE(GroundDistance(agent.transform().position(), goal), 0.2f) << "it went on from where it landed";

    EXPECT_FALSE(agent.Warp({100.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    // The failed warp leaves the agent enabled, and a second warp is enough to bring it back.
    EXPECT_TRUE(agent.Warp({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent.isOnNavMesh());
}

// Unlike Warp, a change of the transform is noticed only in the next step, so each one here is
// followed by a step before the agent is asked.
TEST(NavMeshAgent, MovingTheTransformFromOutsideTakesTheAgentAlong) {
    TestWorld world;
    navtest::MakeGround(world, 30.0f, 30.0f);
    NavMeshAgent& agent = navtest::MakeAgent(world, {0.0f, 0.0f, 0.0f});
    world.Step();
    agent.transform().SetPosition({5.0f, 0.0f, 5.0f});  // as a tween would
    world.Step();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(GroundDistance(agent.transform().position(), {5.0f, 0.0f, 5.0f}), 1e-3f);
    agent.Move({1.0f, 0.0f, 0.0f});
    EXPECT_LT(GroundDistance(agent.transform().position(), {6.0f, 0.0f, 5.0f}), 1e-3f) << "moved from the new place";

    // The ground ends at x = 15, so this is far out of reach of the mesh.
    agent.transform().SetPosition({60.0f, 0.0f, 5.0f});
    world.Step();
    EXPECT_FALSE(agent.isOnNavMesh()) << "moved off the mesh";
    // Setting the transform near the mesh is enough to be placed again; the agent need not be
    // switched off and on.
    agent.transform().SetPosition({1.0f, 0.0f, 1.0f});
    world.Step();
    EXPECT_TRUE(agent.isOnNavMesh()) << "and back on it";
}

// Move acts without any step of the world, so the loops alone carry the agents.
TEST(NavMeshAgent, MoveSlidesAlongObstaclesAndStopsAtTheEdge) {
    TestWorld world;
    navtest::MakeGround(world, 20.0f, 20.0f);
    const Footprint rock = navtest::MakeStaticObstacle(world, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    NavMeshAgent& agent = navtest::MakeAgent(world, {-4.0f, 0.0f, 0.3f});
    // Forty moves of 0.1 would end at x = 0, inside the rock, if nothing held the agent back. The
    // mesh ends near x = -1.5, half the rock plus the agent radius.
    for (int i = 0; i < 40; ++i) {
        agent.Move({0.1f, 0.0f, 0.0f});  // straight at the rock
        ASSERT_FALSE(rock.Contains(agent.transform().position(), 0.4f)) << "step " << i;
    }
    EXPECT_GT(agent.transform().position().x, -2.0f) << "it got to the rock";

    NavMeshAgent& walker = navtest::MakeAgent(world, {5.0f, 0.0f, 5.0f});
    // Unhindered this would reach 5 + 100 * 0.2 = 25, far past the ground's border at 10.
    for (int i = 0; i < 100; ++i) walker.Move({0.2f, 0.0f, 0.0f});
    EXPECT_LE(walker.transform().position().x, 9.6f) << "the mesh ends half a unit inside the ground";
    EXPECT_GT(walker.transform().position().x, 9.0f);
    EXPECT_TRUE(walker.isOnNavMesh());
}

// Each agent walks along its own line of z, one unit from the next, so losing some must not
// disturb the others' paths.
TEST(NavMeshAgent, AgentsDestroyedOrDisabledBetweenFramesLeaveTheOthersMoving) {
    TestWorld world;
    navtest::MakeGround(world, 30.0f, 30.0f);
    std::vector<platform::Handle<NavMeshAgent>> agents;
    for (int i = 0; i < 12; ++i) {
        NavMeshAgent& agent = navtest::MakeAgent(world, {-10.0f, 0.0f, -6.0f + static_cast<float>(i)});
        agent.SetDestination({10.0f, 0.0f, -6.0f + static_cast<float>(i)});
        agents.emplace_back(agent);
    }
    world.Step(10);
    for (int i = 0; i < 12; i += 3) world.engine().Destroy(agents[static_cast<std::size_t>(i)]->gameObject());
    agents[1]->SetEnabled(false);
    world.Step(10);
    agents[4]->gameObject().SetActive(false);
    world.engine().DestroyImmediate(agents[5]->gameObject());
    world.Step(60 * 6);
    int alive = 0;
    for (int i = 0; i < 12; ++i) {
        // Gives null for a destroyed agent only; the disabled agent 1 and the inactive agent 4
        // still have to be found.
        NavMeshAgent* agent = agents[static_cast<std::size_t>(i)].Get();
        if (i % 3 == 0 || i == 5) {
            EXPECT_EQ(agent, nullptr);
            continue;
        }
        ASSERT_NE(agent, nullptr);
        if (i == 1 || i == 4) continue;
        ++alive;
        EXPECT_GT(agent->transform().position().x, 8.0f) << "agent " << i;
    }
    // Agents 2, 7, 8, 10 and 11 remain: 12, less four multiples of 3, less agent 5, less the two
    // switched off.
    EXPECT_EQ(alive, 5);
}
