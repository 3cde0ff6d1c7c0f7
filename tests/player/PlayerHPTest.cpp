/*
 * Checks the player's health: damage, healing, regeneration, death and the notifications that go
 * with them. The fixture uses flat skill properties, so the maximum is 100, nothing regenerates
 * and damage passes unscaled until a test changes one of them. Tests act either by calling
 * PlayerHP directly or by sending a HealthArg over the event bus with Change. Two Heard listeners
 * count level failures and state changes, and a subscribed callback counts life changes, so a test
 * can tell one notification from two.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/IntArgs.h"
#include "play/GameParameters.h"
#include "player/HealthArg.h"
#include "player/PlayerHP.h"
#include "skills/IncrementingProperty.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

namespace {

// Counts events and, if params is set, notes the game state at the moment of each call. That
// reveals whether an event went out before or after a state change.
struct Heard {
    int count = 0;
    std::vector<GameState> states;
    GameParameters* params = nullptr;
    void Hear(EventArgs*) {
        ++count;
        if (params) states.push_back(params->State);
    }
};

// A flat property: `value` at every level up to `levels`.
void Flat(IncrementingProperty& property, float value, int levels = 1) {
    property.valueCurve = platform::AnimationCurve::Constant(1.0f);
    property.minValue = value;
    property.maxValue = value;
    property.maxLevel = levels;
}

struct PlayerHPTest : ::testing::Test {
    PlayerHPTest() {
        Flat(life, 100.0f);
        Flat(regenerate, 0.0f);
        // For this property 1 means no reduction, as it is a factor on the damage.
        Flat(reduction, 1.0f);
        MainManager* main = MainManager::Instance();
        main->eventManager = std::make_unique<EventManager>();
        main->eventManager->Initialize();
        bus = main->eventManager.get();
        fails.params = &params;
        bus->Register(EventTypes::LevelFail, Listener::Of<&Heard::Hear>(&fails));
        bus->Register(EventTypes::OnGameStateChanged, Listener::Of<&Heard::Hear>(&stateChanges));

        hp = &world.MakeWith<PlayerHP>("Player");
        hp->Life = &life;
        hp->Regenerate = &regenerate;
        hp->DamageReduction = &reduction;
        hp->SubscribeOnLifeChange([this] { ++lifeChanges; });
        params.SetGameState(GameState::Playing);
        // Entering Playing above has already raised a state change; the reset leaves the count to
        // the test.
        stateChanges.count = 0;
        // Fills the health from Life, so the properties have to be assigned before this call.
        hp->OnSceneLoadComplete();
    }

    // The argument lives on the stack for the length of the call, so a listener must not keep the
    // pointer.
    void Change(float value, HealtChangeType type) {
        HealthArg arg(value, type);
        bus->InvokeEvent(EventTypes::OnHealtChange, &arg);
    }

    IncrementingProperty life;
    IncrementingProperty regenerate;
    IncrementingProperty reduction;
    GameParameters params;
    Heard fails;
    Heard stateChanges;
    int lifeChanges = 0;
    testsupport::TestWorld world;
    EventManager* bus = nullptr;
    PlayerHP* hp = nullptr;
};

}  // namespace

TEST_F(PlayerHPTest, SetupFillsHealthToTheMaximum) {
    EXPECT_FLOAT_EQ(hp->GetHealt(), 100.0f);
    EXPECT_FLOAT_EQ(hp->GetHealtPercent(), 1.0f);
    EXPECT_FALSE(hp->IsDead());
}

TEST_F(PlayerHPTest, DamageToExactlyZeroKillsAndLeavingAThousandthDoesNot) {
    struct Case {
        float damage;
        bool dies;
    };
    for (const Case c : {Case{100.0f, true}, Case{99.999f, false}, Case{250.0f, true}}) {
        SCOPED_TRACE(c.damage);
        // The previous case may have killed the player, so the state is restored by hand. With
        // oldmax at 0 the next hit first adds a full maximum, capped at 100; 99.999 damage then
        // leaves 0.001.
        hp->isDead = false;
        hp->oldmax = 0.0f;
        hp->CurrentLife = 100.0f;
        params.SetGameState(GameState::Playing);
        fails.count = 0;
        hp->GetDamage(c.damage);
        EXPECT_EQ(hp->IsDead(), c.dies);
        EXPECT_EQ(fails.count, c.dies ? 1 : 0);
        EXPECT_EQ(params.State, c.dies ? GameState::Fail : GameState::Playing);
        EXPECT_GE(hp->GetHealt(), 0.0f) << "damage stops at 0";
        if (!c.dies) {
            EXPECT_GT(hp->GetHealt(), 0.0f);
        }
    }
}

TEST_F(PlayerHPTest, ASecondLethalHitRaisesNoSecondLevelFailAndSetsNoStateAgain) {
    hp->GetDamage(150.0f);
    ASSERT_EQ(fails.count, 1);
    EXPECT_EQ(fails.states, std::vector<GameState>{GameState::Playing}) << "LevelFail goes out before the state";
    EXPECT_EQ(stateChanges.count, 1);
    EXPECT_TRUE(hp->isDead);

    hp->GetDamage(10.0f);
    hp->Heal(50.0f);
    // This hit is larger than the heal before it, so the health ends at 0 whether or not the dead
    // can be healed. A death check on health alone could fire again here; the counts must stay at
    // 1.
    hp->GetDamage(80.0f);
    EXPECT_EQ(fails.count, 1);
    EXPECT_EQ(stateChanges.count, 1);
    EXPECT_FLOAT_EQ(hp->GetHealt(), 0.0f);
}

// The listener strikes from inside LevelFail, while the state is still Playing. The player must
// therefore count as dead before the event is raised, or the nested hit would raise it again.
TEST_F(PlayerHPTest, ALevelFailListenerThatHitsThePlayerAgainDoesNotLoseTheLevelTwice) {
    struct Hitter {
        PlayerHP* hp;
        void Hear(EventArgs*) { hp->GetDamage(500.0f); }
    } hitter{hp};
    bus->Register(EventTypes::LevelFail, Listener::Of<&Hitter::Hear>(&hitter));
    hp->GetDamage(500.0f);
    EXPECT_EQ(fails.count, 1);
    EXPECT_EQ(stateChanges.count, 1);
}

TEST_F(PlayerHPTest, PercentageAndConstantChanges) {
    Flat(life, 200.0f);
    struct Case {
        float value;
        HealtChangeType type;
        float expected;
    };
    // Percentage is a share of the maximum of 200, not of the current health: 100 + 0.25 * 200 =
    // 150. A share of 5 would reach 1100 and stops at 200, and -500 stops at 0.
    for (const Case c :
         {Case{0.25f, HealtChangeType::Percentage, 150.0f}, Case{0.25f, HealtChangeType::Constant, 100.25f},
          Case{-0.25f, HealtChangeType::Percentage, 50.0f}, Case{5.0f, HealtChangeType::Percentage, 200.0f},
          Case{-500.0f, HealtChangeType::Constant, 0.0f}}) {
        SCOPED_TRACE(c.expected);
        hp->SetHealt(100.0f);
        // Read after SetHealt, so that just the notification of the event itself is counted.
        const int before = lifeChanges;
        Change(c.value, c.type);
        EXPECT_FLOAT_EQ(hp->GetHealt(), c.expected);
        EXPECT_EQ(lifeChanges, before + 1);
    }
}

// In the welcome menu a change of 0 acts as a request to refill; in play it leaves 40 as it is.
TEST_F(PlayerHPTest, AZeroChangeDoesNothingInPlayButRefillsInTheWelcomeMenu) {
    hp->SetHealt(40.0f);
    Change(0.0f, HealtChangeType::Constant);
    EXPECT_FLOAT_EQ(hp->GetHealt(), 40.0f);
    params.SetGameState(GameState::WelcomeMenu);
    Change(0.0f, HealtChangeType::Constant);
    EXPECT_FLOAT_EQ(hp->GetHealt(), 100.0f);
}

TEST_F(PlayerHPTest, AnotherRecordOnTheHealthEventIsIgnored) {
    hp->SetHealt(40.0f);
    // The 5 would show up as 45 if the number were taken from the wrong argument type.
    Orbek::Managers::Events::IntArgs other(5);
    bus->InvokeEvent(EventTypes::OnHealtChange, &other);
    bus->InvokeEvent(EventTypes::OnHealtChange, nullptr);
    EXPECT_FLOAT_EQ(hp->GetHealt(), 40.0f);
}

TEST_F(PlayerHPTest, RegenerationGainsItsShareOfTheMaximumPerSecondAndFiftyTimesInTheWelcomeMenu) {
    Flat(regenerate, 0.01f);
    hp->SetHealt(10.0f);
    world.Advance(1.0);
    // One percent of 100 per second takes 10 to 11. In the menu the rate is 50 per second, so the
    // next second ends at 61 and the one after is capped at 100 instead of reaching 111.
    EXPECT_NEAR(hp->GetHealt(), 11.0f, 0.02f);
    params.SetGameState(GameState::WelcomeMenu);
    world.Advance(1.0);
    EXPECT_NEAR(hp->GetHealt(), 61.0f, 0.5f);
    world.Advance(1.0);
    EXPECT_FLOAT_EQ(hp->GetHealt(), 100.0f) << "never above the maximum";
}

TEST_F(PlayerHPTest, LifeChangeIsRaisedEveryFrameEvenAfterDeath) {
    hp->GetDamage(1000.0f);
    // Read after the lethal hit, so its own notifications are left out and the five frames account
    // for the rest.
    const int before = lifeChanges;
    world.Step(5);
    EXPECT_EQ(lifeChanges, before + 5);
}

TEST_F(PlayerHPTest, AGrowingMaximumIsAddedBeforeTheNextHit) {
    hp->GetDamage(30.0f);  // the first hit of a level adds a whole maximum, which leaves it full first
    EXPECT_FLOAT_EQ(hp->GetHealt(), 70.0f);
    Flat(life, 120.0f);
    // The maximum has grown by 20, which is added before the hit: 70 + 20 - 10 = 80. The damage
    // total ignores that gain and reads 30 + 10 = 40.
    hp->GetDamage(10.0f);
    EXPECT_FLOAT_EQ(hp->GetHealt(), 80.0f);
    EXPECT_FLOAT_EQ(hp->GetTotalDamageTaken(), 40.0f);
}

TEST_F(PlayerHPTest, DamageIsScaledByTheReductionAtLifesLevelAndAtItsOwn) {
    // The linear curve runs from 1.0 down to 0.5 over two levels, giving 0.75 at level 1 and 0.5
    // at level 2. Both factors apply, so 40 becomes 15, and the total counts the reduced damage.
    reduction.valueCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    reduction.minValue = 1.0f;
    reduction.maxValue = 0.5f;
    reduction.maxLevel = 2;
    reduction.Level = 2;  // its own value 0.5
    life.Level = 1;       // at Life's level: 0.75
    hp->GetDamage(40.0f);
    EXPECT_FLOAT_EQ(hp->GetHealt(), 100.0f - 40.0f * 0.75f * 0.5f);
    EXPECT_FLOAT_EQ(hp->GetTotalDamageTaken(), 15.0f);
}

TEST_F(PlayerHPTest, ADestroyedPlayerNoLongerHandlesHealthChanges) {
    auto& second = world.MakeWith<PlayerHP>("NextPlayer");
    // Life alone is enough here, since the test runs no frame and deals no damage.
    second.Life = &life;
    second.OnSceneLoadComplete();
    second.SetHealt(10.0f);
    hp->SetHealt(10.0f);
    world.engine().DestroyImmediate(hp->gameObject());
    Change(5.0f, HealtChangeType::Constant);
    EXPECT_FLOAT_EQ(second.GetHealt(), 15.0f);
    // One remaining listener shows that the destroyed player took itself off the bus; hp is
    // dangling by now.
    EXPECT_EQ(bus->Chain(EventTypes::OnHealtChange)->Count(), 1u);
}

// Each observer present when the change is raised hears it once, whatever the others do to the list
// while they are called; one subscribed during the call first hears the next change.
TEST_F(PlayerHPTest, ObserversThatLeaveOrJoinDuringTheCallMissNoOneAndHearNothingTwice) {
    std::vector<std::string> heard;
    // Declared ahead of the callback and captured by reference, because the id is known only once
    // the subscription has returned.
    std::int32_t self = 0;
    self = hp->SubscribeOnLifeChange([&] {
        heard.push_back("leaver");
        hp->UnsubscribeOnLifeChange(self);
        hp->SubscribeOnLifeChange([&] { heard.push_back("joiner"); });
    });
    hp->SubscribeOnLifeChange([&] { heard.push_back("stayer"); });
    const int before = lifeChanges;
    world.Step();
    // The leaver removes itself while it runs, and the stayer behind it must not be skipped. The
    // joiner was added during this call and waits for the next step, where it comes after the
    // stayer.
    EXPECT_EQ(heard, (std::vector<std::string>{"leaver", "stayer"}));
    EXPECT_EQ(lifeChanges, before + 1);
    heard.clear();
    world.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"stayer", "joiner"}));
}
