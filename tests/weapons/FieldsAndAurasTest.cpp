/*
 * Checks weapons and effects that are sized or switched by a skill's level, that do damage by
 * touch, or that follow the player. A test builds its objects by hand, points the component at a
 * local Skill, and then raises events on level.bus, moves objects or runs time. The components
 * hold the skill by pointer, so a changed Level shows when they next read it: at a cast, at a
 * reload or at a periodic check, depending on the component. Contact damage is read from
 * TotalDamageTaken.
 */
#include <gtest/gtest.h>

#include "enemies/BossBase.h"
#include "platform/physics/SphereCollider.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/tweens/Tweens.h"
#include "skills/IncrementingProperty.h"
#include "skills/LevelBasedUpgrades.h"
#include "skills/RotateSkill.h"
#include "weapons/AuraFieldDamage.h"
#include "weapons/CollideFX.h"
#include "weapons/DamageProjectile.h"
#include "weapons/Defences.h"
#include "weapons/FieldDamage.h"
#include "weapons/WeaponTestLevel.h"

using Orbek::Strondel::EnemyBase;
using weapontest::WeaponLevel;

namespace {

// A skill whose value is `value` at every level.
struct Skill : IncrementingProperty {
    // With equal bounds the value stays the same at every level, which leaves Level free to drive
    // sizes and counts without changing the damage.
    explicit Skill(float value) {
        valueCurve = platform::AnimationCurve::Constant(1.0f);
        minValue = maxValue = value;
    }
};

}  // namespace

TEST(LevelBasedUpgrades, SizesTheBulletRainByTheSkillsLevelAtEveryCast) {
    WeaponLevel level;
    Skill skill(1.0f);
    auto upgrades = level.world->Make("Rain").AddComponent<LevelBasedUpgrades>();
    upgrades->FlameIncrement = &skill;
    // Gives the component a frame in the world before the first cast event.
    level.world->Step();
    // Levels 0 and 1 share the smallest size, and from level 4 on the size stays at 2.0.
    const std::pair<int, float> cases[] = {{0, 0.5f}, {1, 0.5f}, {2, 1.2f}, {3, 1.5f}, {4, 2.0f}, {9, 2.0f}};
    for (const auto& [lvl, scale] : cases) {
        skill.Level = lvl;
        EXPECT_NE(upgrades->transform().localScale(), glm::vec3(scale)) << "only a cast resizes it";
        level.bus->InvokeEvent(EventTypes::BulletRainUsed);
        EXPECT_EQ(upgrades->transform().localScale(), glm::vec3(scale)) << "level " << lvl;
        // No case expects 7, so the next round can tell that the new level alone changed nothing.
        // It also makes the cast at level 1 do visible work, although its size equals that of
        // level 0.
        upgrades->transform().SetLocalScale(glm::vec3(7.0f));
    }
}

TEST(AuraFieldDamage, IsArmedOnlyWhileTheNovaRunsSizedByItsLevel) {
    WeaponLevel level;
    Skill nova(4.0f);
    platform::SceneObject& aura = level.world->Make("Aura");
    aura.transform().SetPosition({0.0f, 0.0f, 6.0f});
    auto collider = aura.AddComponent<platform::SphereCollider>();
    collider->isTrigger = true;
    collider->radius = 1.0f;
    // The trigger starts switched off, so it is the NovaUsed event that arms it.
    collider->SetEnabled(false);
    aura.AddComponent<platform::Animator>();
    auto damage = aura.AddComponent<AuraFieldDamage>();
    damage->NovaIncrement = &nova;
    level.world->Step();

    // The scale is 1 at level 0 and grows up to level 3; level 7 checks that it stays at 1.6
    // beyond that.
    const std::pair<int, float> cases[] = {{0, 1.0f}, {1, 1.18f}, {2, 1.3f}, {3, 1.6f}, {7, 1.6f}};
    for (const auto& [lvl, scale] : cases) {
        nova.Level = lvl;
        level.bus->InvokeEvent(EventTypes::NovaUsed);
        EXPECT_FLOAT_EQ(aura.transform().localScale().x, scale) << "level " << lvl;
        EXPECT_TRUE(collider->enabled());
        level.bus->InvokeEvent(EventTypes::NovaStoped);
        EXPECT_FALSE(collider->enabled());
    }

    // The last event of the loop was NovaStoped, so the enemy appears inside a collider that is
    // off.
    EnemyBase* e = level.Spawn({0.0f, 0.0f, 6.0f});
    level.Run(0.5f);
    EXPECT_FLOAT_EQ(e->TotalDamageTaken, 0.0f) << "locked: no damage";
    // The enemy already stands inside, so switching the collider on has to count as entering. In
    // the half second that follows it takes one hit of 4, not one per physics step.
    level.bus->InvokeEvent(EventTypes::NovaUsed);
    level.Run(0.5f);
    EXPECT_FLOAT_EQ(e->TotalDamageTaken, 4.0f) << "once, on entering";
}

