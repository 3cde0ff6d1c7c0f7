/*
 * Checks a pooled shield that raises a share of its damage together with a slow every 0.2 s, then
 * the whole damage and one push when its duration is over, after which it goes inactive.
 * TakeShield draws an instance from the level's pool, SetArgs starts the work, and running the
 * level lets the ticks come, which the tests read back from level.raised. Because instances are
 * handed out again, several tests look at what is left of an earlier placement. The effects shown
 * depend on the record's level and on how many the template holds.
 */
#include <gtest/gtest.h>

#include "weapons/EnergyShield.h"
#include "weapons/WeaponTestLevel.h"

using weapontest::Record;
using weapontest::SpawnSkill;
using weapontest::WeaponLevel;

namespace {

// The shield and its effects start inactive, so an effect that a test sees was switched on by the
// shield. Three effects are wired by id, which sets the cap that level 7 runs into below.
const char* kShield = R"({"name": "Shield", "active": false, "components": [{"type": "PoolElement"},
    {"type": "EnergyShield", "fields": {"rotatingFX": [{"ref": "fx1"}, {"ref": "fx2"}, {"ref": "fx3"}]}}],
    "children": [{"id": "fx1", "name": "Fx1", "active": false}, {"id": "fx2", "name": "Fx2", "active": false},
                 {"id": "fx3", "name": "Fx3", "active": false}]})";

// The shield stays with the level; the returned reference is good only as long as that level
// lives.
EnergyShield& TakeShield(WeaponLevel& level, const glm::vec3& at) {
    platform::SceneObject* o = level.pools->GetGameObjectById(PoolID::EnergyShield, at).Get();
    return *o->GetComponent<EnergyShield>();
}

// An empty entry counts as not shown, so the list may hold references that lead nowhere.
int ShownEffects(const EnergyShield& shield) {
    int shown = 0;
    for (const auto& fx : shield.rotatingFX) shown += fx && fx->activeSelf() ? 1 : 0;
    return shown;
}

}  // namespace

TEST(EnergyShield, TicksAShareAndSlowsAtTheCastingPointThenEndsWithTheWholeDamageAndAPush) {
    WeaponLevel level(weapontest::Templates{{"EnergyShield", kShield}});
    SpawnSkill skill;
    skill.ExplosionStrength = 0.4f;
    level.player->transform().SetPosition({2.0f, 0.0f, 1.0f});
    EnergyShield& shield = TakeShield(level, {2.0f, 0.0f, 1.0f});
    // The arguments are damage 10, range 3, duration 2 and level 2, and the checks below find
    // these numbers again in the raised events.
    auto record = Record(skill, 10.0f, 3.0f, 2.0f, 2);
    const float placed = WeaponLevel::Now();
    shield.SetArgs(&record);
    EXPECT_EQ(ShownEffects(shield), 2) << "one rotating effect per level";
    // The player walks off with the shield; its work stays where it was cast.
    for (int i = 0; i < 60; ++i) {
        // The player's x goes from 2.0 to 7.9. The shield object must follow, while the centres of
        // damage, slow and push must stay at (2, 0, 1), so a centre read from the moving transform
        // would fail below.
        level.player->transform().SetPosition({2.0f + 0.1f * static_cast<float>(i), 0.0f, 1.0f});
        level.world->Step();
    }
    EXPECT_NEAR(shield.transform().position().x, level.player->transform().position().x, 1e-4f);
    level.Run(1.5f);

    ASSERT_GE(level.raised.damages.size(), 2u);
    const auto final = level.raised.damages.back();
    EXPECT_FLOAT_EQ(final.damage, 10.0f);
    EXPECT_NEAR(final.time - placed, 2.0f, 0.05f);
    // The last damage is the ending, so the ones before it are the ticks. Two seconds hold ten
    // intervals of 0.2 s, and eleven ticks are accepted because one may fall at each end of the
    // span.
    const std::size_t ticks = level.raised.damages.size() - 1;
    EXPECT_TRUE(ticks == 10 || ticks == 11) << ticks << " ticks of 0.2 s in 2 s";
    for (std::size_t i = 0; i < ticks; ++i) {
        EXPECT_FLOAT_EQ(level.raised.damages[i].damage, 1.0f) << "10 / (2 / 0.2)";
        EXPECT_EQ(level.raised.damages[i].center, glm::vec3(2.0f, 0.0f, 1.0f));
    }
    EXPECT_EQ(final.center, glm::vec3(2.0f, 0.0f, 1.0f));
    // Equal counts also mean that the ending itself raises no slow.
    ASSERT_EQ(level.raised.slows.size(), ticks) << "a slow with every tick";
    for (const auto& slow : level.raised.slows) {
        EXPECT_FLOAT_EQ(slow.strength, 0.4f);
        EXPECT_FLOAT_EQ(slow.duration, 2.0f);
        EXPECT_FLOAT_EQ(slow.range, 3.0f);
        EXPECT_EQ(slow.center, glm::vec3(2.0f, 0.0f, 1.0f));
    }
    ASSERT_EQ(level.raised.pushes.size(), 1u);
    // The skill's strength of 0.4 goes into the slows; the push carries 16 instead.
    EXPECT_FLOAT_EQ(level.raised.pushes[0].strength, 16.0f);
    EXPECT_FLOAT_EQ(level.raised.pushes[0].range, 3.0f);
    EXPECT_FALSE(shield.gameObject().activeSelf());
}

