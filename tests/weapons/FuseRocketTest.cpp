/*
 * Checks a rocket that raises a share of its damage at a steady beat, drifts towards the middle of
 * the enemies it detects, and one second after its duration raises the whole damage with a single
 * wider push and goes inactive. MakeRocket supplies the Rigidbody without which nothing starts,
 * SetArgs begins a placement, and level.Run lets it play out. Switching the rocket off early must
 * silence its burn and its ending, so that a later placement runs on its own clock. The drift
 * centre, however, is carried over from one placement to the next.
 */
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "weapons/FuseRocket.h"
#include "weapons/WeaponTestLevel.h"

using weapontest::Record;
using weapontest::SpawnSkill;
using weapontest::WeaponLevel;

namespace {

// Without gravity the rocket stays where it was put unless its own drift pushes it, which the test
// with no enemies depends on.
FuseRocket& MakeRocket(WeaponLevel& level, const glm::vec3& at) {
    platform::SceneObject& o = level.world->Make("Rocket");
    o.transform().SetPosition(at);
    auto body = o.AddComponent<platform::Rigidbody>();
    body->useGravity = false;
    return *o.AddComponent<FuseRocket>();
}

}  // namespace

TEST(FuseRocket, BurnsAShareEveryTickAndEndsWithTheWholeDamageAndAWiderPushAtTPlusOne) {
    WeaponLevel level;
    SpawnSkill skill;
    skill.ExplosionStrength = 7.0f;
    auto* near = level.Spawn({3.0f, 0.0f, 2.0f});
    FuseRocket& rocket = MakeRocket(level, {3.0f, 0.0f, 0.0f});
    auto record = Record(skill, 10.0f, 4.0f, 5.0f);
    const float placed = WeaponLevel::Now();
    rocket.SetArgs(&record);
    // The ending is due at 5 + 1 = 6 s, so two more seconds would show anything raised after it.
    level.Run(8.0f);

    ASSERT_FALSE(level.raised.damages.empty());
    const auto final = level.raised.damages.back();
    EXPECT_FLOAT_EQ(final.damage, 10.0f);
    EXPECT_NEAR(final.time - placed, 6.0f, 0.05f) << "the rocket ends at T + 1";
    int ticks = 0;
    // Leaves out the last entry, which is the ending, so that only the ticks are compared with the
    // share.
    for (std::size_t i = 0; i + 1 < level.raised.damages.size(); ++i) {
        EXPECT_FLOAT_EQ(level.raised.damages[i].damage, 2.0f) << "10 over 5 ticks of 1 s";
        EXPECT_FLOAT_EQ(level.raised.damages[i].range, 4.0f);
        ++ticks;
    }
    // Burning goes on through the extra second: 6 s at one tick a second give six ticks, or seven
    // if one falls at each end. The enemy therefore takes 12 or 14 from the ticks and 10 from the
    // ending.
    EXPECT_TRUE(ticks == 6 || ticks == 7) << ticks << " ticks";
    EXPECT_FLOAT_EQ(near->TotalDamageTaken, 2.0f * static_cast<float>(ticks) + 10.0f) << "every raise reached it";
    ASSERT_EQ(level.raised.pushes.size(), 1u);
    // The push reaches twice the blast range plus 2, here 10.
    EXPECT_FLOAT_EQ(level.raised.pushes[0].range, 4.0f * 2.0f + 2.0f);
    EXPECT_FLOAT_EQ(level.raised.pushes[0].strength, 7.0f);
    EXPECT_FALSE(rocket.gameObject().activeSelf());
    // One of the pool's two effects is out.
    EXPECT_EQ(level.pools->QueuedCount(PoolID::ExplosionParticle), 1u) << "the fusion explosion took one effect";
}

TEST(FuseRocket, TheShareDividesByAtLeastOneTick) {
    struct Case {
        float damage, duration, sequence, share;
    };
    // The share is the damage divided by duration over sequence, with that count held to at least
    // 1: 2 / 0.2 is 10 ticks of 1, while 0.5 / 1 is half a tick and gives the full 10. Zero and
    // negative durations end the same way, and so does a sequence of 0, where a plain division
    // would make the share 0.
    const Case cases[] = {
        {10.0f, 5.0f, 1.0f, 2.0f},  {10.0f, 2.0f, 0.2f, 1.0f},   {10.0f, 0.5f, 1.0f, 10.0f},
        {10.0f, 0.0f, 1.0f, 10.0f}, {10.0f, -3.0f, 1.0f, 10.0f}, {10.0f, 5.0f, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.damage << " over " << c.duration << " s by " << c.sequence);
        EXPECT_FLOAT_EQ(FuseRocket::ShareOf(c.damage, c.duration, c.sequence), c.share);
    }
}

TEST(FuseRocket, DriftsTowardsTheMeanOfWhatItDetects) {
    WeaponLevel level;
    SpawnSkill skill;
    // The two enemies lie at z = 2 and -2, so their mean is (6, 0, 0). Both are about 3.6 from the
    // rocket, inside its range of 5.
    level.Spawn({6.0f, 0.0f, 2.0f});
    level.Spawn({6.0f, 0.0f, -2.0f});
    FuseRocket& rocket = MakeRocket(level, {3.0f, 0.0f, 0.0f});
    // A high speed, so that half a second of drift is enough to measure.
    rocket.speed = 200.0f;
    auto record = Record(skill, 10.0f, 5.0f, 5.0f);
    rocket.SetArgs(&record);
    level.Run(0.5f);
    EXPECT_NEAR(rocket.targetMedium.x, 6.0f, 1e-4f);
    EXPECT_NEAR(rocket.targetMedium.z, 0.0f, 1e-4f);
    EXPECT_GT(rocket.transform().position().x, 3.05f) << "pushed along +x towards the centre";
}