TEST(DamageProjectile, DamagesEveryEnemyItPassesThroughAndFliesOn) {
    WeaponLevel level;
    Skill aura(3.0f);
    EnemyBase* a = level.Spawn({2.0f, 0.0f, 0.0f});
    EnemyBase* b = level.Spawn({4.0f, 0.0f, 0.0f});
    platform::SceneObject& shot = level.world->Make("Shot");
    auto collider = shot.AddComponent<platform::SphereCollider>();
    // As a trigger the shot meets enemies without being stopped or pushed by them.
    collider->isTrigger = true;
    collider->radius = 0.3f;
    shot.AddComponent<DamageProjectile>()->DamageAura = &aura;
    // The shot goes from x = 0 to 6 in steps of 0.1. That is less than its radius of 0.3, so it
    // cannot jump over the enemies at 2 and 4.
    for (int i = 0; i <= 60; ++i) {
        shot.transform().SetPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        level.world->Step();
    }
    EXPECT_FLOAT_EQ(a->TotalDamageTaken, 3.0f);
    EXPECT_FLOAT_EQ(b->TotalDamageTaken, 3.0f);
    EXPECT_TRUE(shot.activeSelf());
    // The pool held two impact effects, and the two hits took both.
    EXPECT_EQ(level.pools->QueuedCount(PoolID::BulletImpact), 0u) << "an impact at each hit";

    // The boss takes the same damage.
    platform::SceneObject& bossObject = level.world->Make("Boss");
    bossObject.SetTag("Boss");
    bossObject.transform().SetPosition({8.0f, 0.0f, 0.0f});
    bossObject.AddComponent<platform::SphereCollider>();
    auto* boss = &*bossObject.AddComponent<Orbek::Strondel::BossBase>();
    boss->Setup(level.player);
    // The flight goes on from x = 6 to 9, past the boss at 8.
    for (int i = 60; i <= 90; ++i) {
        shot.transform().SetPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        level.world->Step();
    }
    EXPECT_FLOAT_EQ(boss->GetTotalDamageTaken(), 3.0f);
}

TEST(Defences, ShowsOneMoreDefenceEveryFourLevels) {
    WeaponLevel level;
    Skill life(1.0f);
    auto defences = level.world->Make("Defences").AddComponent<Defences>();
    defences->Life = &life;
    std::vector<platform::SceneObject*> entries;
    for (int i = 0; i < 4; ++i) {
        entries.push_back(&level.world->Make("Defence"));
        defences->list.emplace_back(*entries.back());
    }
    // The count is one plus the level divided by four, rounded up, and at most the four entries:
    // level 4 gives 2, level 5 gives 3, level 9 gives 4. The largest int is there because rounding
    // up by adding 3 first would overflow.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {2147483647, 4}};
    for (const auto& [lvl, shown] : cases) {
        life.Level = lvl;
        // Setting the level does nothing by itself here; reload applies it. Entries start out
        // active, so it has to hide some as well as show others.
        defences->reload();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(entries[static_cast<std::size_t>(i)]->activeSelf(), i < shown)
                << "level " << lvl << " entry " << i;
        }
    }
}

