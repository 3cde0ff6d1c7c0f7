/*
 * Fires balls by hand-built scenes and checks their flight, the blast and push at the first
 * collision, and the quiet return when nothing is hit or no record was given. MakeBall and
 * MakeWall set the scene, SetArgs fires, level.Run moves time on, and the results are read from
 * level.raised and from whether the ball is still active. The record goes to the ball by pointer,
 * so it is a local that outlives the last Run of its test.
 */
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "weapons/CannonBall.h"
#include "weapons/WeaponTestLevel.h"

using weapontest::Record;
using weapontest::SpawnSkill;
using weapontest::WeaponLevel;

namespace {

// Gravity is off, so a ball moves by its shot and by contacts alone and does not sink away from
// the heights the tests set up.
CannonBall& MakeBall(WeaponLevel& level, const glm::vec3& at) {
    platform::SceneObject& o = level.world->Make("Ball");
    o.transform().SetPosition(at);
    auto body = o.AddComponent<platform::Rigidbody>();
    body->useGravity = false;
    o.AddComponent<platform::SphereCollider>()->radius = 0.25f;
    return *o.AddComponent<CannonBall>();
}

// With radius 0.5 here and 0.25 on the ball, the two touch once their centres are 0.75 apart.
platform::SceneObject& MakeWall(WeaponLevel& level, const glm::vec3& at) {
    platform::SceneObject& wall = level.world->Make("Wall");
    wall.transform().SetPosition(at);
    wall.AddComponent<platform::SphereCollider>()->radius = 0.5f;
    return wall;
}

}  // namespace

TEST(CannonBall, FliesAtItsRangeAndBlastsHalfOfItOnItsFirstCollision) {
    WeaponLevel level;
    SpawnSkill skill;
    skill.ExplosionStrength = 5.0f;
    MakeWall(level, {6.0f, 0.0f, 0.0f});
    CannonBall& ball = MakeBall(level, {0.0f, 0.0f, 0.0f});
    auto record = Record(skill, 12.0f, 8.0f, 1.0f);
    ball.SetArgs(&record, {1.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(ball.Body->velocity.x, 8.0f) << "R 8 flies at speed 8";
    EXPECT_FLOAT_EQ(glm::length(ball.Body->velocity), 8.0f);
    // Contact comes at x = 6 - 0.75 = 5.25, about 0.66 s away at speed 8. The rest of the 1.5 s
    // would show a second blast if the ball did not stop at its first collision.
    level.Run(1.5f);
    ASSERT_EQ(level.raised.damages.size(), 1u);
    EXPECT_FLOAT_EQ(level.raised.damages[0].range, 4.0f) << "blast radius R x 0.5";
    EXPECT_FLOAT_EQ(level.raised.damages[0].damage, 12.0f);
    EXPECT_GT(level.raised.damages[0].center.x, 4.5f) << "at the ball where it hit";
    ASSERT_EQ(level.raised.pushes.size(), 1u);
    EXPECT_FLOAT_EQ(level.raised.pushes[0].range, 8.0f);
    EXPECT_FLOAT_EQ(level.raised.pushes[0].strength, 5.0f);
    EXPECT_EQ(level.raised.pushes[0].center, level.raised.damages[0].center);
    EXPECT_FALSE(ball.gameObject().activeSelf());
}

TEST(CannonBall, ABallThatHitsNothingGoesBackAfterItsLifetime) {
    WeaponLevel level;
    SpawnSkill skill;
    CannonBall& ball = MakeBall(level, {0.0f, 0.0f, 0.0f});
    ball.lifetime = 2.0f;
    auto record = Record(skill, 12.0f, 8.0f, 1.0f);
    ball.SetArgs(&record, {0.0f, 0.0f, 1.0f}, {});
    // The two runs bracket the lifetime of 2 s: still out at 1.9 s, back at 2.1 s.
    level.Run(1.9f);
    EXPECT_TRUE(ball.gameObject().activeSelf());
    level.Run(0.2f);
    EXPECT_FALSE(ball.gameObject().activeSelf());
    EXPECT_TRUE(level.raised.damages.empty()) << "it did not explode, it just went back";
}

TEST(CannonBall, FiredWithoutARecordItLogsOnceAndGoesBack) {
    WeaponLevel level;
    CannonBall& a = MakeBall(level, {0.0f, 0.0f, 0.0f});
    CannonBall& b = MakeBall(level, {0.0f, 0.0f, 3.0f});
    // Two balls with three shots each tell the possible log rules apart: six lines would mean one
    // per shot, one line a flag shared by the balls, and the expected two a flag per ball.
    for (int shot = 0; shot < 3; ++shot) {
        for (CannonBall* ball : {&a, &b}) {
            // The shot before left the ball inactive, so it has to be switched on again before it
            // is fired.
            ball->gameObject().SetActive(true);
            ball->SetArgs(nullptr, {1.0f, 0.0f, 0.0f}, {});
            EXPECT_FALSE(ball->gameObject().activeSelf());
        }
    }
    level.Run(1.0f);
    EXPECT_TRUE(level.raised.damages.empty());
    EXPECT_EQ(level.world->logs().Count("CannonBall: fired without a spawn record"), 2u) << "once per ball";
}

TEST(CannonBall, ItsBlastReachesEnemiesStrictlyInsideHalfItsRange) {
    // A ball resting on a post below it collides at once, where it stands; the enemies stand
    // level with it, 3.9 and 4.0 away, so the post's push (upwards) only moves it away from both.
    WeaponLevel level;
    SpawnSkill skill;
    auto* inside = level.Spawn({3.9f, 0.0f, 0.0f});
    auto* edge = level.Spawn({0.0f, 0.0f, -4.0f});
    // At height 0.6 the ball overlaps the post, since their radii add up to 0.75. If the push
    // lifts the ball by d, the near enemy is sqrt(3.9² + d²) away, which stays under 4.0 while d
    // is below about 0.88.
    const glm::vec3 at(0.0f, 0.6f, 0.0f);
    inside->transform().SetPosition(at + glm::vec3(3.9f, 0.0f, 0.0f));
    edge->transform().SetPosition(at + glm::vec3(0.0f, 0.0f, -4.0f));
    MakeWall(level, {0.0f, 0.0f, 0.0f});
    CannonBall& ball = MakeBall(level, at);
    auto record = Record(skill, 12.0f, 8.0f, 1.0f);
    ball.SetArgs(&record, glm::vec3(0.0f), {});
    level.Run(0.2f);
    ASSERT_EQ(level.raised.damages.size(), 1u);
    EXPECT_FLOAT_EQ(level.raised.damages[0].range, 4.0f);
    EXPECT_FLOAT_EQ(inside->TotalDamageTaken, 12.0f) << "hit at 3.9";
    EXPECT_FLOAT_EQ(edge->TotalDamageTaken, 0.0f) << "not at 4.0";
}
