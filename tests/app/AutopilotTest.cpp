#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "app/Autopilot.h"

namespace {

using app::Autopilot;

float Cross(const glm::vec3& a, const glm::vec3& b) { return a.x * b.z - a.z * b.x; }

}  // namespace

// Round the turret: on the circle it walks along it, always the same way round; off it, it closes
// in or steps out; at the very centre it still has a way to go.
TEST(Autopilot, OrbitGoesRoundTheCentreOneWayAndBackToItsCircle) {
    const glm::vec3 centre(10, 0, -20);
    const float radius = 4.0f;
    struct Case {
        glm::vec3 offset;
        float radialSign;  // +1 outwards, -1 inwards, 0 along the circle
    };
    const std::vector<Case> cases = {
        {{4, 0, 0}, 0},   {{0, 0, 4}, 0},   {{-4, 3, 0}, 0}, {{0, 0, -4}, 0},
        {{12, 0, 0}, -1}, {{0, 0, -9}, -1}, {{1, 0, 0}, 1},  {{0, 0, 1.5f}, 1},
    };
    float turn = 0.0f;
    for (const Case& c : cases) {
        const glm::vec3 walk = Autopilot::Orbit(centre + c.offset, centre, radius);
        EXPECT_NEAR(glm::length(walk), 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(walk.y, 0.0f);
        const glm::vec3 out = glm::normalize(glm::vec3(c.offset.x, 0, c.offset.z));
        const float radial = glm::dot(walk, out);
        if (c.radialSign == 0) {
            EXPECT_NEAR(radial, 0.0f, 1e-4f) << c.offset.x << "," << c.offset.z;
        } else {
            EXPECT_GT(radial * c.radialSign, 0.3f) << c.offset.x << "," << c.offset.z;
        }
        const float side = Cross(out, walk);
        ASSERT_NE(side, 0.0f);
        if (turn == 0.0f) turn = side;
        EXPECT_GT(side * turn, 0.0f) << "the same way round at " << c.offset.x << "," << c.offset.z;
    }
    const glm::vec3 atCentre = Autopilot::Orbit(centre, centre, radius);
    EXPECT_NEAR(glm::length(atCentre), 1.0f, 1e-4f);
}

// Seated it turns to the nearest enemy within reach, on the flat; nothing within reach (or only
// one right on the turret) leaves the drag at rest.
TEST(Autopilot, AimAtTurnsToTheNearestEnemyWithinReach) {
    const glm::vec3 turret(0, 1, 0);
    const std::vector<glm::vec3> enemies = {{8, 0, 0}, {0, 0, -5}, {3, 2, 3}, {20, 0, 0}};
    const glm::vec3 aim = Autopilot::AimAt(turret, enemies, 12.0f);
    EXPECT_NEAR(aim.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(aim.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(aim.y, 0.0f);
    EXPECT_EQ(Autopilot::AimAt(turret, {{20, 0, 0}, {0, 0, 13}}, 12.0f), glm::vec3(0.0f));
    EXPECT_EQ(Autopilot::AimAt(turret, {}, 12.0f), glm::vec3(0.0f));
    EXPECT_EQ(Autopilot::AimAt(turret, {{0, 0, 0}}, 12.0f), glm::vec3(0.0f));
    const glm::vec3 past = Autopilot::AimAt(turret, {{0, 0, 0}, {0, 0, -6}}, 12.0f);
    EXPECT_NEAR(past.z, -1.0f, 1e-4f) << "one on the turret itself is passed over";
}

// Enemies close start a fight; it lasts at most the fight time, then building has its turn
// whatever comes, and a fight that ends of itself starts afresh next time.
TEST(Autopilot, TheRhythmFightsWhileEnemiesAreCloseButLetsTheBuildingMoveOn) {
    Autopilot::Rhythm rhythm;
    EXPECT_FALSE(rhythm.Fight(false, 0.0f));
    EXPECT_TRUE(rhythm.Fight(true, 1.0f));
    EXPECT_TRUE(rhythm.Fight(true, 1.0f + Autopilot::kFightSeconds - 0.1f));
    const float stop = 1.0f + Autopilot::kFightSeconds;
    EXPECT_FALSE(rhythm.Fight(true, stop));
    EXPECT_FALSE(rhythm.Fight(true, stop + Autopilot::kBuildSeconds - 0.1f));
    EXPECT_TRUE(rhythm.Fight(true, stop + Autopilot::kBuildSeconds));
    // Cleared before the time is up: the next fight gets the whole time again.
    const float next = stop + Autopilot::kBuildSeconds + 5.0f;
    EXPECT_FALSE(rhythm.Fight(false, next));
    EXPECT_TRUE(rhythm.Fight(true, next + 1.0f));
    EXPECT_TRUE(rhythm.Fight(true, next + Autopilot::kFightSeconds));
    EXPECT_FALSE(rhythm.Fight(true, next + 1.0f + Autopilot::kFightSeconds));
}
