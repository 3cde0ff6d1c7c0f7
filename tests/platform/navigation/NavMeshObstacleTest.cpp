/*
 * Checks that obstacles added, switched, moved or destroyed at run time cut holes in the
 * navigation mesh and give the ground back afterwards. A change reaches the mesh over one or more
 * frames, so the tests alter an obstacle, step the world, mostly through SettleTiles(), and then
 * probe the result with rays, point samples or a walking agent. The last two tests do this in
 * bulk, with many changes in one frame and with more obstacles than the table holds.
 */
#include <vector>

#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/internal/FlowField.h"
#include "platform/navigation/internal/NavMeshTiles.h"
#include "platform/navigation/internal/NavigationSystem.h"
#include "support/TestWorld.h"

using navtest::Footprint;
using platform::NavigationSystem;
using platform::NavMesh;
using platform::NavMeshAgent;
using platform::NavMeshHit;
using platform::NavMeshObstacle;
using platform::NavMeshTiles;
using testsupport::TestWorld;

namespace {

// Steps until the tile cache has caught up with every obstacle change (a few frames).
int SettleTiles(TestWorld& world, int maxFrames = 120) {
    int frames = 0;
    // Steps before asking, so a change made just before the call gets a frame to be taken up. A
    // result below maxFrames means the tiles caught up; one equal to it may mean the limit ended
    // the wait.
    do {
        world.Step();
        ++frames;
    } while (NavigationSystem::Get().TilesPending() && frames < maxFrames);
    return frames;
}

bool Blocked(TestWorld& world) {
    NavMeshHit hit;
    const bool rayStopped = NavMesh::Raycast({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, hit);
    const bool centreOnMesh = NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, 0.5f);
    const bool fieldWalkable = NavigationSystem::Get().FieldOf(world.scene())->Walkable({0.0f, 0.0f});
    // Ray, point sample and flow field look at the same spot by different routes and must agree,
    // so a mesh updated without its field fails here, whichever state the caller expects.
    EXPECT_EQ(rayStopped, !centreOnMesh);
    EXPECT_EQ(rayStopped, !fieldWalkable) << "the flow field follows the mesh";
    return rayStopped;
}

}  // namespace

