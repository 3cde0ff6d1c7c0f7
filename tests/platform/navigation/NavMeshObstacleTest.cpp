/*
 * Checks that an obstacle component cuts a hole in the mesh at run time and gives the ground back
 * when it is switched off, moved or destroyed. Changes reach the mesh over several frames, so
 * every change is followed by stepping until the tiles have settled, and only then are the queries
 * or agents asked. The ray, the sampled point and the flow field must agree at each stage.
 */
#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/internal/FlowField.h"
#include "platform/navigation/internal/NavigationSystem.h"
#include "support/TestWorld.h"

using navtest::Footprint;
using platform::NavigationSystem;
using platform::NavMesh;
using platform::NavMeshAgent;
using platform::NavMeshHit;
using platform::NavMeshObstacle;
using testsupport::TestWorld;

namespace {

// Steps until the tile cache has caught up with every obstacle change (a few frames).
int SettleTiles(TestWorld& world) {
    // Steps once before asking, so that a change picked up only during a frame is not missed. A
    // result of 120 can mean that it gave up, which is why a caller checks for less.
    int frames = 0;
    do {
        world.Step();
        ++frames;
    } while (NavigationSystem::Get().TilesPending() && frames < 120);
    return frames;
}

// Asks three sources about the world's origin and expects them to agree, so each call is a check
// in itself. It needs a ground in the scene and settled tiles.
bool Blocked(TestWorld& world) {
    NavMeshHit hit;
    const bool rayStopped = NavMesh::Raycast({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, hit);
    const bool centreOnMesh = NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, 0.5f);
    const bool fieldWalkable = NavigationSystem::Get().FieldOf(world.scene())->Walkable({0.0f, 0.0f});
    EXPECT_EQ(rayStopped, !centreOnMesh);
    EXPECT_EQ(rayStopped, !fieldWalkable) << "the flow field follows the mesh";
    return rayStopped;
}

}  // namespace

// The obstacle is 2 wide and 6 long. With the agent radius of 0.5 its hole reaches 1.5 in x, which
// is where the ray from -6 has to stop.
TEST(NavMeshObstacle, SwitchedOnItCutsTheMeshAndSwitchedOffItGivesItBack) {
    TestWorld world;
    navtest::MakeGround(world, 24.0f, 24.0f);
    platform::SceneObject& turret = world.Make("Turret");
    turret.transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& obstacle = *turret.AddComponent<NavMeshObstacle>();
    obstacle.size = {2.0f, 2.0f, 6.0f};
    // Switched off before the first step, to show that the component alone leaves the mesh whole.
    obstacle.SetEnabled(false);
    SettleTiles(world);
    EXPECT_FALSE(Blocked(world));

    obstacle.SetEnabled(true);
    const int frames = SettleTiles(world);
    EXPECT_LT(frames, 120);
    EXPECT_TRUE(Blocked(world));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::Raycast({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.position.x, -1.5f, 0.35f) << "the hole is widened by the agent radius";

    obstacle.SetEnabled(false);
    SettleTiles(world);
    EXPECT_FALSE(Blocked(world));

    // Deactivating its object is switching it off too.
    obstacle.SetEnabled(true);
    SettleTiles(world);
    EXPECT_TRUE(Blocked(world));
    turret.SetActive(false);
    SettleTiles(world);
    EXPECT_FALSE(Blocked(world));
    turret.SetActive(true);
    SettleTiles(world);
    EXPECT_TRUE(Blocked(world));
    world.engine().Destroy(turret);
    SettleTiles(world);
    EXPECT_FALSE(Blocked(world)) << "destroyed, it leaves no hole behind";
}

TEST(NavMeshObstacle, AgentsWalkRoundItWhileItIsOnAndStraightThroughWhenItIsOff) {
    TestWorld world;
    navtest::MakeGround(world, 24.0f, 24.0f);
    platform::SceneObject& turret = world.Make("Turret");
    turret.transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& obstacle = *turret.AddComponent<NavMeshObstacle>();
    obstacle.size = {2.0f, 2.0f, 6.0f};
    SettleTiles(world);
    // Written out by hand to match the obstacle's size, with its centre on the ground, because the
    // component hands out no footprint here.
    const Footprint hole{{0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 6.0f}};

    NavMeshAgent& agent = navtest::MakeAgent(world, {-6.0f, 0.0f, 0.0f});
    agent.stoppingDistance = 0.1f;
    ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
    // The largest distance from the straight line z = 0, which tells a walk round the obstacle
    // from one straight through.
    float widest = 0.0f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        world.Step();
        const glm::vec3 at = agent.transform().position();
        ASSERT_FALSE(hole.Contains(at, 0.3f)) << "frame " << frame;
        widest = std::max(widest, std::abs(at.z));
    }
    EXPECT_LT(navtest::GroundDistance(agent.transform().position(), {6.0f, 0.0f, 0.0f}), 0.3f);
    EXPECT_GT(widest, 3.0f) << "round the end of the obstacle";

    obstacle.SetEnabled(false);
    // Settles first, so that the way back is asked for when the hole is gone.
    SettleTiles(world);
    ASSERT_TRUE(agent.SetDestination({-6.0f, 0.0f, 0.0f}));
    widest = 0.0f;
    world.Step(10);  // leaves the line it stopped on sideways for a moment at most
    for (int frame = 0; frame < 60 * 5; ++frame) {
        world.Step();
        widest = std::max(widest, std::abs(agent.transform().position().z));
    }
    EXPECT_LT(navtest::GroundDistance(agent.transform().position(), {-6.0f, 0.0f, 0.0f}), 0.3f);
    EXPECT_LT(widest, 0.5f) << "straight through where the obstacle was";
}

