/*
 * Checks which skills a container offers, how it takes them into its owned lists, and how a skill
 * times and prepares its casts. The fixture owns the skills and passes pointers to the container,
 * so a test moves a skill in or out of the drawable pools by writing its Level directly. Draws are
 * random, so the offer tests repeat them and check rules that must hold in each round. The test
 * world supplies the clock, the stored preferences and the log in which refusals are looked up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/Random.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/ActiveSkill.h"
#include "skills/PassiveSkill.h"
#include "skills/SkillContainer.h"
#include "skills/SkillExcecutor.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;
using platform::Handle;
using testsupport::TestWorld;

namespace {

// The smallest castable skill. The name from ExecutorClass must match the string the executor is
// registered under, because executors are looked up by that text.
struct TestActive : ActiveSkill {
    float cooldown = 5.0f;
    std::string BaseClass() const override { return "TestActive"; }
    std::string ArgumentClass() const override { return "SkillArgument"; }
    std::string ExecutorClass() const override { return "TestSkillExecutor"; }
    // Refills the skill's single argument record and returns its address, so a later call also
    // changes what an earlier caller still points to.
    SkillArgument* CreateEffectArgument(platform::SceneObject& caster) override {
        SkillArgument& a = ArgumentOf<SkillArgument>();
        StampArgument(a, caster);
        return &a;
    }
    float GetNextCastTime() override { return cooldown; }
    float GetDuration() override { return 1.0f; }
};

struct TestSkillExecutor : SkillExcecutor {
    int casts = 0;
    void Execute(EventArgs*) override { ++casts; }
};

// A component that can be found by name but is not a SkillExcecutor, for the case where the lookup
// succeeds and the type is still wrong.
struct NotAnExecutor : platform::Behaviour {};

STRONDEL_REGISTER(TestSkillExecutor, "TestSkillExecutor", platform::TypeKind::Component);
STRONDEL_REGISTER(NotAnExecutor, "TestNotAnExecutor", platform::TypeKind::Component);

// Keeps the pointers as they arrive, nulls included, so the size counts how often the event was
// raised and the entry shows whether a record came with it.
struct EventCounter {
    std::vector<EventArgs*> heard;
    void Hear(EventArgs* args) { heard.push_back(args); }
};

struct SkillContainerTest : ::testing::Test {
    SkillContainerTest() {
        // The names must differ because levels are stored under the name plus "_SkillLevel". The
        // maximum levels lie above the offer bounds used below (5 over 4, 12 over 10), so a skill
        // at its bound is left out by the bound and not by its maximum.
        for (int i = 0; i < 6; ++i) {
            actives[i].name = "ACTIVE " + std::to_string(i);
            actives[i].maxLevel = 5;
        }
        for (int i = 0; i < 5; ++i) {
            passives[i].name = "PASSIVE " + std::to_string(i);
            passives[i].maxLevel = 12;
        }
    }

    // Makes the first skills of each array available without owning them. The counts may not
    // exceed the array sizes, 6 and 5.
    void OfferAll(int activeCount, int passiveCount) {
        for (int i = 0; i < activeCount; ++i) container.activeSkillsAvailable.emplace_back(&actives[i]);
        for (int i = 0; i < passiveCount; ++i) container.PassiveSkillsAvailable.emplace_back(&passives[i]);
    }

    // Puts a bus on the main manager and listens on it. Tests that skip this call run without a
    // bus, which changes what adding an active skill logs.
    void ListenForNewActives() {
        MainManager* main = MainManager::Instance();
        main->eventManager = std::make_unique<EventManager>();
        main->eventManager->Initialize();
        main->eventManager->Register(EventTypes::OnActiveSkillAdded, Listener::Of<&EventCounter::Hear>(&added));
    }

    // Reduces an offer to its different skills. A size below the offer's means a repeat, and
    // comparing sets ignores the order of the draw.
    static std::set<const IncrementingProperty*> Distinct(const std::vector<Handle<IncrementingProperty>>& offer) {
        std::set<const IncrementingProperty*> out;
        for (const auto& h : offer) out.insert(h.Get());
        return out;
    }

    EventCounter added;
    TestActive actives[6];
    PassiveSkill passives[5];
    SkillContainer container;
    TestWorld world;  // last, so it goes first
};

}  // namespace

// With no active skill owned, passives stay out even though five are available. Drawing adds
// nothing to the owned lists, so each round is a first offer again.
TEST_F(SkillContainerTest, FirstOfferHoldsThreeDifferentActiveSkillsOnly) {
    OfferAll(5, 5);
    for (int round = 0; round < 30; ++round) {
        const auto offer = container.getRandom(3);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(Distinct(offer).size(), 3u) << "round " << round;
        for (const auto& skill : offer) EXPECT_TRUE(skill.As<ActiveSkill>()) << skill->name << " in round " << round;
    }
}

TEST_F(SkillContainerTest, FourOwnedActivesCloseTheActivePoolToNewOnesAndToMaxedOnes) {
    OfferAll(6, 0);
    for (int i = 0; i < 4; ++i) container.AddActiveSkill(&actives[i]);
    actives[3].Level = actives[3].maxLevel;
    // Skills 4 and 5 are available but not owned, and skill 3 is at its maximum of 5. That leaves
    // exactly three for three places, so each round must give this same set.
    const std::set<const IncrementingProperty*> growable{&actives[0], &actives[1], &actives[2]};
    for (int round = 0; round < 20; ++round) {
        const auto offer = container.getRandom(3);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(Distinct(offer), growable) << "round " << round;
    }
}

TEST_F(SkillContainerTest, LaterOffersMixBothPoolsWithinTheirLevelBounds) {
    OfferAll(3, 3);
    container.AddActiveSkill(&actives[0]);
    actives[1].Level = 4;    // not below 4 while fewer than four actives are owned
    passives[0].Level = 10;  // not below 10 while fewer than four passives are owned
    // One under the passive bound of 10, so this skill stays in the pool while passive 0 drops
    // out.
    passives[1].Level = 9;
    // Two actives and two passives remain, so three different skills out of these four must
    // include both kinds.
    const std::set<const IncrementingProperty*> allowed{&actives[0], &actives[2], &passives[1], &passives[2]};
    bool sawActive = false, sawPassive = false;
    for (int round = 0; round < 40; ++round) {
        const auto offer = container.getRandom(3);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(Distinct(offer).size(), 3u) << "enough in the pools: no repeats";
        for (const auto& skill : offer) {
            EXPECT_TRUE(allowed.count(skill.Get())) << skill->name;
            sawActive |= static_cast<bool>(skill.As<ActiveSkill>());
            sawPassive |= static_cast<bool>(skill.As<PassiveSkill>());
        }
    }
    EXPECT_TRUE(sawActive && sawPassive);
}

// Once an active is owned, a lone candidate is repeated until the offer is full. A first offer is
// not filled that way, as the next test shows with two actives.
TEST_F(SkillContainerTest, OneSkillLeftIsOfferedThreeTimes) {
    OfferAll(1, 0);
    container.AddActiveSkill(&actives[0]);
    actives[0].Level = 3;
    const auto offer = container.getRandom(3);
    ASSERT_EQ(offer.size(), 3u);
    for (const auto& skill : offer) EXPECT_EQ(skill.Get(), &actives[0]);
}

TEST_F(SkillContainerTest, OffersThatCannotBeFilledHoldWhatCouldBeDrawn) {
    EXPECT_TRUE(container.getRandom(3).empty()) << "nothing available at all";
    OfferAll(2, 4);
    const auto first = container.getRandom(3);
    EXPECT_EQ(first.size(), 2u) << "the first offer takes active skills only";
    EXPECT_EQ(Distinct(first).size(), 2u);
    EXPECT_TRUE(world.logs().Contains("only 2 of 3 skills could be offered"));

    // Owning one active ends the first-offer rule, so passives would count from here on. The
    // levels set next are the bounds for fewer than four owned skills and shut both pools.
    container.AddActiveSkill(&actives[0]);
    for (auto& p : passives) p.Level = 10;
    for (auto& a : actives) a.Level = 4;
    EXPECT_TRUE(container.getRandom(3).empty()) << "both pools empty before the first entry";
    EXPECT_TRUE(container.getRandom(0).empty());
    EXPECT_TRUE(container.getRandom(-2).empty());
}

TEST_F(SkillContainerTest, OffersAreReproducibleUnderTheSameSeed) {
    OfferAll(6, 5);
    container.AddActiveSkill(&actives[0]);
    // Seeding again before the second draw restarts the random sequence. The container is
    // unchanged in between, so both offers match entry by entry, order included.
    platform::Random::Seed(99);
    const auto a = container.getRandom(3);
    platform::Random::Seed(99);
    const auto b = container.getRandom(3);
    EXPECT_EQ(a, b);
}

TEST_F(SkillContainerTest, AddingANewActiveAnnouncesItAndAnOwnedOneLevelsUp) {
    ListenForNewActives();
    // Starting from a level other than 0 shows that the first add neither resets nor raises it.
    actives[0].Level = 2;
    container.AddActiveSkill(&actives[0]);
    ASSERT_EQ(added.heard.size(), 1u);
    EXPECT_EQ(added.heard[0], nullptr) << "raised without a record";
    EXPECT_EQ(actives[0].Level, 2) << "the first add leaves the level";
    EXPECT_FALSE(world.prefs().HasKey("ACTIVE 0_SkillLevel"));

    // The second add finds the skill already owned: it goes from level 2 to 3, the new level is
    // stored, and the list keeps one entry.
    container.AddActiveSkill(&actives[0]);
    EXPECT_EQ(added.heard.size(), 1u) << "an owned skill raises nothing";
    EXPECT_EQ(actives[0].Level, 3);
    EXPECT_EQ(world.prefs().GetInt("ACTIVE 0_SkillLevel"), 3);
    EXPECT_EQ(container.activeSkills.size(), 1u);

    // Adding from a save announces a new skill as well, while the null add after it leaves the
    // list at two.
    container.AddActiveSkillFromSave(&actives[1]);
    EXPECT_EQ(added.heard.size(), 2u);
    container.AddActiveSkill(nullptr);
    EXPECT_EQ(container.activeSkills.size(), 2u);
}

// The fixture creates no bus by itself. A missing bus costs only the announcement, not the skill's
// place in the list.
TEST_F(SkillContainerTest, WithoutABusANewActiveStillJoins) {
    container.AddActiveSkill(&actives[0]);
    EXPECT_TRUE(container.Owns(&actives[0]));
    EXPECT_TRUE(world.logs().Contains("no event bus; ACTIVE 0 was added unannounced"));
}

// Unlike actives, a passive gains a level on its first add too: 0 to 1, then 1 to 2 through the
// save path, with a single list entry.
TEST_F(SkillContainerTest, AddingAPassiveAlwaysRaisesItsLevelAndRaisesNoEvent) {
    ListenForNewActives();
    container.AddPassiveSkill(&passives[0]);
    container.AddPassiveSkillFromSave(&passives[0]);
    EXPECT_EQ(container.PassiveSkills.size(), 1u);
    EXPECT_EQ(passives[0].Level, 2);
    EXPECT_EQ(world.prefs().GetInt("PASSIVE 0_SkillLevel"), 2);
    EXPECT_TRUE(added.heard.empty());

    // addTestPassiveSkill adds whatever this field points to, so it has to be set first.
    container.PassiveSkillTest = &passives[1];
    container.addTestPassiveSkill();
    EXPECT_TRUE(container.Owns(&passives[1]));
}

TEST_F(SkillContainerTest, ResetEmptiesTheOwnedListsAndZeroesEveryAvailableLevel) {
    OfferAll(2, 2);
    container.AddActiveSkill(&actives[0]);
    container.AddActiveSkill(&actives[0]);
    container.AddPassiveSkill(&passives[1]);
    // Available but never owned, so its level can only return to 0 if the reset walks the
    // available lists and not just the owned ones.
    actives[1].Level = 3;
    container.Reset();
    EXPECT_TRUE(container.activeSkills.empty());
    EXPECT_TRUE(container.PassiveSkills.empty());
    for (IncrementingProperty* p :
         std::vector<IncrementingProperty*>{&actives[0], &actives[1], &passives[0], &passives[1]}) {
        EXPECT_EQ(p->Level, 0) << p->name;
        // The default of -1 tells a stored 0 from a missing key, so this also proves that the
        // reset writes the levels out.
        EXPECT_EQ(world.prefs().GetInt(p->LevelKey(), -1), 0) << p->name;
    }
}

// The Level of experiencePassive serves as the player level. Level 3 still gets starting skills
// but is no longer the first level, and level 4 gets neither.
TEST_F(SkillContainerTest, StartingSkillsLastWhileThePlayerLevelIsBelowFour) {
    PassiveSkill xp;
    container.experiencePassive = &xp;
    struct Case {
        int level;
        bool starting, first;
    };
    for (const Case& c : {Case{-1, true, true}, Case{0, true, true}, Case{3, true, false}, Case{4, false, false}}) {
        xp.Level = c.level;
        EXPECT_EQ(container.GetStartingSkills(), c.starting) << c.level;
        EXPECT_EQ(container.FirstLevel(), c.first) << c.level;
    }
    // Without the passive there is no level to read; the container then answers as on the first
    // level and logs it.
    container.experiencePassive = nullptr;
    EXPECT_TRUE(container.FirstLevel());
    EXPECT_TRUE(world.logs().Contains("has no experiencePassive"));
}

TEST_F(SkillContainerTest, TimeLeftToNextCastFallsWithGameTime) {
    TestActive& skill = actives[0];
    skill.cooldown = 5.0f;
    // Moves the clock off zero, so the cast time below differs from a zero start value.
    world.Step(10);
    skill.lastCast = platform::Time::GameTime();
    EXPECT_FLOAT_EQ(skill.timeLeftToNextCast(), 5.0f);
    // Sixty steps make one second of game time: 5 - 1 = 4. The next 300 steps bring the elapsed
    // time to 6 s, giving 5 - 6 = -1, so the result is not clamped at zero.
    world.Step(60);
    EXPECT_NEAR(skill.timeLeftToNextCast(), 4.0f, 1e-4f);
    world.Step(60 * 5);
    EXPECT_NEAR(skill.timeLeftToNextCast(), -1.0f, 1e-4f) << "negative once the cool-down has passed";
    // Elapsed time would be -100 s here. It counts as 0, so the wait is 5 s and not 105 s.
    skill.lastCast = platform::Time::GameTime() + 100.0f;
    EXPECT_FLOAT_EQ(skill.timeLeftToNextCast(), 5.0f) << "a cast in the future counts as now";
}

TEST_F(SkillContainerTest, CastArgumentIsMadeOnceAndRefilled) {
    platform::SceneObject& player = world.Make("player");
    platform::SceneObject& other = world.Make("other");
    actives[0].EffectingLayer = platform::LayerMask::Of(9);
    SkillArgument* first = actives[0].CreateEffectArgument(player);
    SkillArgument* second = actives[0].CreateEffectArgument(other);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->SkillCaster.Get(), &other);
    EXPECT_EQ(second->Skill, static_cast<ISkill*>(&actives[0]));
    EXPECT_TRUE(second->EffectedLayers.Contains(9));
}

TEST_F(SkillContainerTest, ExecutorsAreFoundByNameAndAddedOnce) {
    platform::SceneObject& enemy = world.Make("enemy");
    SkillExcecutor* added = SkillExcecutor::GetOrAddExecutor(enemy, actives[0].ExecutorClass());
    ASSERT_TRUE(dynamic_cast<TestSkillExecutor*>(added));
    EXPECT_EQ(SkillExcecutor::GetOrAddExecutor(enemy, "TestSkillExecutor"), added);
    EXPECT_EQ(enemy.GetComponents<TestSkillExecutor>().size(), 1u);

    EXPECT_EQ(SkillExcecutor::GetOrAddExecutor(enemy, "NoSuchExecutor"), nullptr);
    EXPECT_TRUE(world.logs().Contains("no executor kind named \"NoSuchExecutor\""));
    // The name is registered, but its type is no executor. The result is null and the object must
    // not be left carrying the component.
    EXPECT_EQ(SkillExcecutor::GetOrAddExecutor(enemy, "TestNotAnExecutor"), nullptr);
    EXPECT_EQ(enemy.GetComponents<NotAnExecutor>().size(), 0u);
}