TEST(EnergyShield, ShowsAtMostTheEffectsItHas) {
    WeaponLevel level(weapontest::Templates{{"EnergyShield", kShield}});
    SpawnSkill skill;
    // Pairs of level and effects shown: none at level 0, one per level up to 3, and still three at
    // level 7.
    for (const auto& [lvl, shown] : {std::pair{0, 0}, {1, 1}, {3, 3}, {7, 3}}) {
        EnergyShield& shield = TakeShield(level, {});
        auto record = Record(skill, 10.0f, 3.0f, 1.0f, lvl);
        shield.SetArgs(&record);
        EXPECT_EQ(ShownEffects(shield), shown) << "level " << lvl;
        // Going inactive gives the shield back. The pool starts with two and hands them out in
        // turn, so levels 3 and 7 run on the shields that levels 0 and 1 used before.
        shield.gameObject().SetActive(false);
    }
}

TEST(EnergyShield, AShieldMadeByPoolGrowthFindsThePlayerAtItsFirstEnable) {
    WeaponLevel level(weapontest::Templates{{"EnergyShield", kShield}});
    // The event goes out before any shield is taken, so a shield made later has missed it and must
    // find the player by itself when it is enabled.
    level.bus->InvokeEvent(EventTypes::LevelStart);
    level.player->transform().SetPosition({5.0f, 0.0f, 5.0f});
    std::vector<EnergyShield*> shields;
    for (int i = 0; i < 3; ++i) shields.push_back(&TakeShield(level, {}));  // the third is new
    // The shields were taken at the origin; one step is enough to bring them to the player at (5,
    // 0, 5).
    level.world->Step();
    for (EnergyShield* shield : shields) {
        EXPECT_EQ(shield->Player.Get(), level.player);
        EXPECT_EQ(shield->transform().position(), glm::vec3(5.0f, 0.0f, 5.0f));
    }
}

TEST(EnergyShield, TakenBackEarlyItsEndingDoesNotCutTheNextPlacementShort) {
    WeaponLevel level(weapontest::Templates{{"EnergyShield", kShield}});
    SpawnSkill skill;
    EnergyShield& shield = TakeShield(level, {});
    auto first = Record(skill, 10.0f, 3.0f, 2.0f);
    shield.SetArgs(&first);
    level.Run(1.0f);
    shield.gameObject().SetActive(false);
    // Counted after the switch-off, so a single late tick in the next half second would show.
    const std::size_t before = level.raised.damages.size();
    level.Run(0.5f);
    EXPECT_EQ(level.raised.damages.size(), before) << "no ticks once it is back";

    // The pool is first in, first out: the other shield comes first.
    EnergyShield& other = TakeShield(level, {});
    // Two shields have to be taken to reach the first one again, because it went to the back of
    // the queue.
    EnergyShield& again = TakeShield(level, {});
    ASSERT_EQ(&again, &shield) << "the pool hands the same shield out again";
    ASSERT_NE(&other, &shield);
    auto second = Record(skill, 20.0f, 3.0f, 2.0f);
    const float placed = WeaponLevel::Now();
    again.SetArgs(&second);
    // This brings the clock to 2.5 s after the first SetArgs, past that placement's end at 2 s,
    // while the second placement is only halfway through its own 2 s.
    level.Run(1.0f);
    EXPECT_TRUE(again.gameObject().activeSelf()) << "the first placement's end at 2 s did not come";
    level.Run(1.5f);
    // One push in all: the second placement ended and the first did not.
    EXPECT_TRUE(level.raised.pushes.size() == 1u);
    EXPECT_FLOAT_EQ(level.raised.damages.back().damage, 20.0f);
    EXPECT_NEAR(level.raised.damages.back().time - placed, 2.0f, 0.05f);
}

TEST(EnergyShield, AtALevelsEndItStopsTicking) {
    WeaponLevel level(weapontest::Templates{{"EnergyShield", kShield}});
    SpawnSkill skill;
    EnergyShield& shield = TakeShield(level, {});
    auto record = Record(skill, 10.0f, 3.0f, 4.0f);
    shield.SetArgs(&record);
    level.Run(1.0f);
    level.EndLevel();
    EXPECT_FALSE(shield.gameObject().activeSelf());
    const std::size_t before = level.raised.damages.size();
    // The duration is 4 s and 1 s has passed, so five more seconds run well beyond the time at
    // which the ending would have come.
    level.Run(5.0f);
    EXPECT_EQ(level.raised.damages.size(), before) << "neither ticks nor an ending in the next level";
    EXPECT_TRUE(level.raised.pushes.empty());
}
