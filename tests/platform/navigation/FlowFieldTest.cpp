#include <gtest/gtest.h>

#include <cmath>

#include "NavTestLevel.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/internal/FlowField.h"
#include "platform/navigation/internal/NavMeshTiles.h"
#include "platform/navigation/internal/NavigationSystem.h"
#include "support/TestWorld.h"

using platform::FlowField;
using platform::NavigationSystem;
using testsupport::TestWorld;

namespace {

const platform::NavMeshTiles& BuildLevel(TestWorld& world) {
    navtest::MakeGround(world, 40.0f, 40.0f);
    navtest::MakeStaticObstacle(world, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 20.0f});
    EXPECT_TRUE(platform::NavMesh::HasMesh());
    return *NavigationSystem::Get().MeshOf(world.scene());
}

int BuildWithBudget(FlowField& field, const glm::vec2& goal, int budget) {
    EXPECT_TRUE(field.StartBuild(goal));
    int calls = 0;
    int done = 0;
    while (!field.Advance(budget, done)) {
        EXPECT_LE(done, budget);
        ++calls;
        if (calls > 100000) break;
    }
    return calls + 1;
}

}  // namespace

TEST(FlowField, DistancesFollowTheMeshRoundTheWallAndMatchStraightLinesInTheOpen) {
    TestWorld world;
    const auto& tiles = BuildLevel(world);
    FlowField field;
    field.Init(tiles);
    const glm::vec2 goal(10.0f, 0.0f);
    BuildWithBudget(field, goal, 1 << 30);
    ASSERT_TRUE(field.ready());
    EXPECT_EQ(field.goal(), goal);

    // In the open, the distance is the straight one (first-order marching is a few percent long
    // on diagonals).
    const glm::vec2 open(10.0f, 12.0f);
    const auto s1 = field.At(open);
    ASSERT_TRUE(s1.valid);
    EXPECT_NEAR(s1.distance, 12.0f, 12.0f * 0.05f);
    EXPECT_LT(s1.direction.y, -0.9f) << "straight down to the goal";

    // Behind the wall (x from -1 to 1, z from -10 to 10, its hole about 0.6 wider, the cells
    // that touch the hole's rim left out) the way goes round one end: from (-10, 0) to about
    // (-1.6, 11), along the end and down again, some 31 units instead of 20. The point is on the
    // ridge between the two ways, where the field must still pick one.
    const auto s2 = field.At({-10.0f, 0.0f});
    ASSERT_TRUE(s2.valid);
    const float around = 2.0f * std::sqrt(8.4f * 8.4f + 11.0f * 11.0f) + 3.2f;
    EXPECT_NEAR(s2.distance, around, around * 0.08f);
    EXPECT_GT(std::abs(s2.direction.y), 0.5f) << "towards an end of the wall, not into it";
    for (float x = -10.0f; x < -2.0f; x += 0.37f) {
        const auto s = field.At({x, 0.0f});
        ASSERT_TRUE(s.valid);
        EXPECT_GT(std::abs(s.direction.y), 0.3f) << "at x " << x << " on the ridge";
    }

    EXPECT_FALSE(field.At({0.0f, 0.0f}).valid) << "no field inside the wall";
}

TEST(FlowField, ASlicedBuildGivesTheSameFieldAsAWholeOne) {
    TestWorld world;
    const auto& tiles = BuildLevel(world);
    FlowField whole;
    whole.Init(tiles);
    FlowField sliced;
    sliced.Init(tiles);
    const glm::vec2 goal(-12.0f, 7.0f);
    EXPECT_EQ(BuildWithBudget(whole, goal, 1 << 30), 1);
    const int calls = BuildWithBudget(sliced, goal, 500);
    EXPECT_GE(calls, whole.walkableCells() / 500);
    for (float x = -19.0f; x <= 19.0f; x += 1.3f) {
        for (float z = -19.0f; z <= 19.0f; z += 1.3f) {
            const auto a = whole.At({x, z});
            const auto b = sliced.At({x, z});
            ASSERT_EQ(a.valid, b.valid);
            if (!a.valid) continue;
            EXPECT_FLOAT_EQ(a.distance, b.distance);
            EXPECT_FLOAT_EQ(a.direction.x, b.direction.x);
        }
    }
}

TEST(FlowField, TheOldFieldStaysInUseWhileTheNextOneIsBuilt) {
    TestWorld world;
    const auto& tiles = BuildLevel(world);
    FlowField field;
    field.Init(tiles);
    BuildWithBudget(field, {10.0f, 0.0f}, 1 << 30);
    const float before = field.At({10.0f, 12.0f}).distance;
    ASSERT_TRUE(field.StartBuild({10.0f, 12.0f}));
    int done = 0;
    EXPECT_FALSE(field.Advance(100, done));
    EXPECT_EQ(done, 100);
    EXPECT_EQ(field.goal(), glm::vec2(10.0f, 0.0f));
    EXPECT_FLOAT_EQ(field.At({10.0f, 12.0f}).distance, before);
    while (!field.Advance(100000, done)) {}
    EXPECT_EQ(field.goal(), glm::vec2(10.0f, 12.0f));
    EXPECT_LT(field.At({10.0f, 12.0f}).distance, 1.0f);
}

TEST(FlowField, ConstrainedMovesStopAtTheWallAndSlideAlongIt) {
    TestWorld world;
    const auto& tiles = BuildLevel(world);
    FlowField field;
    field.Init(tiles);
    // Straight into the wall from the left: stops short of it.
    const glm::vec2 stopped = field.Constrain({-4.0f, 0.0f}, {6.0f, 0.0f});
    EXPECT_LT(stopped.x, -1.4f);
    EXPECT_GT(stopped.x, -2.6f);
    // At an angle: slides along it.
    const glm::vec2 slid = field.Constrain({-3.0f, 0.0f}, {4.0f, 4.0f});
    EXPECT_LT(slid.x, -1.4f);
    EXPECT_NEAR(slid.y, 4.0f, 1e-3f);
    // From inside the wall (a hole carved under an agent) it may walk out.
    const glm::vec2 out = field.Constrain({0.0f, 0.0f}, {-3.0f, 0.0f});
    EXPECT_NEAR(out.x, -3.0f, 1e-3f);
}