// Only the transform changes here; the obstacle is not switched or told, and the hole must still
// follow.
TEST(NavMeshObstacle, MovingOrTurningItMovesTheHole) {
    TestWorld world;
    navtest::MakeGround(world, 24.0f, 24.0f);
    platform::SceneObject& crate = world.Make("Crate");
    crate.transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& obstacle = *crate.AddComponent<NavMeshObstacle>();
    obstacle.size = {2.0f, 2.0f, 6.0f};
    SettleTiles(world);
    NavMeshHit hit;
    // The reach of 0.3 is well below the hole's half width of 1.5, so ground beyond the rim cannot
    // answer for a point deep inside it.
    auto onMesh = [&hit](float x, float z) { return NavMesh::SamplePosition({x, 0.0f, z}, hit, 0.3f); };
    EXPECT_FALSE(onMesh(0.0f, 2.5f));
    EXPECT_TRUE(onMesh(6.0f, 2.5f));

    crate.transform().SetPosition({6.0f, 1.0f, 0.0f});
    SettleTiles(world);
    EXPECT_TRUE(onMesh(0.0f, 2.5f)) << "the old place is given back";
    EXPECT_FALSE(onMesh(6.0f, 2.5f));

    // Turned 30 degrees about the vertical axis, its long side runs along (sin 30, 0, cos 30).
    crate.transform().SetPosition({0.0f, 1.0f, 0.0f});
    crate.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    SettleTiles(world);
    const glm::vec3 along = crate.transform().forward() * 2.5f;
    EXPECT_NEAR(along.x, 1.25f, 1e-3f);
    EXPECT_FALSE(onMesh(along.x, along.z)) << "along its turned length";
    // The mirrored point (-1.25, 2.17) lies about 2.17 from the turned long axis, outside the 1.5
    // the hole reaches. Unturned, the hole would cover it, so this is the check that proves the
    // turn.
    EXPECT_TRUE(onMesh(-along.x, along.z)) << "not along the mirror of it";
    EXPECT_TRUE(onMesh(6.0f, 2.5f));
}