TEST(FuseRocket, WithNobodyNearItBurnsInPlaceAndStillEndsOnTime) {
    WeaponLevel level;
    SpawnSkill skill;
    FuseRocket& rocket = MakeRocket(level, {3.0f, 0.0f, 0.0f});
    auto record = Record(skill, 10.0f, 4.0f, 3.0f);
    const float placed = WeaponLevel::Now();
    rocket.SetArgs(&record);
    level.Run(5.0f);
    EXPECT_NEAR(rocket.transform().position().x, 3.0f, 1e-4f);
    ASSERT_FALSE(level.raised.damages.empty());
    // The duration is 3 s and the ending comes one second later.
    EXPECT_NEAR(level.raised.damages.back().time - placed, 4.0f, 0.05f);
    EXPECT_GT(level.raised.detections.size(), 4u) << "detection chains pile up while nobody is near";
}

TEST(FuseRocket, WithoutABodyOrARecordNothingStarts) {
    WeaponLevel level;
    SpawnSkill skill;
    // This rocket has a valid record but no Rigidbody, while the next has a body but no record, so
    // each missing part is tested alone.
    FuseRocket& bare = *level.world->Make("Bare").AddComponent<FuseRocket>();
    auto record = Record(skill, 10.0f, 4.0f, 3.0f);
    bare.SetArgs(&record);
    FuseRocket& rocket = MakeRocket(level, {0.0f, 0.0f, 0.0f});
    rocket.SetArgs(nullptr);
    // Longer than the 4 s after which a started rocket would have ended.
    level.Run(5.0f);
    EXPECT_TRUE(level.raised.damages.empty());
    EXPECT_TRUE(level.world->logs().Contains("has no rigid body"));
    EXPECT_TRUE(level.world->logs().Contains("without a spawn record"));
}

TEST(FuseRocket, TakenBackEarlyItNeitherBurnsNorExplodesAndAReplacementEndsOnItsOwnTime) {
    WeaponLevel level;
    SpawnSkill skill;
    FuseRocket& rocket = MakeRocket(level, {3.0f, 0.0f, 0.0f});
    auto first = Record(skill, 10.0f, 4.0f, 3.0f);
    rocket.SetArgs(&first);
    level.Run(2.0f);
    rocket.gameObject().SetActive(false);
    const std::size_t raisedBefore = level.raised.damages.size();
    // Both counts are taken after the switch-off, so the run that follows must leave them as they
    // are.
    const std::size_t effectsBefore = level.pools->QueuedCount(PoolID::ExplosionParticle);
    level.Run(1.5f);
    EXPECT_EQ(level.raised.damages.size(), raisedBefore) << "no burn once it is back";
    EXPECT_EQ(level.pools->QueuedCount(PoolID::ExplosionParticle), effectsBefore) << "no fusion after the fact";

    rocket.gameObject().SetActive(true);
    auto second = Record(skill, 20.0f, 4.0f, 3.0f);
    const float placed = WeaponLevel::Now();
    rocket.SetArgs(&second);
    // The clock is now 4.5 s past the first SetArgs, beyond that placement's end at 3 + 1 = 4 s,
    // while the second placement is only 1 s old.
    level.Run(1.0f);
    EXPECT_TRUE(rocket.gameObject().activeSelf()) << "the first placement's end does not cut the second";
    level.Run(4.0f);
    ASSERT_FALSE(level.raised.damages.empty());
    EXPECT_FLOAT_EQ(level.raised.damages.back().damage, 20.0f);
    EXPECT_NEAR(level.raised.damages.back().time - placed, 4.0f, 0.05f);
    EXPECT_EQ(level.raised.pushes.size(), 1u) << "one ending, the second placement's";
}

TEST(FuseRocket, TheDriftCentreSurvivesIntoTheNextPlacement) {
    WeaponLevel level;
    SpawnSkill skill;
    auto* enemy = level.Spawn({6.0f, 0.0f, 0.0f});
    FuseRocket& rocket = MakeRocket(level, {3.0f, 0.0f, 0.0f});
    // The duration is 1 s, so the first placement ends at 2 s, within the 3 s run below.
    auto record = Record(skill, 10.0f, 5.0f, 1.0f);
    rocket.SetArgs(&record);
    level.Run(3.0f);
    // Far more damage than the enemy's health, so it is gone and cannot answer the second
    // placement's detection.
    enemy->GetDamageEnemy(1000.0f);
    rocket.gameObject().SetActive(true);
    rocket.transform().SetPosition({-3.0f, 0.0f, 0.0f});
    rocket.SetArgs(&record);
    // Read straight after SetArgs, with no time run, so the 6 can only come from the first
    // placement. Code that takes targetMedium as the position of a present enemy has to allow for
    // this.
    EXPECT_NEAR(rocket.targetMedium.x, 6.0f, 1e-3f) << "nobody answered; the old centre stays";
}
