#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestLevel.h"
#include "platform/loop/AsyncOperation.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/internal/FlowField.h"
#include "platform/navigation/internal/NavMeshTiles.h"
#include "platform/navigation/internal/NavigationSystem.h"
#include "platform/scenes/SceneManager.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using navtest::Footprint;
using platform::NavigationSystem;
using platform::NavMesh;
using platform::NavMeshHit;
using testsupport::TestWorld;

TEST(NavMeshBuild, AGroundWithAnObstacleGivesAMeshWithAHoleWidenedByTheAgentRadius) {
    TestWorld world;
    navtest::MakeGround(world, 30.0f, 30.0f);
    const Footprint obstacle = navtest::MakeStaticObstacle(world, {0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f});

    ASSERT_TRUE(NavMesh::HasMesh());
    const platform::NavMeshTiles* mesh = NavigationSystem::Get().MeshOf(world.scene());
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->polygonCount(), 0);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({8.0f, 0.0f, 8.0f}, hit, 0.1f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_LT(hit.distance, 0.15f);

    // Nothing walkable under the obstacle, nor on top of it.
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, 1.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 2.0f, 0.0f}, hit, 1.0f));
    // The nearest point to the centre is on the rim of the hole: half the obstacle plus the agent
    // radius away, give or take a voxel.
    ASSERT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, 5.0f));
    EXPECT_FALSE(obstacle.Contains(hit.position, 0.3f)) << hit.position.x << ", " << hit.position.z;
    EXPECT_NEAR(hit.distance, 2.5f, 0.35f);

    // The flow-field grid agrees: no walkable cell inside the obstacle, walkable ones around it.
    const platform::FlowField* field = NavigationSystem::Get().FieldOf(world.scene());
    ASSERT_NE(field, nullptr);
    for (float x = -2.0f; x <= 2.0f; x += 0.25f) {
        for (float z = -2.0f; z <= 2.0f; z += 0.25f) {
            EXPECT_FALSE(field->Walkable({x, z})) << x << ", " << z;
        }
    }
    EXPECT_TRUE(field->Walkable({5.0f, 0.0f}));
    EXPECT_TRUE(field->Walkable({0.0f, -5.0f}));
}

TEST(NavMeshBuild, SamplePositionAcceptsOnlyPointsWithinTheDistanceMeasuredIn3D) {
    TestWorld world;
    // x and z from -10 to 10; the mesh stops short of the drop at the border by the agent radius
    // and a voxel or two.
    navtest::MakeGround(world, 20.0f, 20.0f);
    NavMeshHit edgeHit;
    ASSERT_TRUE(NavMesh::SamplePosition({12.0f, 0.0f, 0.0f}, edgeHit, 5.0f));
    const float edge = edgeHit.position.x;
    EXPECT_NEAR(edge, 9.3f, 0.25f);
    struct Case {
        glm::vec3 source;
        float maxDistance;
        bool found;
    };
    const Case cases[] = {
        {{2.0f, 0.0f, 3.0f}, 1.0f, true},
        {{2.0f, 0.9f, 3.0f}, 1.0f, true},
        {{2.0f, 1.2f, 3.0f}, 1.0f, false},
        {{2.0f, 1.2f, 3.0f}, 1.5f, true},
        {{2.0f, -0.8f, 3.0f}, 1.0f, true},
        // 0.8 beyond the mesh's edge and 0.8 above it: inside a box of half size 1 on every axis,
        // but 1.13 away. A box-only check would accept it.
        {{edge + 0.8f, 0.8f, 0.0f}, 1.0f, false},
        {{edge + 0.8f, 0.8f, 0.0f}, 1.2f, true},
        {{30.0f, 0.0f, 0.0f}, 1.0f, false},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        const bool found = NavMesh::SamplePosition(c.source, hit, c.maxDistance);
        EXPECT_EQ(found, c.found) << c.source.x << ", " << c.source.y << ", " << c.source.z << " within "
                                  << c.maxDistance;
        EXPECT_EQ(hit.hit, found);
        if (found) {
            EXPECT_LE(hit.distance, c.maxDistance);
            EXPECT_NEAR(glm::length(hit.position - c.source), hit.distance, 1e-4f);
            EXPECT_LE(std::abs(hit.position.x), 9.6f);
            EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
        }
    }
}

TEST(NavMeshBuild, BadSampleArgumentsAreRefusedWithoutTouchingTheMesh) {
    TestWorld world;
    navtest::MakeGround(world);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, -1.0f));
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, nan));
    EXPECT_FALSE(NavMesh::SamplePosition({nan, 0.0f, 0.0f}, hit, 1.0f));
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, 1.0f, 0));  // no area asked for
    EXPECT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, 1.0f, 1));
    EXPECT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, std::numeric_limits<float>::infinity()));
}