TEST(NavMeshObstacle, SwitchedOnItCutsTheMeshAndSwitchedOffItGivesItBack) {
    TestWorld world;
    navtest::MakeGround(world, 24.0f, 24.0f);
    platform::SceneObject& turret = world.Make("Turret");
    turret.transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& obstacle = *turret.AddComponent<NavMeshObstacle>();
    obstacle.size = {2.0f, 2.0f, 6.0f};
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
    const Footprint hole{{0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 6.0f}};

    NavMeshAgent& agent = navtest::MakeAgent(world, {-6.0f, 0.0f, 0.0f});
    agent.stoppingDistance = 0.1f;
    ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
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
    // The mesh has to be whole again before the next destination is set, so that the way back is
    // planned without the hole.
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

TEST(NavMeshObstacle, MovingOrTurningItMovesTheHole) {
    TestWorld world;
    navtest::MakeGround(world, 24.0f, 24.0f);
    platform::SceneObject& crate = world.Make("Crate");
    crate.transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& obstacle = *crate.AddComponent<NavMeshObstacle>();
    obstacle.size = {2.0f, 2.0f, 6.0f};
    SettleTiles(world);
    NavMeshHit hit;
    // Widened by the agent radius of 0.5, the hole reaches 1.5 from the centre in x and 3.5 in z.
    // The probe at z = 2.5 is thus well inside it, and would be outside if the two sides were
    // swapped.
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
    // The mirrored point is (-1.25, 2.165). Measured in the turned obstacle's own axes it lies
    // 1.25 along the length but 2.165 across it, beyond the widened half width of 1.5, so it is
    // walkable. A turn in the wrong direction would swap the two results.
    EXPECT_TRUE(onMesh(-along.x, along.z)) << "not along the mirror of it";
    EXPECT_TRUE(onMesh(6.0f, 2.5f));
}

namespace {

// A row-by-row grid of small obstacles, one on each tile corner of a 100 x 100 ground, so each
// one's cut touches four tiles and neighbours share them.
std::vector<platform::SceneObject*> MakeCornerObstacles(TestWorld& world, int count, bool enabled) {
    const NavMeshTiles* tiles = NavigationSystem::Get().MeshOf(world.scene());
    // tileSize counts cells, so the product is a tile's side in world units. Corners are numbered
    // from 1 to stay off the mesh's border: object 37 stands at column 8, row 4. The mesh must
    // exist before this function is called.
    const float tile = static_cast<float>(tiles->settings().tileSize) * tiles->settings().cellSize;
    const glm::vec3 origin = tiles->boundsMin();
    std::vector<platform::SceneObject*> made;
    for (int i = 0; i < count; ++i) {
        platform::SceneObject& object = world.Make("Crate");
        object.transform().SetPosition(
            {origin.x + tile * static_cast<float>(1 + i % 10), 1.0f, origin.z + tile * static_cast<float>(1 + i / 10)});
        auto& obstacle = *object.AddComponent<NavMeshObstacle>();
        obstacle.size = {1.0f, 2.0f, 1.0f};
        obstacle.SetEnabled(enabled);
        made.push_back(&object);
    }
    return made;
}

int CountCut(const std::vector<glm::vec3>& places) {
    int cut = 0;
    NavMeshHit hit;
    // Samples at ground height, since the recorded places carry the crates' own y of 1. A place
    // counts as cut when no mesh lies within 0.3 of it.
    for (const glm::vec3& p : places) cut += NavMesh::SamplePosition({p.x, 0.0f, p.z}, hit, 0.3f) ? 0 : 1;
    return cut;
}

}  // namespace

TEST(NavMeshObstacle, AHundredSwitchedOnOrDestroyedInOneFrameAllCutAndAllGiveBack) {
    TestWorld world;
    navtest::MakeGround(world, 100.0f, 100.0f);
    world.Step();
    std::vector<platform::SceneObject*> crates = MakeCornerObstacles(world, 100, false);
    std::vector<glm::vec3> places;
    for (auto* crate : crates) places.push_back(crate->transform().position());
    SettleTiles(world);
    // Shows that the places are walkable to begin with; without it, the count of 100 below could
    // come from points that were never on the mesh.
    ASSERT_EQ(CountCut(places), 0);

    for (auto* crate : crates) crate->GetComponent<NavMeshObstacle>()->SetEnabled(true);
    SettleTiles(world, 600);
    EXPECT_EQ(CountCut(places), 100) << "more tiles than one tile-cache pass rebuilds";

    for (auto* crate : crates) world.engine().Destroy(*crate);
    SettleTiles(world, 600);
    EXPECT_EQ(CountCut(places), 0) << "more removals than the tile cache takes at once";
    EXPECT_FALSE(NavigationSystem::Get().TilesPending());
}

TEST(NavMeshObstacle, PastTheObstacleTableItSaysSoOnceAndCutsWhenRoomIsMade) {
    TestWorld world;
    navtest::MakeGround(world, 24.0f, 24.0f);
    const int count = NavMeshTiles::kMaxObstacles + 2;
    std::vector<platform::SceneObject*> crates;
    std::vector<glm::vec3> places;
    for (int i = 0; i < count; ++i) {
        platform::SceneObject& crate = world.Make("Post");
        // Thirteen to a row, 1.5 apart: post 14 stands at x = -8.25, z = -5.5. A post's hole
        // reaches 0.1 + 0.5 = 0.6 from its centre, which leaves 0.9 to the next centre, so a post
        // still waiting is not counted as cut because of its neighbours.
        crate.transform().SetPosition(
            {-9.75f + 1.5f * static_cast<float>(i % 13), 1.0f, -7.0f + 1.5f * static_cast<float>(i / 13)});
        crate.AddComponent<NavMeshObstacle>()->size = {0.2f, 2.0f, 0.2f};
        crates.push_back(&crate);
        places.push_back(crate.transform().position());
    }
    // Runs a fixed number of frames with two posts left over, which gives a message repeated per
    // frame 120 chances to show up in the count below.
    for (int frame = 0; frame < 120; ++frame) world.Step();
    EXPECT_EQ(CountCut(places), NavMeshTiles::kMaxObstacles);
    EXPECT_EQ(world.logs().Count("obstacle table of scene 'TestScene' is full"), 1u);

    world.engine().Destroy(*crates[0]);
    world.engine().Destroy(*crates[1]);
    SettleTiles(world);
    // Drops the places of the two destroyed posts, so exactly kMaxObstacles remain and the count
    // below requires a hole at each of them.
    places.erase(places.begin(), places.begin() + 2);
    EXPECT_EQ(CountCut(places), NavMeshTiles::kMaxObstacles) << "the two that waited cut now";
    EXPECT_FALSE(NavigationSystem::Get().TilesPending());
    EXPECT_EQ(world.logs().Count("is full"), 1u);
}
