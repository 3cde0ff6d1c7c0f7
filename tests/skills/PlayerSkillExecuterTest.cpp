#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/IntArgs.h"
#include "platform/content/ContentLibrary.h"
#include "platform/loop/Time.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"
#include "skills/ActiveSkill.h"
#include "skills/PlayerSkillExecuter.h"
#include "skills/SkillContainer.h"
#include "skills/SkillExcecutor.h"
#include "support/TempContent.h"
#include "support/TestLevel.h"
#include "support/TestWorld.h"
#include "visuals/CharacterSkillOffset.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::IntArgs;
using Orbek::Managers::Events::Listener;

namespace castingtest {

struct CastSkill : ActiveSkill {
    float coolDown = 2.0f;
    float duration = 1.0f;
    std::string BaseClass() const override { return "CastSkill"; }
    std::string ArgumentClass() const override { return "SkillArgument"; }
    std::string ExecutorClass() const override { return "CastingTestExecutor"; }
    SkillArgument* CreateEffectArgument(platform::SceneObject& caster) override {
        SkillArgument& a = ArgumentOf<SkillArgument>();
        StampArgument(a, caster);
        return &a;
    }
    float GetNextCastTime() override { return coolDown; }
    float GetDuration() override { return duration; }
};

struct CastingTestExecutor : SkillExcecutor {
    std::vector<float> times;
    void Execute(EventArgs*) override { times.push_back(platform::Time::GameTime()); }
};
STRONDEL_REGISTER(CastingTestExecutor, "CastingTestExecutor", platform::TypeKind::Component);

// Game times at which each listened event was raised.
struct Heard {
    std::vector<float> casts, flameUse, flameStop;
    void Cast(EventArgs*) { casts.push_back(platform::Time::GameTime()); }
    void FlameUse(EventArgs*) { flameUse.push_back(platform::Time::GameTime()); }
    void FlameStop(EventArgs*) { flameStop.push_back(platform::Time::GameTime()); }
};

// A player with the executor, a train side, a container, the game parameters in Playing and a
// one-particle-system effect template.
struct Casting {
    testsupport::TempContent content;
    std::unique_ptr<testsupport::TestWorld> world;
    GameParameters params;
    SkillContainer container;
    MainManager* main = nullptr;
    platform::SceneObject* player = nullptr;
    platform::SceneObject* side = nullptr;
    PlayerSkillExecuter* executer = nullptr;
    platform::SceneObject* aura = nullptr;
    Heard heard;

    Casting() {
        content.Write("templates/Fx.json", R"({"root": {"name": "Fx", "components": [
            {"type": "ParticleSystem", "fields": {"duration": 1, "startLifetime": 0.5, "playOnEnable": false}}]}})");
        world = std::make_unique<testsupport::TestWorld>();
        content.LoadOrThrow();
        main = &testsupport::MakeMainManager(*world);
        auto* bus = main->eventManager.get();
        bus->Register(EventTypes::OnSkillCas, Listener::Of<&Heard::Cast>(&heard));
        bus->Register(EventTypes::FlameThrowUse, Listener::Of<&Heard::FlameUse>(&heard));
        bus->Register(EventTypes::FlameThrowStop, Listener::Of<&Heard::FlameStop>(&heard));
        params.SetGameState(GameState::Playing);

        player = &world->Make("Player");
        platform::SceneObject& offsetHolder = world->Make("Body", player);
        offsetHolder.AddComponent<CharacterSkillOffset>()->SkillOffset = {0.0f, 1.0f, 0.0f};
        side = &world->Make("TrainSide");
        aura = &world->Make("Aura", player);
        aura->SetActive(false);
        executer = &*player->AddComponent<PlayerSkillExecuter>();
        executer->TrainSides.emplace_back(side);
        executer->AuraSkill = aura;
        world->Step();
    }
    ~Casting() { world.reset(); }

    platform::Template* Fx() { return content.library().FindTemplate("Fx"); }
    void Gain(ActiveSkill& skill) {
        skill.AttackFXPrefab = Fx();
        container.AddActiveSkill(&skill);
    }
};

}  // namespace castingtest

using castingtest::Casting;
using castingtest::CastSkill;

