/*
 * Checks a mine that pings for enemies once a second, takes those that answer the first successful
 * ping as its targets, blinks, and two seconds later damages as many of them as its limit allows.
 * SetArgs starts the pinging and sends the first ping at once, so where the enemies stand at that
 * moment decides whether the mine arms right away or a second later. Damage comes from the mine's
 * own property, while the record supplies the range. The tests run the level and compare enemy
 * health, MineActivated, Targets and the recorded detections.
 */
#include <gtest/gtest.h>

#include "platform/content/Material.h"
#include "platform/rendering/MeshRenderer.h"
#include "skills/IncrementingProperty.h"
#include "weapons/FieldMine.h"
#include "weapons/WeaponTestLevel.h"

using Orbek::Strondel::EnemyBase;
using weapontest::Record;
using weapontest::SpawnSkill;
using weapontest::WeaponLevel;

namespace {

// Keeps the damage property beside the mine that points to it. A copied or moved Mine would leave
// the component pointing at the old object's member, so it is built in place. The mine object
// itself belongs to the level's world.
struct Mine {
    IncrementingProperty damage;
    FieldMine* mine = nullptr;
    Mine(WeaponLevel& level, const glm::vec3& at, int limit) {
        // A constant curve with equal bounds gives 30 whatever the skill's level, so the expected
        // loss is one plain number.
        damage.valueCurve = platform::AnimationCurve::Constant(1.0f);
        damage.minValue = damage.maxValue = 30.0f;
        platform::SceneObject& o = level.world->Make("Mine");
        o.transform().SetPosition(at);
        mine = &*o.AddComponent<FieldMine>();
        mine->numberOfInteract = limit;
        mine->MineIncrementingProperty = &damage;
    }
};

// Enemies start with 100 health here. The result stays 0 for damage that is only added to
// TotalDamageTaken, as in the boss test below.
float Lost(EnemyBase* e) { return 100.0f - e->Health; }

}  // namespace

