/*
 * Runs a boss on a small test level and checks its life, progress bar, walk and spawn skill.
 * BossLevel supplies the level and registers a Heard recorder on its bus; Boss then builds the
 * components and starts them, so a test creates the level first. From there a test hurts the boss
 * or lets time pass, and reads the outcome from the recorder, the level's params or the enemies
 * alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "enemies/BossAttack.h"
#include "enemies/BossBase.h"
#include "enemies/BossMovement.h"
#include "enemies/BossSpawnSkill.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyTestLevel.h"
#include "framework/events/EventRunner.h"
#include "platform/input/InputFeed.h"
#include "platform/navigation/NavMeshAgent.h"
#include "play/ProgressUpdateArgs.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;
using Orbek::Strondel::BossAttack;
using Orbek::Strondel::BossBase;
using Orbek::Strondel::BossMovement;
using Orbek::Strondel::BossSpawnSkill;
using Orbek::Strondel::EnemyBase;

namespace {

// Records what the bus announces. A bar event with another kind of argument is stored as -1 and
// "?", values no test expects, so it shows up as a failed comparison and not as a null
// dereference.
struct Heard {
    int successes = 0;
    std::vector<float> bars;
    std::vector<std::string> captions;
    void Success(EventArgs*) { ++successes; }
    void Bar(EventArgs* args) {
        auto* p = dynamic_cast<ProgressUpdateArgs*>(args);
        bars.push_back(p ? p->percent : -1.0f);
        captions.push_back(p ? p->Text : "?");
    }
};

// A boss as its template is built: movement, attack and agent wired before it comes to life, then
// the creation steps of the wave executor at `at`.
struct Boss {
    BossBase* base = nullptr;
    BossMovement* movement = nullptr;
    BossAttack* attack = nullptr;
    platform::NavMeshAgent* agent = nullptr;

    Boss(enemytest::EnemyLevel& level, glm::vec3 at, float maxLife, Orbek::Strondel::BossSkill* skill = nullptr) {
        platform::SceneObject& object = level.world->Make("Boss");
        object.SetTag("Boss");
        // Stays inactive while the components are added and linked to each other, so that
        // activation finds every reference already set.
        object.SetActive(false);
        base = &*object.AddComponent<BossBase>();
        movement = &*object.AddComponent<BossMovement>();
        attack = &*object.AddComponent<BossAttack>();
        agent = &*object.AddComponent<platform::NavMeshAgent>();
        // The agent starts switched off. The walk test finds it enabled once this constructor has
        // run, so the start steps below are what turn it on.
        agent->SetEnabled(false);
        base->MaxLife = maxLife;
        base->BM = movement;
        base->bossAttack = attack;
        movement->agent = agent;
        movement->Boss = base;
        attack->Boss = base;
        // Without a skill the list stays empty, and the boss has only its life and its walk.
        if (skill) attack->SkillList.emplace_back(skill);
        object.SetActive(true);
        object.transform().SetPosition(at);
        // When these last calls have run, the boss has full life and a bar update of 0 has been
        // raised. The life test reads both right after construction.
        base->Setup(level.player);
        movement->StartWalk();
        attack->startLoop();
    }
};

// The bus keeps the address of this object's recorder, so a BossLevel has to stay where it was
// built: a copy's recorder would hear nothing.
struct BossLevel {
    enemytest::EnemyLevel level;
    Heard heard;
    BossLevel() {
        level.bus->Register(EventTypes::LevelSuccess, Listener::Of<&Heard::Success>(&heard));
        level.bus->Register(EventTypes::OnChapterBarUpdate, Listener::Of<&Heard::Bar>(&heard));
    }
    // Enemies alive on the level (the pool's shells that are out and dressed).
    std::vector<EnemyBase*> Alive() const {
        std::vector<EnemyBase*> out;
        for (EnemyBase* e : level.world->engine().scenes().FindObjectsOfType<EnemyBase>()) {
            if (!e->IsDead()) out.push_back(e);
        }
        return out;
    }
};

}  // namespace

TEST(BossBase, ItsLifeAndTheBossBarFollowTheDamageAndItsDeathWinsOnce) {
    struct Case {
        const char* what;
        float maxLife;
        std::vector<float> hits;
        float life;
        float bar;
        int wins;
    };
    const std::vector<Case> cases = {
        {"a quarter of its life", 1000, {250}, 750, 0.25f, 0},
        {"all of it, in two hits", 1000, {250, 750}, 0, 1.0f, 1},
        {"overkill", 5, {20}, 0, 1.0f, 1},
        {"hits after its death", 5, {20, 20, 1}, 0, 1.0f, 1},
        {"a negative hit heals up to full life only", 1000, {300, -500}, 1000, 0.0f, 0},
    };
    for (const Case& c : cases) {
        BossLevel rig;
        Boss boss(rig.level, {3, 0, 0}, c.maxLife);
        EXPECT_FLOAT_EQ(boss.base->GetHealt(), c.maxLife) << c.what;
        // Stops the test here if no bar was heard, because back() on an empty vector is undefined.
        ASSERT_FALSE(rig.heard.bars.empty()) << "the bar shows when the boss comes";
        EXPECT_FLOAT_EQ(rig.heard.bars.back(), 0.0f) << c.what;
        int lifeChanges = 0;
        boss.base->RegisterOnLifeChange([&lifeChanges] { ++lifeChanges; });
        for (float hit : c.hits) boss.base->GetDamage(hit);
        EXPECT_FLOAT_EQ(boss.base->GetHealt(), c.life) << c.what;
        EXPECT_FLOAT_EQ(rig.heard.bars.back(), c.bar) << c.what;
        EXPECT_EQ(rig.heard.captions.back(), "!!BOSS!!") << c.what;
        // The callback runs for each hit, also for those on a dead boss: the hits 20, 20 and 1
        // give three calls but one win.
        EXPECT_EQ(lifeChanges, static_cast<int>(c.hits.size())) << c.what;
        EXPECT_EQ(rig.heard.successes, c.wins) << c.what;
        EXPECT_EQ(boss.base->gameObject().activeSelf(), c.wins == 0) << c.what;
        // Comparing two truth values checks both directions: the state is Win when the boss died,
        // and is not Win when it lives.
        EXPECT_EQ(rig.level.params.State == GameState::Win, c.wins == 1) << c.what;
        EXPECT_FLOAT_EQ(boss.base->GetHealtPercent(), c.life / c.maxLife) << c.what;
    }
}

// The three cases differ in what the boss can have noticed. One raises the fail event and sets the
// state, one raises only the success event, and in the last the state is already Fail before the
// boss exists, so there is no event for it to hear.
TEST(BossBase, ABossKilledAfterTheLevelIsDecidedOnlyGoesAway) {
    enum class Before { LevelLost, LevelWonAtTheFinish, CreatedAfterTheLoss };
    for (const Before before : {Before::LevelLost, Before::LevelWonAtTheFinish, Before::CreatedAfterTheLoss}) {
        BossLevel rig;
        if (before == Before::CreatedAfterTheLoss) rig.level.params.SetGameState(GameState::Fail);
        Boss boss(rig.level, {3, 0, 0}, 100);
        if (before == Before::LevelLost) {
            EventRunner::LevelFail();
            rig.level.params.SetGameState(GameState::Fail);
        } else if (before == Before::LevelWonAtTheFinish) {
            EventRunner::LevelSuccess();
        }
        // Taken after the level has been decided, so that a success announced by the setup is not
        // mistaken for one from the boss's death.
        const int successes = rig.heard.successes;
        const GameState state = rig.level.params.State;
        boss.base->GetDamage(100);
        EXPECT_TRUE(boss.base->isdead);
        EXPECT_FALSE(boss.base->gameObject().activeSelf());
        EXPECT_EQ(rig.heard.successes, successes) << static_cast<int>(before);
        EXPECT_EQ(rig.level.params.State, state) << static_cast<int>(before);
    }
}

TEST(BossBase, ItWalksToWhereThePlayerIsOnlyOnceThePlayerIsMoreThanFiveUnitsAway) {
    BossLevel rig;
    Boss boss(rig.level, {0, 0, 0}, 100);
    ASSERT_TRUE(boss.agent->enabled());
    EXPECT_FLOAT_EQ(boss.agent->speed, boss.base->speed);
    rig.level.world->Step();
    const glm::vec3 first = boss.agent->destination();
    EXPECT_NEAR(glm::distance(first, rig.level.player->transform().position()), 0.0f, 0.1f);

    // Measured from where the boss is now, since it may have walked during the step before.
    rig.level.player->transform().SetPosition(boss.base->transform().position() + glm::vec3(4, 0, 0));
    rig.level.world->Step();
    EXPECT_EQ(boss.agent->destination(), first) << "4 units away: the destination stays";

    const glm::vec3 far = boss.base->transform().position() + glm::vec3(0, 0, 6);
    rig.level.player->transform().SetPosition(far);
    rig.level.world->Step();
    EXPECT_NEAR(glm::distance(boss.agent->destination(), far), 0.0f, 0.1f) << "6 units away: it walks to the player";
}

TEST(BossSpawnSkill, CallsItsCountAtMostOncePerCoolDownOnADiscAroundTheBossAtItsHeight) {
    BossLevel rig;
    BossSpawnSkill skill;
    skill.cooldown = 8.0f;
    skill.spawnCount = 10;
    skill.spawnRange = 3.0f;
    skill.Spawn = &rig.level.kind;
    skill.BasicEnemyPoolID = PoolID::EnemyBase;
    const glm::vec3 at{4, 0, -2};
    Boss boss(rig.level, at, 1000, &skill);
    boss.agent->SetEnabled(false);  // stays where the disc is measured

    EXPECT_TRUE(rig.Alive().empty()) << "no cast before the first cool-down has passed";
    // The first cast falls due at 8 s. If each loop kept a cool-down of its own, 20 enemies would
    // be out here instead of 10.
    rig.level.world->Advance(8.2);
    std::vector<EnemyBase*> alive = rig.Alive();
    ASSERT_EQ(alive.size(), 10u) << "two loops run, one cast";
    for (EnemyBase* e : alive) {
        const glm::vec3 p = e->transform().position();
        // Only the ground distance counts for the disc, with a little slack for rounding; the
        // height has its own check below.
        EXPECT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(at.x, at.z)), 3.0f + 1e-3f);
        EXPECT_NEAR(p.y, boss.base->transform().position().y, 0.05f);
        EXPECT_EQ(e->PlayerBase.Get(), rig.level.player);
    }
    rig.level.world->Advance(7.0);
    EXPECT_EQ(rig.Alive().size(), 10u) << "within the cool-down";
    // The clock goes from 15.2 to 16.4 s and so passes the second cast at 16 s.
    rig.level.world->Advance(1.2);
    EXPECT_EQ(rig.Alive().size(), 20u);

    // A dead boss calls nobody, and nor does one that is gone.
    boss.base->GetDamage(1000);
    // Long enough for three more casts of 8 s each, had a loop survived the death.
    rig.level.world->Advance(30.0);
    EXPECT_EQ(rig.Alive().size(), 20u) << "the loop ends with the boss";
}

TEST(BossSpawnSkill, ADestroyedBossEndsItsLoop) {
    BossLevel rig;
    BossSpawnSkill skill;
    skill.cooldown = 2.0f;
    skill.spawnCount = 2;
    skill.Spawn = &rig.level.kind;
    Boss boss(rig.level, {0, 0, 0}, 1000, &skill);
    rig.level.world->Advance(2.5);
    ASSERT_EQ(rig.Alive().size(), 2u);
    // The boss goes with its life still full, so the loop has to end without a death. The pointers
    // in the Boss struct must not be followed after this.
    rig.level.world->engine().Destroy(boss.base->gameObject());
    rig.level.world->Advance(10.0);
    EXPECT_EQ(rig.Alive().size(), 2u);
}

// Three frames with the key down take 3 * 10 off 1000 and leave 970. The three frames after the
// release show that the loss stops with the key.
TEST(BossBase, HoldingETakesTenLifeAFrame) {
    BossLevel rig;
    Boss boss(rig.level, {3, 0, 0}, 1000);
    platform::InputFeed::PressKey(platform::KeyCode::E);
    rig.level.world->Step(3);
    platform::InputFeed::ReleaseKey(platform::KeyCode::E);
    rig.level.world->Step(3);
    EXPECT_FLOAT_EQ(boss.base->GetHealt(), 970.0f);
}
