/*
 * Boots the game from its shipped content and checks the menus from outside: panels, buttons,
 * counters, flying coins, pointer input, camera and restarts. A test builds a ShippedGame,
 * confirms that its menu exists, raises events or presses buttons by name, moves time on with
 * Advance, then reads opacities, stored settings and recorded events. Many waits land just before
 * and just after a delay, so a changed delay in the game needs matching waits here. Time scale,
 * current content library and MainManager are reached through static calls, so two ShippedGame
 * objects must not be alive together.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "currency/CurrencyElement.h"
#include "currency/CurrencyManager.h"
#include "currency/CurrencyUI.h"
#include "framework/boot/EditorGameSettings.h"
#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/Listener.h"
#include "levelflow/FailPanel.h"
#include "levelflow/GamePanel.h"
#include "levelflow/MenuManager.h"
#include "levelflow/WinPanel.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/InputFeed.h"
#include "platform/loop/Time.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/ui/UiButtons.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::MenuManager;
using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;
using Orbek::Managers::Menu::CurrencyUI;
using Orbek::Managers::Menu::GamePanel;
using Orbek::Managers::Menu::PanelManager;

namespace {

// The shipped game booted from its manager scene, in its first level, with the level-change
// events recorded (what, game time).
struct ShippedGame {
    // Declared before the world, so it is built first and destroyed last; the world's scenes come
    // from this content.
    platform::ContentLibrary library{std::string(STRONDEL_SOURCE_DIR) + "/content"};
    std::unique_ptr<testsupport::TestWorld> world;
    // Both pointers are borrowed from the running game. They stay null if the boot fails, which is
    // why the tests assert on menu before anything else.
    MainManager* main = nullptr;
    MenuManager* menu = nullptr;
    struct Event {
        std::string what;
        // Both clocks are kept because some delays run on game time and others on real time, and
        // the two drift apart once the time scale is 0.
        double time;
        double realTime;
    };
    std::vector<Event> events;

    // A storedLevel of 0 writes nothing, so the game boots as if from a fresh store.
    explicit ShippedGame(int storedLevel = 0) {
        library.LoadOrThrow();
        platform::ContentLibrary::SetCurrent(&library);
        world = std::make_unique<testsupport::TestWorld>();
        // The level has to be in the store before the manager scene loads, because the level texts
        // are expected to be right straight after the boot.
        if (storedLevel > 0) world->prefs().SetInt("Level", storedLevel);
        world->engine().scenes().LoadSceneAsync("ManagerScene", platform::LoadSceneMode::Single);
        world->Advance(1.0);
        main = MainManager::Existing();
        menu = main ? main->MenuManager() : nullptr;
        // Without a menu there is nothing to listen to; returning here lets the test report the
        // failure through its own assertion instead of crashing.
        if (!menu) return;
        auto* bus = main->EventManager();
        // Listening starts after the boot second, so events raised during the boot are not in the
        // record and counts start at zero.
        bus->Register(EventTypes::LoadSceneStart, Listener::Of<&ShippedGame::LoadStart>(this));
        bus->Register(EventTypes::LevelFinish, Listener::Of<&ShippedGame::Finish>(this));
        bus->Register(EventTypes::LevelRestart, Listener::Of<&ShippedGame::Restart>(this));
        bus->Register(EventTypes::DeleteSave, Listener::Of<&ShippedGame::DeleteSave>(this));
    }
    ~ShippedGame() {
        // The manager is looked up again rather than taken from main, so a manager that is already
        // gone, or never came up, is simply skipped.
        if (MainManager* m = MainManager::Existing(); m && m->EventManager()) {
            auto* bus = m->EventManager();
            bus->Unregister(EventTypes::LoadSceneStart, Listener::Of<&ShippedGame::LoadStart>(this));
            bus->Unregister(EventTypes::LevelFinish, Listener::Of<&ShippedGame::Finish>(this));
            bus->Unregister(EventTypes::LevelRestart, Listener::Of<&ShippedGame::Restart>(this));
            bus->Unregister(EventTypes::DeleteSave, Listener::Of<&ShippedGame::DeleteSave>(this));
        }
        // The time scale is static state. A test that paused the game and stopped at a failed
        // assertion would otherwise leave the next test paused.
        platform::Time::SetTimeScale(1.0f);
        // The world goes while the content library is still current, and only then is the library
        // withdrawn; the reverse order would tear scenes down with no current content.
        world.reset();
        platform::ContentLibrary::SetCurrent(nullptr);
    }
    void Record(std::string what) {
        events.push_back({std::move(what), platform::Time::GameTimePrecise(), platform::Time::RealTimePrecise()});
    }
    void LoadStart(EventArgs* args) {
        // The cast yields null for null arguments or for another argument type, and both are
        // recorded as "false". "LoadSceneStart true" therefore means a BoolArgs that really held
        // true: a load after a finished level, not a restart.
        auto* finish = dynamic_cast<BoolArgs*>(args);
        Record(std::string("LoadSceneStart ") + (finish && finish->value ? "true" : "false"));
    }
    void Finish(EventArgs*) { Record("LevelFinish"); }
    void Restart(EventArgs*) { Record("LevelRestart"); }
    void DeleteSave(EventArgs*) { Record("DeleteSave"); }
    int Count(const std::string& what) const {
        int n = 0;
        // The comparison adds 1 or 0. The text must match exactly, so "LoadSceneStart" without its
        // " true" or " false" counts nothing.
        for (const Event& e : events) n += e.what == what;
        return n;
    }
    // Gives null when nothing matches, so callers assert the count first. The pointer goes into
    // the events vector and may dangle after the next recorded event; read it before advancing
    // again.
    const Event* First(const std::string& what) const {
        for (const Event& e : events)
            if (e.what == what) return &e;
        return nullptr;
    }

    GamePanel& Game() const { return *menu->GamePanel(); }
    platform::UiGroup& GroupOf(PanelManager* panel) const { return *panel->canvasGroup.Get(); }
    bool Shown(PanelManager* panel) const {
        const platform::UiGroup& g = GroupOf(panel);
        // Opacity alone is not enough, since a panel counts as shown when it can also be used. A
        // panel that is fading out fails on its opacity even while it is still interactive.
        return g.alpha >= 1.0f && g.interactable;
    }
    void Advance(double seconds) { world->Advance(seconds); }
};

}  // namespace

TEST(Menus, TheShippedManagerSceneShowsTheGamePanelWithItsCountersAndHidesTheOthers) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    EXPECT_TRUE(g.Shown(&g.Game()));
    EXPECT_FLOAT_EQ(g.GroupOf(g.menu->FailPanel()).alpha, 0.0f);
    EXPECT_FLOAT_EQ(g.GroupOf(g.menu->SuccessPanel()).alpha, 0.0f);
    ASSERT_EQ(g.Game().currencyPanels.size(), 1u) << "one counter per currency";
    CurrencyUI* coins = g.Game().CounterOf(0);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->gameObject().transform().parent(), g.Game().currencyParent.Get());
    EXPECT_EQ(coins->currencyAmountText->text, "0");
    EXPECT_TRUE(g.Game().restartButton->activeSelf()) << "shown at LevelStart";
    // A loaded level shows what the player owns.
    g.main->CurrencyManager()->currencies[0].currencyAmount = 37;
    g.main->EventManager()->InvokeEvent(EventTypes::LevelLoaded, nullptr);
    EXPECT_EQ(coins->currencyAmountText->text, "37");
    EXPECT_EQ(g.world->logs().CountLevel(platform::LogLevel::Error), 0u) << g.world->logs().Text();
}

TEST(Menus, TheLevelTextsShowTheStoredLevelPlusOneAndPlusTwo) {
    // The stored level counts from 0 and the screen from 1: a stored 4 shows as level 5 with 6 as
    // the next one.
    ShippedGame g(4);
    ASSERT_NE(g.menu, nullptr);
    EXPECT_EQ(g.Game().levelText->text, "5");
    EXPECT_EQ(g.Game().nextLevelText->text, "6");
}

// A store can hold any int; the level a saturated "Level" shows, and the counts a win and a
// next-level press make from there, stay right instead of wrapping.
TEST(Menus, AStoreAtTheLargestLevelShowsAndCountsWithoutWrapping) {
    constexpr int kTop = std::numeric_limits<int>::max();
    const struct {
        int stored;
        const char* shown;
        // The expected texts go past the int range: for a stored 2147483646 the next level is
        // 2147483648, which int arithmetic could not reach. They are kept as strings for that
        // reason.
        const char* next;
    } cases[] = {{kTop - 1, "2147483647", "2147483648"}, {kTop, "2147483648", "2147483649"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new game per case, because the level texts come from the store at boot.
        ShippedGame g(c.stored);
        ASSERT_NE(g.menu, nullptr);
        EXPECT_EQ(g.Game().levelText->text, c.shown);
        EXPECT_EQ(g.Game().nextLevelText->text, c.next);
        // The win counts in "Level" and the button in "LEVEL_", so both keys must start at the
        // case's value. From kTop - 1 each goes up by one to kTop; from kTop each stays there.
        g.world->prefs().SetInt("LEVEL_", c.stored);
        EventRunner::LevelSuccess();
        EXPECT_EQ(g.world->prefs().GetInt("Level", 0), kTop);
        // The win panel needs time to appear and fade in before its button accepts a press.
        g.Advance(2.5);
        ASSERT_TRUE(platform::UiButtons::PressByName("NextLevelButton"));
        EXPECT_EQ(g.world->prefs().GetInt("LEVEL_", 0), kTop);
    }
}

TEST(Menus, AFailureShowsTheFailPanelAfterItsDelayAndALaterSuccessShowsNothingMore) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    EventRunner::LevelFail();
    EXPECT_FALSE(g.Game().restartButton->activeSelf());
    // The success comes while the fail panel is still waiting for its delay, which is when a
    // second outcome could most easily replace the first.
    EventRunner::LevelSuccess();
    // The checks sit on both sides of the 1.5 s delay: at 1.45 s the panel is still transparent,
    // at 1.55 s its fade has begun, and at 2.55 s it is fully shown.
    g.Advance(1.45);
    EXPECT_FLOAT_EQ(g.GroupOf(g.menu->FailPanel()).alpha, 0.0f) << "failPanelAppearTime is 1.5 s";
    g.Advance(0.1);
    EXPECT_GT(g.GroupOf(g.menu->FailPanel()).alpha, 0.0f);
    g.Advance(1.0);
    EXPECT_TRUE(g.Shown(g.menu->FailPanel()));
    EXPECT_FLOAT_EQ(g.GroupOf(g.menu->SuccessPanel()).alpha, 0.0f) << "only the first outcome counts";
    EXPECT_FLOAT_EQ(g.GroupOf(&g.Game()).alpha, 0.0f) << "the game panel faded out";
    EXPECT_FALSE(g.menu->incBuyPanel->activeSelf());
    EXPECT_TRUE(g.world->logs().Contains("Fail"));
    // Both words are in the log, so the late success was raised and noticed; it just did not bring
    // up a panel.
    EXPECT_TRUE(g.world->logs().Contains("Success"));
}

TEST(Menus, TheNextLevelButtonCountsAtOnceStartsTheLoadHalfASecondLaterAndActsOncePerAppearance) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    EventRunner::LevelSuccess();
    EXPECT_FALSE(platform::UiButtons::PressByName("NextLevelButton")) << "not pressable before the panel is shown";
    g.Advance(2.5);
    ASSERT_TRUE(g.Shown(g.menu->SuccessPanel()));
    EXPECT_TRUE(g.menu->incBuyPanel->activeSelf());
    const double pressedAt = platform::Time::GameTimePrecise();
    ASSERT_TRUE(platform::UiButtons::PressByName("NextLevelButton"));
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(g.world->prefs().GetInt("LEVEL_", -1), 1) << "counted at once";
    EXPECT_EQ(g.Count("DeleteSave"), 1);
    // A second press while the panel fades out does nothing.
    g.Advance(0.1);
    // The result is ignored on purpose. A panel stays interactive while it fades out, so the
    // button may still take the press; what matters is that the count does not move.
    platform::UiButtons::PressByName("NextLevelButton");
    EXPECT_EQ(g.world->prefs().GetInt("LEVEL_", -1), 1);
    EXPECT_FALSE(g.Shown(g.menu->SuccessPanel())) << "the panel fades out at the press";
    // This makes 0.4 s since the press, still short of the half second. The next wait reaches 0.6
    // s, by which time the load must have started.
    g.Advance(0.3);
    EXPECT_EQ(g.Count("LoadSceneStart true"), 0);
    g.Advance(0.2);
    ASSERT_EQ(g.Count("LoadSceneStart true"), 1);
    // Uses the time recorded when the event was raised, not the time of this check, so the 0.1 s
    // steps of the test do not blur the result.
    EXPECT_NEAR(g.First("LoadSceneStart true")->time - pressedAt, 0.5, 0.02);
    EXPECT_EQ(g.Count("DeleteSave"), 2);
    g.Advance(0.6);
    EXPECT_EQ(g.Count("LevelFinish"), 1) << "the circle closed and finished the level once";
    // Long enough for the new level to load and for a stray second event to turn up; the counts
    // below must be unchanged.
    g.Advance(3.0);
    EXPECT_EQ(g.Count("LoadSceneStart true"), 1);
    EXPECT_EQ(g.Count("LevelFinish"), 1);
    EXPECT_EQ(g.world->prefs().GetInt("Level", -1), 1);
    EXPECT_TRUE(g.Shown(&g.Game())) << "back on the game panel";
    EXPECT_FALSE(g.menu->incBuyPanel->activeSelf());

    // The next level's win: the button acts again.
    EventRunner::LevelSuccess();
    g.Advance(2.5);
    ASSERT_TRUE(platform::UiButtons::PressByName("NextLevelButton"));
    EXPECT_EQ(g.world->prefs().GetInt("LEVEL_", -1), 2);
}

TEST(Menus, TheFailPanelsRestartWaitsPointTwoSecondsOfRealTimeAndTheCloseCompletesWhilePaused) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    EventRunner::LevelFail();
    g.Advance(2.5);
    ASSERT_TRUE(g.Shown(g.menu->FailPanel()));
    // Paused only after the panel is fully shown, because the panel fades themselves run on scaled
    // time and would stand still.
    platform::Time::SetTimeScale(0.0f);
    const double pressedAt = platform::Time::RealTimePrecise();
    ASSERT_TRUE(platform::UiButtons::PressByName("FailRestartButton"));
    // The second press is always attempted. The check fails only if that press was accepted and
    // also brought DeleteSave above one; an accepted press without effect is fine.
    EXPECT_FALSE(platform::UiButtons::PressByName("FailRestartButton") && g.Count("DeleteSave") > 1);
    // At 0.15 s the 0.2 s wait is not over, at 0.25 s it is. The world still advances real time
    // while game time stands still.
    g.Advance(0.15);
    EXPECT_EQ(g.Count("LoadSceneStart false"), 0);
    g.Advance(0.1);
    ASSERT_EQ(g.Count("LoadSceneStart false"), 1) << "real time: it goes on while paused";
    EXPECT_NEAR(g.First("LoadSceneStart false")->realTime - pressedAt, 0.2, 0.02);
    g.Advance(0.6);
    EXPECT_EQ(g.Count("LevelRestart"), 1) << "the circle closes in real time";
    EXPECT_EQ(g.Count("LevelFinish"), 0);
    EXPECT_EQ(g.world->prefs().GetInt("LEVEL_", 0), 0);
    // Game time runs again, so anything that had been waiting on it would now fire and show up as
    // a second restart.
    platform::Time::SetTimeScale(1.0f);
    g.Advance(3.0);
    EXPECT_EQ(g.Count("LevelRestart"), 1);
    EXPECT_EQ(g.world->prefs().GetInt("Level", 0), 0) << "a restart keeps the level";
}

TEST(Menus, TheStartButtonStartsTheLevelOnceAfterPointTwoSeconds) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    int starts = 0;
    struct Counter {
        int* n;
        // Registered after the boot, so a LevelStart raised while the first level loaded is not
        // counted.
        void On(EventArgs*) { ++*n; }
    } counter{&starts};
    g.main->EventManager()->Register(EventTypes::LevelStart, Listener::Of<&Counter::On>(&counter));
    // Two calls in the same frame stand for a double tap. One start must come out of them, and the
    // call made after the start must add none.
    g.Game().HandleStartPlaying();
    g.Game().HandleStartPlaying();
    g.Advance(0.15);
    EXPECT_EQ(starts, 0);
    g.Advance(0.1);
    EXPECT_EQ(starts, 1);
    g.Game().HandleStartPlaying();
    g.Advance(0.5);
    EXPECT_EQ(starts, 1) << "one start per level";
    // The counter is a local that dies before g does, so the bus must let go of it here or keep a
    // pointer to a dead object during teardown.
    g.main->EventManager()->Unregister(EventTypes::LevelStart, Listener::Of<&Counter::On>(&counter));
}

TEST(Menus, TheVibrationToggleFlipsTheStoredSettingAndItsIcon) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    // The setting is 0 or 1, and 1 - first is the other value. Reading it first keeps the test
    // independent of the shipped default.
    const int first = g.world->prefs().GetInt("VibrationState", 1);
    ASSERT_TRUE(platform::UiButtons::PressByName("VibButton"));
    EXPECT_EQ(g.world->prefs().GetInt("VibrationState", -1), 1 - first);
    const std::string afterOne = g.Game().vibImage->sprite->path();
    EXPECT_EQ(afterOne, first == 1 ? "ui/VibOff" : "ui/VibOn");
    ASSERT_TRUE(platform::UiButtons::PressByName("VibButton"));
    EXPECT_EQ(g.world->prefs().GetInt("VibrationState", -1), first);
    EXPECT_EQ(g.Game().vibImage->sprite->path(), first == 1 ? "ui/VibOn" : "ui/VibOff");
}

TEST(Menus, TurretModeShowsTheLeaveButtonAndLeavingDoesNotTouchTheEnterButton) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    // Switched on by hand so that the event has something to hide; an enter button that was
    // already inactive would prove nothing.
    g.Game().TurretIn->SetActive(true);
    BoolArgs in(true);
    EventRunner::TurretModeActive(&in);
    EXPECT_TRUE(g.Game().SwitchButton->activeSelf());
    EXPECT_FALSE(g.Game().TurretIn->activeSelf());
    // Switched on again for the same reason: if leaving hid the enter button, the last check would
    // see it.
    g.Game().TurretIn->SetActive(true);
    ASSERT_TRUE(platform::UiButtons::PressByName("SwitchButton"));
    EXPECT_FALSE(g.Game().SwitchButton->activeSelf());
    EXPECT_TRUE(g.Game().TurretIn->activeSelf());
}

TEST(Menus, EarningIncrementallyCountsTheCoinCounterUpToTheNewTotal) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    CurrencyUI* coins = g.Game().CounterOf(0);
    ASSERT_NE(coins, nullptr);
    EventRunner::EarnCurrency(0, 100, true);
    std::vector<int> shown;
    // Samples 40 frames of 1/60 s, about 0.67 s. The first sample must lie strictly between 0 and
    // 100, later ones may never drop, and the last must be the full 100.
    for (int i = 0; i < 40; ++i) {
        g.Advance(1.0 / 60.0);
        shown.push_back(coins->currencyAmount);
    }
    EXPECT_GT(shown.front(), 0);
    EXPECT_LT(shown.front(), 100) << "counts, does not jump";
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_EQ(coins->currencyAmountText->text, "100");
    EXPECT_FALSE(coins->IsCounting());

    // No time passes between this call and the check, so a counter that still counted up would
    // show 100 here rather than 105.
    EventRunner::EarnCurrency(0, 5, false);
    EXPECT_EQ(coins->currencyAmountText->text, "105") << "at once";
}

TEST(Menus, ATouchedCoinFliesItsIconToTheCounterAndCreditsOnceAfterOnePointFourSeconds) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    // The test scene went with the single load of the manager scene: the coin lies in the level.
    platform::SceneObject& coin = platform::SceneObject::Create("Coin");
    auto* renderer = coin.AddComponent<platform::MeshRenderer>().Get();
    auto* element = coin.AddComponent<Orbek::Managers::Currencies::CurrencyElement>().Get();
    EXPECT_EQ(element->meshRenderer.Get(), renderer) << "its own renderer, found when it is created";
    element->increasingAmount = 7;
    // Two touches before any time passes. The child count below shows one flying icon rather than
    // two, and the final amount is 7 rather than 14.
    element->Fly();
    element->Fly();
    EXPECT_FALSE(renderer->enabled()) << "the touch hides the coin";
    EXPECT_TRUE(coin.activeSelf());
    CurrencyUI* counter = g.Game().CounterOf(0);
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->gameObject().transform().childCount(), 3u) << "icon, amount and the flying icon";
    // A handle rather than a plain pointer, because the end of the test asks whether the object
    // still exists: a pooled icon is inactive but alive.
    platform::Handle<platform::SceneObject> flying = &counter->gameObject().transform().GetChild(2)->gameObject();
    ASSERT_TRUE(flying && flying->activeSelf());
    platform::UiRect* flyingRect = flying->GetComponent<platform::UiRect>();
    const float startDistance = glm::length(flyingRect->anchoredPosition);
    // A value the currency cannot have here, so the following check proves that TryGetAmount
    // really wrote to it.
    std::int32_t coins = -1;
    // The credit is due at 1.4 s: at 1.35 s the amount is still 0, at 1.45 s it is 7 and the coin
    // object is switched off.
    g.Advance(1.35);
    ASSERT_TRUE(g.main->CurrencyManager()->TryGetAmount(0, coins));
    EXPECT_EQ(coins, 0);
    EXPECT_TRUE(coin.activeSelf());
    EXPECT_LT(glm::length(flyingRect->anchoredPosition), startDistance) << "on its way to the counter";
    g.Advance(0.1);
    ASSERT_TRUE(g.main->CurrencyManager()->TryGetAmount(0, coins));
    EXPECT_EQ(coins, 7);
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_TRUE(counter->IsCounting()) << "credited counting up";
    g.Advance(1.0);
    ASSERT_TRUE(g.main->CurrencyManager()->TryGetAmount(0, coins));
    EXPECT_EQ(coins, 7) << "a coin touched twice credits once";
    EXPECT_EQ(counter->currencyAmountText->text, "7");
    EXPECT_TRUE(flying && !flying->activeSelf()) << "the icon arrived and went back to its pool";
}

TEST(Menus, APointerPressOnAButtonNeverReachesTheWalkingInput) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    int holds = 0;
    struct Counter {
        int* n;
        void On(EventArgs*) { ++*n; }
    } counter{&holds};
    auto* bus = g.main->EventManager();
    bus->Register(EventTypes::OnHoldStart, Listener::Of<&Counter::On>(&counter));
    // Hold start and stationary hold feed the same counter, so either one leaking through the
    // button makes it non-zero.
    bus->RegisterOnStationary(Listener::Of<&Counter::On>(&counter));
    const int first = g.world->prefs().GetInt("VibrationState", 1);
    const glm::vec2 onButton = g.Game().vibImage->GetComponent<platform::UiRect>()->screenPivot();
    platform::InputFeed::PressPointer(onButton);
    // One frame per pointer change, so that press, move and release are seen separately. The 2
    // unit move is small enough that the release still counts as a click.
    g.world->Step();
    platform::InputFeed::MovePointer(onButton + glm::vec2(2.0f, 0.0f));
    g.world->Step();
    platform::InputFeed::ReleasePointer(onButton + glm::vec2(2.0f, 0.0f));
    g.world->Step();
    EXPECT_EQ(holds, 0) << "the press belonged to the button";
    EXPECT_EQ(g.world->prefs().GetInt("VibrationState", -1), 1 - first) << "and clicked it";

    // The counter-check: the same listeners must hear a press away from the button, otherwise the
    // zero above could just mean that they never hear anything.
    const glm::vec2 inTheWorld(640.0f, 300.0f);
    platform::InputFeed::PressPointer(inTheWorld);
    g.world->Step();
    platform::InputFeed::ReleasePointer(inTheWorld);
    g.world->Step();
    EXPECT_GT(holds, 0) << "a press on the world walks";
    bus->Unregister(EventTypes::OnHoldStart, Listener::Of<&Counter::On>(&counter));
    bus->UnregisterOnStationary(Listener::Of<&Counter::On>(&counter));
}
TEST(Menus, TheShippedLevelGoesLiveOnItsGameplayCameraAndTheBrainFollowsIt) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    auto& scenes = g.world->engine().scenes();
    platform::CameraBrain* brain = scenes.FindObjectOfType<platform::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    // Leaves time for the blend to the gameplay camera to end; during a blend the brain would
    // stand between two cameras and the position check would fail.
    g.Advance(3.0);
    platform::VirtualCamera* live = brain->activeVirtualCamera().Get();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->gameObject().GetName(), "GameplayCam");
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(glm::length(brain->gameObject().transform().position() - live->gameObject().transform().position()),
                0.0f, 1e-3f);
}

TEST(Menus, TheGamePanelsRestartRestartsOnceAndTheButtonReturnsFourSecondsAfterTheChangeBegan) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    g.Advance(1.0);  // the level loader's finish, a second after the load, has opened the circle
    g.events.clear();
    ASSERT_TRUE(platform::UiButtons::PressByName("RestartButton"));
    // A second press in the same frame; the single LoadSceneStart below shows that it starts no
    // second restart.
    platform::UiButtons::PressByName("RestartButton");
    g.Advance(0.1);
    EXPECT_EQ(g.Count("LoadSceneStart false"), 1) << "one restart per press of a level";
    EXPECT_EQ(g.Count("DeleteSave"), 2);
    g.Advance(0.6);
    ASSERT_EQ(g.Count("LevelRestart"), 1);
    // Real time, to match the clock that the loop below waits on.
    const double restartedAt = g.First("LevelRestart")->realTime;
    g.Advance(1.0);
    EXPECT_TRUE(g.Game().restartButton->activeSelf()) << "the reloaded level started at once and showed it";
    // The reloaded level has already shown the button, so it is hidden by hand to make the timed
    // return visible. The loop stops shortly after 3.9 s, before the 4 s are up, and the 0.2 s
    // that follow carry the time past them.
    g.Game().restartButton->SetActive(false);
    while (platform::Time::RealTimePrecise() < restartedAt + 3.9) g.Advance(0.05);
    EXPECT_FALSE(g.Game().restartButton->activeSelf());
    g.Advance(0.2);
    EXPECT_TRUE(g.Game().restartButton->activeSelf());
    ASSERT_TRUE(platform::UiButtons::PressByName("RestartButton"));
    g.Advance(0.1);
    EXPECT_EQ(g.Count("LoadSceneStart false"), 2) << "the next level's press acts again";
}

TEST(Menus, ARestartSwallowedByTheLoadersLateOpeningCanBePressedAgain) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    // Within the second after a load the loader's finish opens the circle over the restart's close.
    ASSERT_TRUE(platform::UiButtons::PressByName("RestartButton"));
    g.Advance(1.0);
    ASSERT_EQ(g.Count("LoadSceneStart false"), 1);
    // The load start was announced but the level never changed, so the button cannot rely on a
    // level change to become pressable again.
    EXPECT_EQ(g.Count("LevelRestart"), 0) << "the open cancelled the close";
    ASSERT_TRUE(platform::UiButtons::PressByName("RestartButton"));
    g.Advance(1.0);
    EXPECT_EQ(g.Count("LoadSceneStart false"), 2);
    EXPECT_EQ(g.Count("LevelRestart"), 1);
}

TEST(Menus, WithATapControllerTheTapHintShowsAfterEveryLevelChangeAndPressingItStartsTheLevel) {
    ShippedGame g;
    ASSERT_NE(g.menu, nullptr);
    g.main->EditorGameSettings()->controllerType = Orbek::Managers::ControllerType::Tap;
    // The panels are found by position: index 0 is the tap hint and index 1 the hold hint.
    platform::SceneObject* tap = g.Game().tutorialPanels.at(0).Get();
    platform::SceneObject* hold = g.Game().tutorialPanels.at(1).Get();
    ASSERT_TRUE(tap && hold);
    EXPECT_FALSE(tap->activeSelf());
    EventRunner::LevelRestart();
    EXPECT_TRUE(tap->activeSelf());
    EXPECT_FALSE(hold->activeSelf());
    g.Advance(2.0);  // the level reloads and waits for its start
    int starts = 0;
    struct Counter {
        int* n;
        void On(EventArgs*) { ++*n; }
    } counter{&starts};
    g.main->EventManager()->Register(EventTypes::LevelStart, Listener::Of<&Counter::On>(&counter));
    EXPECT_EQ(starts, 0);
    ASSERT_TRUE(platform::UiButtons::PressByName("TutorialTap"));
    // Longer than the 0.2 s that a start takes after its press.
    g.Advance(0.3);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(tap->activeSelf()) << "hidden at the start";
    g.main->EventManager()->Unregister(EventTypes::LevelStart, Listener::Of<&Counter::On>(&counter));
    g.main->EditorGameSettings()->controllerType = Orbek::Managers::ControllerType::None;
}