TEST(FieldMine, TheFirstAnsweredPingFixesTheTargetsAndTheFirstNumberOfInteractAreHitTwoSecondsLater) {
    struct Case {
        int answers, limit, hit;
    };
    // The cases are more answers than the limit, fewer, exactly as many, and a limit of 0, where
    // the mine arms and ends without hurting anyone.
    for (const Case c : {Case{5, 3, 3}, Case{2, 3, 2}, Case{5, 5, 5}, Case{3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.answers << " answers, limit " << c.limit);
        WeaponLevel level;
        SpawnSkill skill;
        Mine m(level, {0.0f, 0.0f, 0.0f}, c.limit);
        std::vector<EnemyBase*> near;
        // The enemies stand at x = 1.0, 1.2 and so on up to 1.8, all inside the range of 3.
        for (int i = 0; i < c.answers; ++i) near.push_back(level.Spawn({1.0f + 0.2f * i, 0.0f, 0.0f}));
        // The record's damage is 0, so a loss of 30 can only come from the mine's own property.
        auto record = Record(skill, 0.0f, 3.0f, 5.0f);
        m.mine->SetArgs(&record);
        ASSERT_TRUE(m.mine->MineActivated) << "the first ping is answered at once";
        ASSERT_EQ(m.mine->Targets.size(), static_cast<std::size_t>(c.answers));
        // They walk away; the hit finds them anyway.
        for (EnemyBase* e : near) e->transform().SetPosition({15.0f, 0.0f, 15.0f});
        EnemyBase* late = level.Spawn({0.5f, 0.0f, 0.0f});
        level.Run(1.9f);
        for (EnemyBase* e : near) EXPECT_FLOAT_EQ(Lost(e), 0.0f) << "not before 2 s";
        level.Run(0.3f);
        // The limit counts in the order of the answers, which is the order of spawning: with five
        // answers and a limit of 3, enemies 0 to 2 lose 30 and enemies 3 and 4 lose nothing.
        for (int i = 0; i < c.answers; ++i) {
            EXPECT_FLOAT_EQ(Lost(near[static_cast<std::size_t>(i)]), i < c.hit ? 30.0f : 0.0f) << "answer " << i;
        }
        EXPECT_FLOAT_EQ(Lost(late), 0.0f) << "an enemy that came after the arming is not a target";
        EXPECT_FALSE(m.mine->gameObject().activeSelf());
        EXPECT_FALSE(m.mine->MineActivated);
        EXPECT_EQ(level.raised.detections.size(), 1u) << "the pinging ended at the arming";
    }
}

TEST(FieldMine, PingsOnceASecondUntilSomeoneComesInRange) {
    WeaponLevel level;
    SpawnSkill skill;
    Mine m(level, {0.0f, 0.0f, 0.0f}, 3);
    EnemyBase* e = level.Spawn({8.0f, 0.0f, 0.0f});
    auto record = Record(skill, 0.0f, 3.0f, 5.0f);
    m.mine->SetArgs(&record);
    // The extra 0.05 s makes sure that the ping due at 3 s has gone out before it is counted.
    level.Run(3.05f);
    EXPECT_EQ(level.raised.detections.size(), 4u) << "at 0, 1, 2 and 3 s";
    EXPECT_FALSE(m.mine->MineActivated);
    e->transform().SetPosition({2.0f, 0.0f, 0.0f});
    // The next ping is due at 4 s and this run ends at 4.05 s, so the mine has only just armed.
    level.Run(1.0f);
    EXPECT_TRUE(m.mine->MineActivated);
    // Both effects of the pool are still queued, so the mine takes its explosion when it goes off
    // and not when it arms.
    EXPECT_EQ(level.pools->QueuedCount(PoolID::ExplosionParticle), 2u) << "no effect held while it waits";
    level.Run(2.1f);
    EXPECT_FLOAT_EQ(Lost(e), 30.0f);
    ASSERT_TRUE(m.mine->ExplosionFX);
    EXPECT_TRUE(m.mine->ExplosionFX->isPlaying()) << "the explosion shows";
    EXPECT_EQ(m.mine->ExplosionFX->transform().position(), glm::vec3(0.0f)) << "where the mine was";
}

TEST(FieldMine, BlinksFasterAndFasterBetweenItsTwoMaterials) {
    WeaponLevel level;
    SpawnSkill skill;
    Mine m(level, {0.0f, 0.0f, 0.0f}, 3);
    platform::Material a, b;
    m.mine->SwapMaterials = {&a, &b};
    // The mesh and the materials must be in place before SetArgs, which already sets the material.
    m.mine->MineMesh = m.mine->gameObject().AddComponent<platform::MeshRenderer>();
    auto record = Record(skill, 0.0f, 3.0f, 5.0f);
    m.mine->SetArgs(&record);
    EXPECT_EQ(m.mine->MineMesh->material.Get(), &b) << "reset to the second material when placed";
    // Spawned after the first ping, so the mine arms at the ping 1 s later and the loop below sees
    // the blinking almost from its start.
    level.Spawn({1.0f, 0.0f, 0.0f});
    level.Run(1.0f);
    ASSERT_TRUE(m.mine->MineActivated);
    int swaps = 0;
    const platform::Material* shown = m.mine->MineMesh->material.Get();
    // The loop ends when the explosion clears MineActivated. The assertion above keeps it from
    // being skipped, which would leave zero swaps.
    while (m.mine->MineActivated) {
        level.world->Step();
        if (m.mine->MineMesh->material.Get() != shown) {
            ++swaps;
            shown = m.mine->MineMesh->material.Get();
        }
    }
    // Intervals 0.4, 0.32, 0.256, ... until less than 0.1 s is left: about a dozen swaps.
    EXPECT_GE(swaps, 8);
    EXPECT_LE(swaps, 16);
}

TEST(FieldMine, AMineTakenBackAtTheLevelsEndNeverExplodesAndAReplacedMineStartsOver) {
    WeaponLevel level;
    SpawnSkill skill;
    Mine m(level, {0.0f, 0.0f, 0.0f}, 3);
    EnemyBase* e = level.Spawn({1.0f, 0.0f, 0.0f});
    auto record = Record(skill, 0.0f, 3.0f, 5.0f);
    m.mine->SetArgs(&record);
    ASSERT_TRUE(m.mine->MineActivated);
    level.Run(1.0f);
    m.mine->gameObject().SetActive(false);  // parked in its pool, mid-blink
    level.Run(3.0f);
    EXPECT_FLOAT_EQ(Lost(e), 0.0f) << "a parked mine does not explode";

    // Placed again: a fresh detector, an emptied list, a fresh two seconds.
    e->transform().SetPosition({10.0f, 0.0f, 0.0f});
    m.mine->gameObject().SetActive(true);
    m.mine->SetArgs(&record);
    EXPECT_FALSE(m.mine->MineActivated);
    EXPECT_TRUE(m.mine->Targets.empty());
    e->transform().SetPosition({1.0f, 0.0f, 0.0f});
    // The enemy came back after the first ping, so it is the one at 1 s that finds it.
    level.Run(1.05f);
    ASSERT_TRUE(m.mine->MineActivated);
    level.Run(2.1f);
    EXPECT_FLOAT_EQ(Lost(e), 30.0f);
}

TEST(FieldMine, WhileTheBossIsOutItsHitsAccumulateLikeOtherWeapons) {
    WeaponLevel level;
    SpawnSkill skill;
    level.igm->BossTime = true;
    Mine m(level, {0.0f, 0.0f, 0.0f}, 3);
    EnemyBase* e = level.Spawn({1.0f, 0.0f, 0.0f});
    auto record = Record(skill, 0.0f, 3.0f, 5.0f);
    m.mine->SetArgs(&record);
    // The mine arms inside SetArgs, so 2.1 s is enough to pass the hit.
    level.Run(2.1f);
    EXPECT_FLOAT_EQ(e->TotalDamageTaken, 30.0f);
    EXPECT_FLOAT_EQ(e->Health, 100.0f) << "GetDamage lands only once the total reaches the health";
}

TEST(FieldMine, WithoutASpawnRecordItStaysIdle) {
    WeaponLevel level;
    Mine m(level, {0.0f, 0.0f, 0.0f}, 3);
    // An enemy within reach gives the silence a meaning: a mine that pinged would have found it.
    level.Spawn({1.0f, 0.0f, 0.0f});
    m.mine->SetArgs(nullptr);
    level.Run(3.0f);
    EXPECT_TRUE(level.raised.detections.empty());
    EXPECT_TRUE(level.world->logs().Contains("FieldMine: placed without a spawn record"));
}