TEST(NavMeshBuild, RaycastStopsAtTheObstacleAndPassesBesideIt) {
    TestWorld world;
    navtest::MakeGround(world);
    navtest::MakeStaticObstacle(world, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 8.0f});
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.position.x, -1.5f, 0.3f);
    EXPECT_FALSE(NavMesh::Raycast({-6.0f, 0.0f, 7.0f}, {6.0f, 0.0f, 7.0f}, hit));
    EXPECT_NEAR(hit.position.x, 6.0f, 1e-3f);
}

TEST(NavMeshBuild, AMeshWithoutAnyWalkableSurfaceIsNoMesh) {
    TestWorld world;
    EXPECT_FALSE(NavMesh::HasMesh());
    navtest::MakeStaticObstacle(world, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    EXPECT_FALSE(NavMesh::HasMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, 100.0f));
}

TEST(NavMeshBuild, ASteepSurfaceIsNotWalkable) {
    TestWorld world;
    auto& ramp = navtest::MakeGround(world, 10.0f, 10.0f);
    ramp.transform().SetEulerAngles({60.0f, 0.0f, 0.0f});
    EXPECT_FALSE(NavMesh::HasMesh());
    ramp.transform().SetEulerAngles({20.0f, 0.0f, 0.0f});
    ramp.SetEnabled(false);  // a change of sources rebuilds the mesh at the next query
    ramp.SetEnabled(true);
    ASSERT_TRUE(NavMesh::HasMesh());
    NavMeshHit hit;
    // On a 20 degree slope, 3 units along +z from the centre is about 1.03 units lower.
    ASSERT_TRUE(NavMesh::SamplePosition({0.0f, -1.0f, 3.0f}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, -3.0f * std::tan(glm::radians(20.0f)), 0.2f);
}

TEST(NavMeshBuild, ALoadedSceneBuildsItsMeshFromItsContentAndTakesItAwayWhenItUnloads) {
    TestWorld world;
    testsupport::TempContent content;
    // The agent comes first: it is enabled, and asks for the mesh, before the surfaces are.
    content.Write("scenes/Level.json", R"({"objects": [
        {"name": "Walker", "transform": {"position": [-5, 0.5, 0]}, "components": [{"type": "NavMeshAgent", "fields": {"speed": 6, "avoidancePriority": 7}}]},
        {"name": "Ground", "components": [{"type": "NavMeshSurface", "fields": {"size": [40, 0, 40], "agentRadius": 0.4}}]},
        {"name": "Rock", "transform": {"position": [5, 1, 0]}, "components": [{"type": "NavMeshStaticObstacle", "fields": {"size": [2, 2, 2]}}]}]})");
    content.LoadOrThrow();
    auto load = world.engine().scenes().LoadSceneAsync("scenes/Level");
    for (int i = 0; i < 10 && !load->isDone(); ++i) world.Step();
    ASSERT_TRUE(load->isDone());

    platform::SceneObject* walker = world.engine().scenes().Find("Walker");
    ASSERT_NE(walker, nullptr);
    auto* agent = walker->GetComponent<platform::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FLOAT_EQ(agent->speed, 6.0f);
    EXPECT_EQ(agent->avoidancePriority, 7);
    EXPECT_NEAR(walker->transform().position().y, 0.0f, 0.15f) << "placed on the ground";
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({5.0f, 0.0f, 0.0f}, hit, 1.0f)) << "the rock is a hole";
    world.Step(3);
    EXPECT_EQ(NavMesh::Stats().meshBuilds, 1u) << "built once, with everything the scene holds";
    EXPECT_TRUE(NavMesh::SamplePosition({5.0f, 0.0f, 6.0f}, hit, 1.0f));

    auto unload = world.engine().scenes().UnloadSceneAsync("scenes/Level");
    ASSERT_NE(unload, nullptr);
    // A scene being unloaded leaves the queries at once.
    EXPECT_FALSE(NavMesh::SamplePosition({5.0f, 0.0f, 6.0f}, hit, 1.0f));
    EXPECT_FALSE(NavMesh::HasMesh());
    for (int i = 0; i < 10 && !unload->isDone(); ++i) world.Step();
    EXPECT_TRUE(unload->isDone());
}

TEST(NavMeshBuild, AWalkableSurfaceTooLargeToTileIsRefusedWithOneError) {
    // The first overflows the tile count in int arithmetic, the second the float-to-int cast.
    for (const float side : {314573.0f, 1e9f}) {
        TestWorld world;
        navtest::MakeGround(world, side, side);
        EXPECT_FALSE(NavMesh::HasMesh()) << side;
        EXPECT_TRUE(world.logs().Contains("the walkable area is too large")) << side;
    }
}