TEST(PlayerSkillExecuter, CastsATenthOfASecondAfterTheGainThenEveryCoolDownUntilTheLevelIsWon) {
    Casting c;
    CastSkill skill;
    skill.name = "SHOCK";
    c.world->Advance(0.5);
    const float gained = platform::Time::GameTime();
    c.Gain(skill);
    EXPECT_TRUE(c.heard.casts.empty());
    c.world->Advance(0.12);
    ASSERT_EQ(c.heard.casts.size(), 1u);
    EXPECT_NEAR(c.heard.casts[0], gained + 0.1f, 1.0f / 60.0f);
    skill.coolDown = 3.0f;  // read at each cast
    c.world->Advance(2.0);
    ASSERT_EQ(c.heard.casts.size(), 2u);
    EXPECT_NEAR(c.heard.casts[1], gained + 2.1f, 1.0f / 60.0f);
    c.world->Advance(3.0);
    ASSERT_EQ(c.heard.casts.size(), 3u);
    EXPECT_NEAR(c.heard.casts[2], gained + 5.1f, 1.0f / 60.0f);
    EXPECT_NEAR(skill.lastCast, c.heard.casts[2], 1e-4f);

    // The effect sits on the player at its offset plus the character's.
    ASSERT_TRUE(skill.AttackFX);
    EXPECT_EQ(skill.AttackFX->transform().parent(), &c.player->transform());
    EXPECT_EQ(skill.AttackFX->transform().localPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(skill.AttackFX->playCount(), 3);

    c.params.SetGameState(GameState::Win);
    c.world->Advance(10.0);
    EXPECT_EQ(c.heard.casts.size(), 3u) << "no cast after the level is won";
}

TEST(PlayerSkillExecuter, LostLevelsDisabledExecutorsAndSkillsWithoutAnEffectCastNoMore) {
    {
        Casting c;
        CastSkill skill;
        skill.name = "SHOCK";
        c.Gain(skill);
        c.world->Advance(0.2);
        c.params.SetGameState(GameState::Fail);
        c.world->Advance(5.0);
        EXPECT_EQ(c.heard.casts.size(), 1u);
    }
    {
        Casting c;
        CastSkill skill, bare;
        skill.name = "SHOCK";
        c.Gain(skill);
        bare.name = "BARE";
        c.container.AddActiveSkill(&bare);  // no effect template: never cast
        c.world->Advance(0.2);
        c.executer->SetEnabled(false);
        c.world->Advance(5.0);
        EXPECT_EQ(c.heard.casts.size(), 1u);
        EXPECT_TRUE(c.executer->workingDelayers.empty());
    }
}

TEST(PlayerSkillExecuter, AFlameThrowerOpensAtTheCastAndClosesAfterItsDurationOnTheTrainSide) {
    Casting c;
    CastSkill flame;
    flame.name = "FLAME THROWER";
    flame.isDOT = true;
    flame.duration = 1.5f;
    flame.coolDown = 4.0f;
    c.Gain(flame);
    ASSERT_TRUE(flame.AttackFX);
    EXPECT_EQ(flame.AttackFX->transform().parent(), &c.side->transform());
    EXPECT_EQ(flame.AttackFX->transform().localScale(), glm::vec3(0.0f));
    c.world->Advance(0.12);
    ASSERT_EQ(c.heard.flameUse.size(), 1u);
    EXPECT_FLOAT_EQ(c.heard.flameUse[0], c.heard.casts[0]);
    EXPECT_TRUE(c.heard.flameStop.empty());
    c.world->Advance(1.5);
    ASSERT_EQ(c.heard.flameStop.size(), 1u);
    EXPECT_NEAR(c.heard.flameStop[0], c.heard.flameUse[0] + 1.5f, 1.0f / 60.0f);
    EXPECT_FALSE(flame.AttackFX->isEmitting());
}

TEST(PlayerSkillExecuter, ASelfTargetedCastRunsOnThePlayersOwnExecutor) {
    Casting c;
    CastSkill skill;
    skill.name = "SHIELD";
    skill.selfTargeted = true;
    c.Gain(skill);
    c.world->Advance(2.2);
    auto* executor = c.player->GetComponent<castingtest::CastingTestExecutor>();
    ASSERT_NE(executor, nullptr);
    EXPECT_EQ(executor->times.size(), 2u);
    EXPECT_TRUE(c.heard.casts.empty()) << "not broadcast";
}

TEST(PlayerSkillExecuter, TheAuraShowsWhileOwnedAndOutOfTheTurret) {
    Casting c;
    auto* bus = c.main->eventManager.get();
    bus->InvokeEvent(EventTypes::TurretModeActivated);
    bus->InvokeEvent(EventTypes::TurretModeDeactivated);
    EXPECT_FALSE(c.aura->activeSelf()) << "not gained yet";
    IntArgs other(3);
    bus->InvokeEvent(EventTypes::OnPassiveSkillAdded, &other);
    EXPECT_FALSE(c.aura->activeSelf());
    IntArgs field(0);
    bus->InvokeEvent(EventTypes::OnPassiveSkillAdded, &field);
    EXPECT_TRUE(c.aura->activeSelf());
    bus->InvokeEvent(EventTypes::TurretModeActivated);
    EXPECT_FALSE(c.aura->activeSelf());
    bus->InvokeEvent(EventTypes::OnPassiveSkillAdded, &field);
    EXPECT_FALSE(c.aura->activeSelf()) << "gained in the turret: shown when leaving it";
    bus->InvokeEvent(EventTypes::TurretModeDeactivated);
    EXPECT_TRUE(c.aura->activeSelf());
}
