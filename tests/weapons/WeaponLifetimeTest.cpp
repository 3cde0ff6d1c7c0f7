/*
 * Places pooled weapons at the origin of a small test level, steps game time and checks the raised
 * damage, push and detection events for leftovers of an ended placement. One test ends the level
 * while the weapons are mid-effect and expects silence afterwards; the other switches a rocket off
 * and on and expects only the second record's timing. Both read the level's time-stamped event
 * log.
 */
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "skills/IncrementingProperty.h"
#include "weapons/EnergyShield.h"
#include "weapons/FieldMine.h"
#include "weapons/FuseRocket.h"
#include "weapons/Turret.h"
#include "weapons/WeaponTestLevel.h"

using Orbek::Strondel::EnemyBase;
using weapontest::Record;
using weapontest::SpawnSkill;
using weapontest::WeaponLevel;

namespace {

// Every placed weapon, from its pool as the spawn skill takes it.
const weapontest::Templates kWeapons = {
    {"LandMine", R"({"name": "Mine", "active": false, "components": [{"type": "PoolElement"},
        {"type": "FieldMine", "fields": {"numberOfInteract": 3}}]})"},
    {"HealthHeart", R"({"name": "Rocket", "active": false, "components": [{"type": "PoolElement"},
        {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "FuseRocket"}]})"},
    {"EnergyShield", R"({"name": "Shield", "active": false, "components": [{"type": "PoolElement"},
        {"type": "EnergyShield"}]})"},
    {"Turret", R"({"name": "Placed", "active": false, "components": [{"type": "PoolElement"},
        {"type": "Turret", "fields": {"Activate": true}}]})"},
};

// The id must name a pool whose template carries T, because the component pointer is dereferenced
// unchecked. The weapon receives the address of the caller's record, so each test keeps its record
// in a local.
template <class T>
T& Place(WeaponLevel& level, PoolID id, const glm::vec3& at, ActiveSkillSpawnEventArgs& record) {
    platform::SceneObject* o = level.pools->GetGameObjectById(id, at).Get();
    T& weapon = *o->GetComponent<T>();
    weapon.SetArgs(&record);
    return weapon;
}

}  // namespace

TEST(WeaponLifetime, ALevelChangeMidEffectLeavesNothingRunningForTheNextLevel) {
    WeaponLevel level(kWeapons);
    SpawnSkill skill;
    IncrementingProperty mineDamage;
    mineDamage.valueCurve = platform::AnimationCurve::Constant(1.0f);
    mineDamage.minValue = mineDamage.maxValue = 30.0f;
    // One unit from the weapons, well inside the record's range of 3.
    level.Spawn({1.0f, 0.0f, 0.0f});
    auto record = Record(skill, 10.0f, 3.0f, 4.0f);
    FieldMine& mine = Place<FieldMine>(level, PoolID::LandMine, {0.0f, 0.0f, 0.0f}, record);
    mine.MineIncrementingProperty = &mineDamage;
    ASSERT_TRUE(mine.MineActivated);
    FuseRocket& rocket = Place<FuseRocket>(level, PoolID::HealthHeart, {0.0f, 0.0f, 0.0f}, record);
    EnergyShield& shield = Place<EnergyShield>(level, PoolID::EnergyShield, {0.0f, 0.0f, 0.0f}, record);
    Turret& turret = Place<Turret>(level, PoolID::Turret, {0.0f, 0.0f, 0.0f}, record);
    level.Run(1.0f);
    // Proves the weapons were working before the level ended; without it, the later checks for
    // silence could pass on weapons that never started.
    ASSERT_FALSE(level.raised.damages.empty());

    level.EndLevel();  // mid-blink, mid-burn, mid-shield
    for (platform::Behaviour* weapon : std::initializer_list<platform::Behaviour*>{&mine, &rocket, &shield, &turret}) {
        EXPECT_FALSE(weapon->gameObject().activeSelf()) << weapon->GetName();
    }
    // Drops the first second's events, so the empty checks below cover only time after the level
    // end.
    level.raised = {};
    // The next level's enemies stand where the weapons were.
    EnemyBase* next = level.Spawn({1.0f, 0.0f, 0.0f});
    ASSERT_NE(next, nullptr);
    // Outlasts the 4 s records, of which 3 s were left at the level end, so a surviving timer
    // would have time to fire.
    level.Run(8.0f);
    EXPECT_TRUE(level.raised.damages.empty()) << "no burn, tick, blast or ending";
    EXPECT_TRUE(level.raised.pushes.empty());
    EXPECT_TRUE(level.raised.detections.empty()) << "no ping or detection chain";
    EXPECT_FLOAT_EQ(next->TotalDamageTaken, 0.0f);
    EXPECT_FLOAT_EQ(next->Health, 100.0f) << "the parked mine never exploded";
    // Two is also the count handed to the pool table when the level is built.
    EXPECT_EQ(level.pools->QueuedCount(PoolID::ExplosionParticle), 2u) << "no fusion took an effect";
}

TEST(WeaponLifetime, AWeaponPlacedAgainRunsOnlyItsNewPlacement) {
    WeaponLevel level(kWeapons);
    SpawnSkill skill;
    auto longer = Record(skill, 10.0f, 3.0f, 3.0f);
    auto shorter = Record(skill, 20.0f, 3.0f, 1.0f);
    // One of each, taken back after 1 s of a 3 s placement and placed again for 1 s.
    FuseRocket& rocket = Place<FuseRocket>(level, PoolID::HealthHeart, {0.0f, 0.0f, 0.0f}, longer);
    level.Run(1.0f);
    // Toggling the object directly, not through the pool, keeps the same component instance, so
    // state from the first placement could carry over.
    rocket.gameObject().SetActive(false);
    rocket.gameObject().SetActive(true);
    const float placed = WeaponLevel::Now();
    rocket.SetArgs(&shorter);
    // The first placement would have ended at 3 + 1 = 4 s, which is 3 s after the second began.
    // Five seconds therefore also catches a stale ending as a second push.
    level.Run(5.0f);
    ASSERT_EQ(level.raised.pushes.size(), 1u) << "one ending";
    EXPECT_NEAR(level.raised.pushes[0].time - placed, 2.0f, 0.05f) << "the new T + 1";
    float lastBurn = 0.0f;
    for (const auto& d : level.raised.damages) {
        // Events are logged in time order, so the last match is the latest. With no match the
        // value stays 0 and the check below fails.
        if (d.time > placed) lastBurn = d.time;
    }
    EXPECT_NEAR(lastBurn - placed, 2.0f, 0.05f) << "nothing after the new end";
}