TEST(RotateSkill, FollowsThePlayersPositionButNotItsTurning) {
    WeaponLevel level;
    level.player->transform().SetPosition({1.0f, 2.0f, 3.0f});
    for (const bool navmesh : {false, true}) {
        SCOPED_TRACE(navmesh ? "on the ground" : "above the player");
        platform::SceneObject& effect = level.world->Make("Effect", level.player);
        // Switched off while it is put together, so that the first enabling happens with the
        // parent and the navmesh flag already set.
        effect.SetActive(false);
        auto follow = effect.AddComponent<RotateSkill>();
        follow->navmesh = navmesh;
        effect.SetActive(true);
        EXPECT_EQ(effect.transform().parent(), nullptr) << "detached at its first enabling";
        EXPECT_EQ(follow->player.Get(), &level.player->transform());
        // Moved and turned after the effect came loose, so the effect must copy the position by
        // itself and leave the turn alone.
        level.player->transform().SetPosition({4.0f, 5.0f, -2.0f});
        level.player->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        level.world->Step();
        // On the ground the height is 0 whatever the player's is; otherwise it is one above the
        // player, 5 + 1 = 6.
        EXPECT_EQ(effect.transform().position(), navmesh ? glm::vec3(4.0f, 0.0f, -2.0f) : glm::vec3(4.0f, 6.0f, -2.0f));
        // The glm constructor takes w first, so this is the identity rotation.
        EXPECT_EQ(effect.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Puts the player back, so that the second round starts from the same place as the first.
        level.player->transform().SetPosition({1.0f, 2.0f, 3.0f});
        level.player->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    }
    // An effect that never had a parent follows nobody and does not fail.
    auto orphan = level.world->Make("Orphan").AddComponent<RotateSkill>();
    orphan->navmesh = true;
    level.Run(0.1f);
    EXPECT_FALSE(orphan->player);
    EXPECT_EQ(orphan->transform().position(), glm::vec3(0.0f));
}

TEST(FieldDamage, PulsesEverySixSecondsAndAFreshEnablingDoesNotStackPulses) {
    WeaponLevel level;
    Skill field(1.0f);
    field.Level = 2;
    platform::SceneObject& o = level.world->Make("Field");
    std::vector<platform::SceneObject*> looks;
    for (int i = 0; i < 3; ++i) {
        looks.push_back(&level.world->Make("Look", &o));
        looks.back()->SetActive(false);
    }
    // Off while the looks are wired, so the pulse and its clock start at the enabling below.
    o.SetActive(false);
    auto pulse = o.AddComponent<FieldDamage>();
    pulse->FieldDamageProperty = &field;
    for (auto* look : looks) pulse->UpgradedLooks.emplace_back(*look);
    o.SetActive(true);
    EXPECT_TRUE(looks[0]->activeSelf());
    EXPECT_TRUE(looks[1]->activeSelf());
    EXPECT_FALSE(looks[2]->activeSelf()) << "one more look per level";

    // Samples of the scale over a pulse: grown at 1 s, shrunk at 4 s, grown again at 7 s.
    auto scaleAt = [&](float t) {
        level.Run(t);
        return o.transform().localScale().x;
    };
    EXPECT_FLOAT_EQ(scaleAt(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(scaleAt(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(scaleAt(3.0f), 1.0f);

    // Off and on again twice (turret mode and back): still one pulse in phase with the last enabling.
    for (int i = 0; i < 2; ++i) {
        o.SetActive(false);
        level.Run(1.0f);
        o.SetActive(true);
        level.Run(1.0f);
    }
    EXPECT_EQ(pulse->PendingCallCount(), 1u) << "one pending Shrink, not one per enabling";
    // These samples are 2.5 s and 3.5 s after the last enabling: still grown, then shrunk.
    EXPECT_FLOAT_EQ(scaleAt(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(scaleAt(1.0f), 0.0f);
    field.Level = 3;
    // Just over a second, so the check of the looks comes round once and picks up level 3.
    level.Run(1.1f);
    EXPECT_TRUE(looks[2]->activeSelf()) << "the looks are checked again every second";
}

TEST(DamageProjectile, WithASpeedItFliesAlongItsForwardAxis) {
    WeaponLevel level;
    Skill aura(2.0f);
    EnemyBase* ahead = level.Spawn({0.0f, 0.0f, 3.0f});
    platform::SceneObject& shot = level.world->Make("Tracer");
    auto collider = shot.AddComponent<platform::SphereCollider>();
    collider->isTrigger = true;
    collider->radius = 0.2f;
    auto projectile = shot.AddComponent<DamageProjectile>();
    projectile->DamageAura = &aura;
    projectile->speed = 15.0f;
    level.Run(0.5f);
    // 15 units a second for 0.5 s make 7.5; the tolerance of 0.3 is what the shot covers in 0.02
    // s.
    EXPECT_NEAR(shot.transform().position().z, 7.5f, 0.3f) << "15 units a second along +z";
    EXPECT_FLOAT_EQ(ahead->TotalDamageTaken, 2.0f);
}

TEST(CollideFX, SplashesWhenAnEnemyTouchesIt) {
    WeaponLevel level;
    platform::SceneObject& water = level.world->Make("Water");
    water.transform().SetPosition({6.0f, 0.0f, 0.0f});
    auto volume = water.AddComponent<platform::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 1.0f;
    auto splash = water.AddComponent<platform::ParticleSystem>();
    water.AddComponent<CollideFX>()->splashFX = splash;
    platform::SceneObject& crate = level.world->Make("Crate");
    crate.AddComponent<platform::SphereCollider>()->radius = 0.5f;
    // The crate overlaps the water, being 0.5 from its centre, so it is turned down for what it is
    // and not for where it stands.
    crate.transform().SetPosition({6.0f, 0.0f, 0.5f});
    level.Run(0.2f);
    EXPECT_EQ(splash->playCount(), 0) << "only enemies splash";
    level.Spawn({6.0f, 0.0f, -0.5f});
    level.Run(0.2f);
    // One splash for the entering, although the enemy stays inside for many steps.
    EXPECT_EQ(splash->playCount(), 1);
}
