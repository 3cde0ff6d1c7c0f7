/*
 * Checks that a call to a raiser of EventRunner puts one event on the bus, under the expected
 * number and with the expected argument record. The fixture starts the main manager, then
 * registers one recorder per event number and one more on the on-stationary channel. The recorders
 * append to the shared list `heard` in raise order, so a test calls a raiser and reads the list to
 * see where the raise landed and what it carried. Tests that raise repeatedly either clear the
 * list between calls or count the entries together. The last test stands apart from the fixture
 * because it takes away the bus, and then the main manager itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "currency/CurrencyManager.h"
#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/CurrencyArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "framework/events/Vector3Args.h"
#include "support/TestWorld.h"

using Orbek::Managers::CurrencyManager;
using Orbek::Managers::MainManager;
using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::CurrencyArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::IntArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Managers::Events::Vector3Args;
using testsupport::TestWorld;

namespace {

// What one listener call received. The text is made during the raise because a record built inside
// a raiser need not outlive that call; afterwards `args` is only compared by address and not read
// through.
struct Heard {
    int event;  // -1: the on-stationary channel
    const EventArgs* args;
    std::string record;
};

// Turns a record into text so that its type and values can be compared in one step. Null gives
// "none" and a type not tried here gives "other", so an unexpected record fails the comparison
// instead of passing unnoticed. A CurrencyArgs with 2, 15 and true becomes "Currency 2 15 true".
std::string Describe(const EventArgs* args) {
    if (!args) return "none";
    if (auto* i = dynamic_cast<const IntArgs*>(args)) return "Int " + std::to_string(i->value);
    if (auto* b = dynamic_cast<const BoolArgs*>(args)) return std::string("Bool ") + (b->value ? "true" : "false");
    if (auto* c = dynamic_cast<const CurrencyArgs*>(args)) {
        return "Currency " + std::to_string(c->currencyId) + " " + std::to_string(c->changeAmount) + " " +
               (c->addIncrementally ? "true" : "false");
    }
    // The coordinates are left out; the cases that pass a Vector3Args compare its address as well,
    // which is stricter than comparing values.
    if (dynamic_cast<const Vector3Args*>(args)) return "Vector3";
    return "other";
}

// One recorder per event, so a raise that reaches the wrong event shows.
struct Recorder {
    int event = 0;
    // Not owned. Hear uses it without a check, so it must be set before the recorder is
    // registered.
    std::vector<Heard>* heard = nullptr;
    void Hear(EventArgs* args) { heard->push_back({event, args, Describe(args)}); }
};

// The listeners hold the addresses of members of this fixture, so the recorders must stay where
// they are for as long as the bus can call them.
struct EventRunnerTest : ::testing::Test {
    EventRunnerTest() {
        // Members are built before this body runs, so `world` already exists here although it is
        // declared last. Initialize has to come before the first use of the bus below.
        main = MainManager::Instance();
        main->Initialize();
        // One currency gives id 0 as the only valid id; 1 and -1 serve as unknown ids in the
        // spending test.
        currencies.currencies.resize(1);
        main->currencyManager = &currencies;
        // Walks the whole range from 0 to EventTypesCount - 1, so a raise under a wrong number is
        // heard as well and shows up with that number.
        for (int e = 0; e < EventTypesCount; ++e) {
            recorders[e] = Recorder{e, &heard};
            main->eventManager->Register(static_cast<EventTypes>(e), Listener::Of<&Recorder::Hear>(&recorders[e]),
                                         false);
        }
        // -1 cannot be mistaken for an event, since the event numbers start at 0.
        stationary = Recorder{-1, &heard};
        main->eventManager->RegisterOnStationary(Listener::Of<&Recorder::Hear>(&stationary), false);
    }

    // Shared by all the recorders, which is what makes the order and the total of raises visible
    // in one place.
    std::vector<Heard> heard;
    Recorder recorders[EventTypesCount];
    Recorder stationary;
    CurrencyManager currencies;
    MainManager* main = nullptr;
    // Last, so it goes first: the bus dies before the listeners it holds.
    TestWorld world;
};

}  // namespace

// The expected events are written as plain numbers, so a changed value in EventTypes fails here
// even if raiser and enumeration still agree with each other.
TEST_F(EventRunnerTest, EachRaiserRaisesItsOwnEventWithItsRecord) {
    // The lambdas below capture these by reference and hand out their addresses, so they must live
    // until the loop has ended.
    Vector3Args pointer(1.0f, 2.0f, 3.0f);
    BoolArgs on(true), off(false);
    struct Case {
        const char* raiser;
        std::function<void()> raise;
        int event;
        std::string record;
        const EventArgs* passed = nullptr;  // the caller's own record, handed on as is
    };
    // The rows are independent of one another because the list is cleared before each raise. A row
    // that gives no fifth value leaves `passed` null and skips the address check.
    const std::vector<Case> cases = {
        {"LevelFail", [] { EventRunner::LevelFail(); }, 1, "none"},
        {"LevelSuccess", [] { EventRunner::LevelSuccess(); }, 2, "none"},
        {"LevelRestart", [] { EventRunner::LevelRestart(); }, 4, "none"},
        {"LevelFinish", [] { EventRunner::LevelFinish(); }, 3, "none"},
        {"ChangeVibMode", [] { EventRunner::ChangeVibMode(true); }, 8, "Bool true"},
        {"EarnCurrency", [] { EventRunner::EarnCurrency(2, 15, true); }, 9, "Currency 2 15 true"},
        {"LoadSceneStart", [] { EventRunner::LoadSceneStart(false); }, 5, "Bool false"},
        {"LoadSceneFinish", [] { EventRunner::LoadSceneFinish(); }, 6, "none"},
        {"Stationary", [&] { EventRunner::Stationary(&pointer); }, -1, "Vector3", &pointer},
        {"HoldStart", [&] { EventRunner::HoldStart(&pointer); }, 14, "Vector3", &pointer},
        {"HoldFinish", [&] { EventRunner::HoldFinish(&pointer); }, 15, "Vector3", &pointer},
        {"TurretModeActive", [&] { EventRunner::TurretModeActive(&on); }, 33, "Bool true", &on},
        {"TurretModeDeactive", [&] { EventRunner::TurretModeDeactive(&off); }, 34, "Bool false", &off},
        {"TriggerTurretMode", [] { EventRunner::TriggerTurretMode(); }, 46, "none"},
        {"ChangeCamera", [] { EventRunner::ChangeCamera(3); }, 35, "Int 3"},
        {"FlameThrowUse", [] { EventRunner::FlameThrowUse(); }, 37, "none"},
        {"FlameThrowStop", [] { EventRunner::FlameThrowStop(); }, 38, "none"},
        {"FlameThrowerAdded", [] { EventRunner::FlameThrowerAdded(); }, 36, "none"},
        {"NovaActive", [] { EventRunner::NovaActive(); }, 39, "none"},
        {"NovaDisabled", [] { EventRunner::NovaDisabled(); }, 40, "none"},
        {"OnPassiveSkillAdded", [] { EventRunner::OnPassiveSkillAdded(4); }, 41, "Int 4"},
        {"SideGunUpgrade", [] { EventRunner::SideGunUpgrade(); }, 42, "none"},
        {"MainTurretUpdated", [] { EventRunner::MainTurretUpdated(); }, 43, "none"},
        {"ConstruckRail", [] { EventRunner::ConstruckRail(); }, 44, "none"},
        {"Shoot", [] { EventRunner::Shoot(); }, 45, "none"},
        {"BulletRainActive", [] { EventRunner::BulletRainActive(); }, 47, "none"},
        {"FinishTriggered", [] { EventRunner::FinishTriggered(); }, 48, "none"},
        {"Save", [] { EventRunner::Save(); }, 49, "none"},
        {"Load", [] { EventRunner::Load(); }, 50, "none"},
        {"DeleteSave", [] { EventRunner::DeleteSave(); }, 51, "none"},
        {"UpgradeCam", [] { EventRunner::UpgradeCam(); }, 52, "none"},
        {"WagonCam", [] { EventRunner::WagonCam(); }, 53, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raiser);
        heard.clear();
        c.raise();
        // An exact count of 1 catches a missing raise, a double raise and a stray one on another
        // event. It is an ASSERT because the lines below read heard[0]; a failure ends the test
        // and leaves the remaining rows unrun.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].event, c.event);
        EXPECT_EQ(heard[0].record, c.record);
        // Equal text would also fit a copy; only the same address proves that the caller's own
        // record was handed on.
        if (c.passed) {
            EXPECT_EQ(heard[0].args, c.passed);
        }
    }
}

// The list is not cleared between the two calls, so entry 0 belongs to the raise without a stored
// level and entry 1 to the raise after 7 was stored. The second result also shows that the level
// is read anew at the raise.
TEST_F(EventRunnerTest, LevelStartCarriesTheStoredLevelOrZeroWhenNoneIsStored) {
    EventRunner::LevelStart();
    world.prefs().SetInt("Level", 7);
    EventRunner::LevelStart();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].event, 0);
    EXPECT_EQ(heard[0].record, "Int 0");
    EXPECT_EQ(heard[1].record, "Int 7");
}

// The amount may equal what is held: 50 out of 50 is spent, while 40 is refused. A refusal for
// lack of funds is an ordinary answer and logs no error, unlike an unknown currency id.
TEST_F(EventRunnerTest, SpendCurrencyRaisesOnlyWhenTheAmountSuffices) {
    struct Case {
        const char* what;
        int held;
        int currencyId;
        int amount;
        bool spent;
        // Null means that no error may be logged for the row.
        const char* log;
    };
    // The rows with an unknown id hold 500, far above the amount, so neither can be refused for
    // lack of money. If such an id were taken for currency 0, the spending would succeed and the
    // row would fail.
    const Case cases[] = {
        {"short by 10", 40, 0, 50, false, nullptr},
        {"exactly enough", 50, 0, 50, true, nullptr},
        {"more than enough", 60, 0, 50, true, nullptr},
        {"no such currency", 500, 1, 50, false, "EventRunner.SpendCurrency: no currency 1"},
        {"negative id", 500, -1, 50, false, "EventRunner.SpendCurrency: no currency -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one currency and one log, so the amount, the list and the log are all
        // reset before the call.
        currencies.currencies[0].currencyAmount = c.held;
        heard.clear();
        world.logs().Clear();
        EXPECT_EQ(EventRunner::SpendCurrency(c.currencyId, c.amount, true), c.spent);
        if (c.spent) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].event, static_cast<int>(EventTypes::CurrencySpent));
            EXPECT_EQ(heard[0].record, "Currency 0 50 true");
        } else {
            EXPECT_TRUE(heard.empty());
        }
        EXPECT_EQ(currencies.currencies[0].currencyAmount, c.held) << "the raiser deducts nothing itself";
        if (c.log) {
            EXPECT_TRUE(world.logs().Contains(c.log)) << world.logs().Text();
        } else {
            EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 0u);
        }
    }

    // Amount 0 could not fail for want of money, so the false result comes from the missing
    // manager alone.
    main->currencyManager = nullptr;
    heard.clear();
    EXPECT_FALSE(EventRunner::SpendCurrency(0, 0, false)) << "no currency manager: no success";
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(world.logs().Contains("no currency manager"));
}

// The thrower joins the recorder that the fixture already registered for Shoot. Its error must
// pass through both the bus and the raiser, so code that calls a raiser has to expect errors from
// listeners.
TEST_F(EventRunnerTest, AListenerErrorReachesTheCallerOfTheRaiser) {
    struct Thrower {
        void Hear(EventArgs*) { throw platform::MissingReferenceError("gone"); }
    } thrower;
    main->eventManager->Register(EventTypes::Shoot, Listener::Of<&Thrower::Hear>(&thrower), false);
    EXPECT_THROW(EventRunner::Shoot(), platform::MissingReferenceError);
}

// Uses no fixture, because the test needs control over when the world begins and ends.
TEST(EventRunnerWithoutBus, LogsAndRaisesNothing) {
    {
        // The braces end this world early, which leaves no main manager for the last check.
        TestWorld world;
        // A main manager without a bus (whatever its own start-up did).
        MainManager::Instance()->eventManager.reset();
        // Two raises without a bus, the second through the on-stationary channel. Only the first
        // one may write the line, so a game that raises in every frame does not flood the log.
        EventRunner::Shoot();
        EventRunner::Stationary(nullptr);
        EXPECT_EQ(world.logs().Count("EventRunner.Shoot: the main manager has no event bus; nothing raised"), 1u);
        EXPECT_EQ(world.logs().Count("has no event bus"), 1u) << "one line, not one per raise";
        EXPECT_FALSE(EventRunner::SpendCurrency(0, 0, false));

        // Shoot finds a bus this time, and that re-arms the message. Once the bus is removed
        // again, Save must log under its own name.
        MainManager::Instance()->Initialize();
        EventRunner::Shoot();
        MainManager::Instance()->eventManager.reset();
        EventRunner::Save();
        EXPECT_TRUE(world.logs().Contains("EventRunner.Save: the main manager has no event bus"))
            << "a bus found again re-arms the line";
    }
    // The log of the world ended with it, so a separate capture takes the line for the missing
    // main manager.
    platform::LogCapture logs;
    EventRunner::LevelStart();
    EXPECT_TRUE(logs.Contains("EventRunner.LevelStart: there is no main manager; nothing raised"));
}
