/*
 * Follows a spawn skill from its level-dependent values to the object it places. The skill fills
 * one argument record from its properties, and the executor takes an object from the skill's pool,
 * puts it at the caster and hands it that record. Because the record is shared by all casts of a
 * skill, a probe component on the placed object copies the level on arrival and keeps the pointer
 * too, which lets a test tell the two apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/reflection/TypeBuilder.h"
#include "skills/ActiveSkillSpawn.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/ActiveSkillSpawnExecutor.h"
#include "skills/ISkillSpaw.h"
#include "skills/SkillTestLevel.h"

namespace skilltest {

// A placed object that keeps what it was handed.
struct SpawnProbe : platform::Behaviour, ISkillSpaw {
    // Copied when the record is handed over, so the entries survive a refill, whereas what `last`
    // points to changes with the next cast.
    std::vector<int> levels;
    SkillArgument* last = nullptr;
    void SetArgs(SkillArgument* Arg) override {
        last = Arg;
        if (auto* spawn = dynamic_cast<ActiveSkillSpawnEventArgs*>(Arg)) levels.push_back(spawn->currentlvl);
    }
};
STRONDEL_REGISTER(SpawnProbe, "SpawnProbe", platform::TypeKind::Component);

// A property that is `low` at level 0 and `high` at the top level, linear in between.
inline void Linear(Property& p, float low, float high) {
    // The curve returns its input unchanged, so the result is low + (high - low) * level / top
    // level. A high below low gives a falling value, as for a cool-down.
    p.valueCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    p.minValue = low;
    p.maxValue = high;
}

}  // namespace skilltest

TEST(ActiveSkillSpawn, TheRecordCarriesTheValuesOfTheSkillsLevel) {
    skilltest::SkillLevel level;
    ActiveSkillSpawn skill;
    skill.name = "MINES";
    skill.maxLevel = 4;
    // Level 2 of 4 is halfway: damage 10 + 0.5 * 40 = 30, range 1 + 0.5 * 4 = 3, cool-down 8 - 0.5
    // * 4 = 6 and duration 2 + 0.5 * 8 = 6.
    skill.Level = 2;
    skilltest::Linear(skill, 10.0f, 50.0f);
    Property range, cool, duration;
    skilltest::Linear(range, 1.0f, 5.0f);
    skilltest::Linear(cool, 8.0f, 4.0f);
    skilltest::Linear(duration, 2.0f, 10.0f);
    skill.Range = &range;
    skill.CoolDown = &cool;
    skill.Duration = &duration;
    skill.EffectingLayer.value = 1u << 8;

    auto* record = dynamic_cast<ActiveSkillSpawnEventArgs*>(skill.CreateEffectArgument(*level.player));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetLevel(), 2);
    EXPECT_FLOAT_EQ(record->damage, 30.0f);
    EXPECT_FLOAT_EQ(record->range, 3.0f);
    EXPECT_FLOAT_EQ(record->coolDown, 6.0f);
    EXPECT_FLOAT_EQ(record->duration, 6.0f);
    EXPECT_FLOAT_EQ(skill.GetNextCastTime(), 6.0f);
    EXPECT_FLOAT_EQ(skill.GetDuration(), 6.0f);
    EXPECT_EQ(record->SkillCaster.Get(), level.player);
    EXPECT_EQ(record->EffectedLayers.value, 1u << 8);
    EXPECT_EQ(record->ToString(), "MINES\n damage:30\n range:3\n Cooldown6");

    skill.Level = 3;
    EXPECT_EQ(skill.CreateEffectArgument(*level.player), record) << "one record, refilled at every cast";
    EXPECT_EQ(record->currentlvl, 3);
    EXPECT_EQ(skill.ExecutorClass(), "ActiveSkillSpawnExecutor");
}

TEST(ActiveSkillSpawnExecutor, PlacesAPooledObjectAtTheCasterPerCastAndTheyOverlap) {
    skilltest::SkillLevel level;
    ActiveSkillSpawn skill;
    skill.name = "MINES";
    skill.selfTargeted = true;
    // The level's pool for this id holds the template with the SpawnProbe, which the checks below
    // read.
    skill.SpawnAble = PoolID::LandMine;
    skill.Level = 1;
    level.player->transform().SetPosition({3.0f, 0.0f, -2.0f});

    auto executor = level.player->AddComponent<ActiveSkillSpawnExecutor>();
    executor->Execute(skill.CreateEffectArgument(*level.player));
    platform::SceneObject* first = executor->SpawnTemp.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform().position(), glm::vec3(3.0f, 0.0f, -2.0f));

    // A second cast while the first object still runs places another one.
    level.player->transform().SetPosition({-1.0f, 0.0f, 4.0f});
    skill.Level = 2;
    executor->Execute(skill.CreateEffectArgument(*level.player));
    platform::SceneObject* second = executor->SpawnTemp.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(second->transform().position(), glm::vec3(-1.0f, 0.0f, 4.0f));
    auto* probe = first->GetComponent<skilltest::SpawnProbe>();
    // Still only level 1: the second cast hands its record to the new object and does not call the
    // first one again.
    EXPECT_EQ(probe->levels, std::vector<int>{1});
    EXPECT_EQ(second->GetComponent<skilltest::SpawnProbe>()->levels, std::vector<int>{2});
    EXPECT_EQ(probe->last, second->GetComponent<skilltest::SpawnProbe>()->last)
        << "both hold the skill's shared record, which shows the later cast";

    // Another kind's record is ignored (the caster's executor may be any kind).
    SkillArgument other;
    // Neither a plain SkillArgument nor null places anything, so SpawnTemp still names the object
    // of the last real cast.
    executor->Execute(&other);
    executor->Execute(nullptr);
    EXPECT_EQ(executor->SpawnTemp.Get(), second);
}
