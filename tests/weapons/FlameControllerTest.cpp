/*
 * Checks a train whose flames burn between FlameThrowUse and FlameThrowStop, hitting the enemies
 * inside a flame's box once per physics step for the skill's value. Train builds the mounts and
 * flames and connects them to the controller; after that the tests speak to it through events on
 * level.bus and read the damage from the enemies. Showing the mounts is a separate step, raised by
 * FlameThrowAdded, and it lights nothing. Ending the level takes the listeners away, so later
 * casts no longer reach the flames.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/presentation/ParticleSystem.h"
#include "skills/IncrementingProperty.h"
#include "skills/TrainSkillController.h"
#include "weapons/FlameController.h"
#include "weapons/WeaponTestLevel.h"

using Orbek::Strondel::EnemyBase;
using weapontest::WeaponLevel;

namespace {

// Owns the skill that the flames point to, so a Train must stay where it was built and outlive the
// runs that burn. The scene objects belong to the level's world, and the raw pointers here only
// give the tests access to them.
struct Train {
    IncrementingProperty skill;
    TrainSkillController* controller = nullptr;
    std::vector<platform::SceneObject*> mounts;
    std::vector<FlameController*> flames;
    platform::ParticleSystem* levelup = nullptr;

    Train(WeaponLevel& level, int flameCount) {
        skill.valueCurve = platform::AnimationCurve::Constant(1.0f);
        // The value is 1 at every level, so the total damage equals the number of hits.
        skill.minValue = skill.maxValue = 1.0f;
        platform::SceneObject& train = level.world->Make("Train");
        controller = &*train.AddComponent<TrainSkillController>();
        levelup = &*train.AddComponent<platform::ParticleSystem>();
        controller->levelupFX = levelup;
        for (int i = 0; i < flameCount; ++i) {
            platform::SceneObject& mount = level.world->Make("Mount");
            // Mounts start hidden, so one that is seen later was shown by the controller.
            mount.SetActive(false);
            mounts.push_back(&mount);
            controller->ThrowerBase.emplace_back(mount);
            platform::SceneObject& flame = level.world->Make("Flame");
            // Flames stand 10 apart with boxes 2 wide, so an enemy in one is out of reach of the
            // next.
            flame.transform().SetPosition({10.0f * static_cast<float>(i), 0.0f, 5.0f});
            auto box = flame.AddComponent<platform::BoxCollider>();
            box->isTrigger = true;
            box->size = glm::vec3(2.0f);
            auto particles = level.world->Make("Fire", &flame).AddComponent<platform::ParticleSystem>();
            particles->loop = true;
            auto controllerOfFlame = flame.AddComponent<FlameController>();
            controllerOfFlame->FlameIncrement = &skill;
            controllerOfFlame->Flames = particles;
            // Flames start disabled; a cast has to enable them.
            controllerOfFlame->SetEnabled(false);
            flames.push_back(&*controllerOfFlame);
            controller->Flames.emplace_back(*controllerOfFlame);
        }
        // Called last, when the mounts, the flames and the level-up effect are all in place.
        controller->OnSceneLoadComplete();
    }
};

}  // namespace

TEST(TrainSkillController, ShowsTheMountsWhenTheFlameThrowerIsGainedAndBurnsOnlyDuringCasts) {
    WeaponLevel level;
    Train train(level, 2);
    EnemyBase* inFlame = level.Spawn({0.0f, 0.0f, 5.0f});
    // An enemy stands in the first flame's box for a full second, so a flame that burned without a
    // cast would show up as damage.
    level.Run(1.0f);
    EXPECT_FLOAT_EQ(inFlame->TotalDamageTaken, 0.0f) << "no flame before a cast";
    for (auto* flame : train.flames) EXPECT_FALSE(flame->Flames->isPlaying());

    level.bus->InvokeEvent(EventTypes::FlameThrowAdded);
    for (auto* mount : train.mounts) EXPECT_TRUE(mount->activeSelf());
    for (auto* flame : train.flames) EXPECT_FALSE(flame->enabled()) << "mounts shown, flames still off";
    level.Run(1.0f);
    EXPECT_FLOAT_EQ(inFlame->TotalDamageTaken, 0.0f);

    level.bus->InvokeEvent(EventTypes::FlameThrowUse);
    for (auto* flame : train.flames) {
        EXPECT_TRUE(flame->enabled());
        EXPECT_TRUE(flame->Flames->isPlaying());
        EXPECT_TRUE(flame->gameObject().GetComponent<platform::BoxCollider>()->enabled());
    }
    level.Run(1.0f);
    const float burnt = inFlame->TotalDamageTaken;
    // 50 steps of 1 damage in 1 s make 50; the tolerance allows for one step more or less at the
    // ends.
    EXPECT_NEAR(burnt, 50.0f, 1.0f) << "one hit of 1 per physics step, 50 a second";

    level.bus->InvokeEvent(EventTypes::FlameThrowStop);
    for (auto* flame : train.flames) {
        // Asks for the end of emission and not for isPlaying to be false, since particles already
        // in the air may live on for a while. The burning ends with the box collider, not with the
        // last particle.
        EXPECT_FALSE(flame->Flames->isEmitting());
        EXPECT_FALSE(flame->gameObject().GetComponent<platform::BoxCollider>()->enabled());
    }
    level.Run(1.0f);
    EXPECT_FLOAT_EQ(inFlame->TotalDamageTaken, burnt) << "no burning after the cast";
    for (auto* mount : train.mounts) EXPECT_TRUE(mount->activeSelf()) << "the mounts stay";

    level.bus->InvokeEvent(EventTypes::UpgradeCam);
    EXPECT_TRUE(train.levelup->isPlaying());
}

TEST(FlameController, ScalesItsFlameByTheSkillsLevel) {
    WeaponLevel level;
    Train train(level, 1);
    FlameController* flame = train.flames[0];
    // The sizes do not simply rise: level 4 gives the largest, 12, and from level 5 on it is 10. A
    // level below 0 is treated like level 0.
    const std::pair<int, float> cases[] = {{0, 3.0f},  {1, 6.0f},  {2, 9.0f},  {3, 10.0f},
                                           {4, 12.0f}, {5, 10.0f}, {9, 10.0f}, {-1, 3.0f}};
    for (const auto& [lvl, scale] : cases) {
        // The level is set before the cast that is to show it, and the stop at the end of the
        // round makes the next cast a fresh one.
        train.skill.Level = lvl;
        level.bus->InvokeEvent(EventTypes::FlameThrowUse);
        EXPECT_EQ(flame->Flames->transform().localScale(), glm::vec3(scale)) << "level " << lvl;
        level.bus->InvokeEvent(EventTypes::FlameThrowStop);
    }
}

TEST(FlameController, EveryEnemyInsideBurnsAndTheLevelsEndRemovesTheTrainsListeners) {
    WeaponLevel level;
    Train train(level, 1);
    // The flame points to the skill, so a change made after the rig was built still counts. Over 2
    // s at 50 steps a second, 0.5 a hit adds up to 50.
    train.skill.minValue = train.skill.maxValue = 0.5f;
    // The box covers x from -1 to 1 and z from 4 to 6. The first two enemies stand in it, and the
    // third, at x = 4, is well clear.
    EnemyBase* a = level.Spawn({0.5f, 0.0f, 5.0f});
    EnemyBase* b = level.Spawn({-0.5f, 0.0f, 4.5f});
    EnemyBase* outside = level.Spawn({4.0f, 0.0f, 5.0f});
    level.bus->InvokeEvent(EventTypes::FlameThrowUse);
    level.Run(2.0f);
    EXPECT_NEAR(a->TotalDamageTaken, 50.0f, 1.0f);
    EXPECT_NEAR(b->TotalDamageTaken, 50.0f, 1.0f);
    EXPECT_FLOAT_EQ(outside->TotalDamageTaken, 0.0f);
    // The cast is stopped before the level ends, so a flame found enabled afterwards could only
    // have been lit by a listener that was still registered.
    level.bus->InvokeEvent(EventTypes::FlameThrowStop);

    level.EndLevel();
    level.bus->InvokeEvent(EventTypes::FlameThrowUse);
    EXPECT_FALSE(train.flames[0]->enabled()) << "the listeners carried the auto-unregister mark";
}
