/*
 * Checks three timed pieces of the menus in small test worlds instead of the shipped game: the
 * panel fade, the closing and opening circle, and pause. Panel and Circle each build one scene
 * object with the script under test, and the tests call that script directly, advance the world
 * and read opacity, width or event counts. Panel fades follow scaled time while the circle follows
 * real time, so the two behave differently when the time scale is 0. That scale is static, so a
 * test that sets it to 0 has to bring it back to 1.
 */
#include <gtest/gtest.h>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/Listener.h"
#include "levelflow/LooneyToonsScript.h"
#include "levelflow/MenuManager.h"
#include "levelflow/PanelManager.h"
#include "levelflow/PauseController.h"
#include "platform/loop/Time.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Managers::Menu::PanelManager;

namespace {

// A hidden panel (opacity 0, not interactive) with the given fade times.
struct Panel {
    // Owns the scene objects that the two pointers below refer to, so they are valid as long as
    // the fixture lives.
    testsupport::TestWorld world;
    platform::UiGroup* group = nullptr;
    PanelManager* panel = nullptr;

    explicit Panel(float appear = 0.5f, float disappear = 0.5f) {
        platform::SceneObject& o = world.Make("Panel");
        group = o.AddComponent<platform::UiGroup>().Get();
        // Opacity, interaction and pointer blocking are set separately, so a test can tell which
        // of them a fade has changed.
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksPointer(false);
        panel = o.AddComponent<PanelManager>().Get();
        // The times are set before Initialize, so the panel never initialises with other values.
        panel->appearTime = appear;
        panel->disappearTime = disappear;
        panel->Initialize();
        world.Step();
    }
};

}  // namespace

TEST(PanelFade, APanelFadesInOverItsTimeAndBecomesInteractiveOnlyWhenFullyOpaque) {
    Panel p(0.5f);
    p.panel->Appear(nullptr);
    // With a fade of 0.5 s the three checks fall at 0.25 s (opacity about 0.5), 0.40 s (about 0.8)
    // and 0.55 s (finished).
    p.world.Advance(0.25);
    EXPECT_NEAR(p.group->alpha, 0.5f, 0.05f);
    EXPECT_FALSE(p.group->interactable);
    EXPECT_FALSE(p.group->blocksPointer);
    p.world.Advance(0.15);
    EXPECT_LT(p.group->alpha, 1.0f);
    EXPECT_FALSE(p.group->interactable) << "still fading";
    p.world.Advance(0.15);
    EXPECT_FLOAT_EQ(p.group->alpha, 1.0f);
    EXPECT_TRUE(p.group->interactable);
    EXPECT_TRUE(p.group->blocksPointer);
    EXPECT_FALSE(p.panel->IsFading());
}

TEST(PanelFade, AFadingOutPanelStaysInteractiveUntilFullyTransparent) {
    // An appear time of 0 gets the panel to fully shown without a wait, so the test measures the
    // fade-out alone.
    Panel p(0.0f, 0.5f);
    p.panel->Appear(nullptr);
    p.world.Step();
    ASSERT_TRUE(p.group->interactable);
    p.panel->Disappear();
    // At 0.4 s of 0.5 s about a fifth of the opacity is left and the panel still takes input; at
    // 0.6 s it is gone and takes none.
    p.world.Advance(0.4);
    EXPECT_GT(p.group->alpha, 0.0f);
    EXPECT_TRUE(p.group->interactable);
    p.world.Advance(0.2);
    EXPECT_FLOAT_EQ(p.group->alpha, 0.0f);
    EXPECT_FALSE(p.group->interactable);
    EXPECT_FALSE(p.group->blocksPointer);
}

TEST(PanelFade, FadesRunOnScaledTimeAndStandStillWhilePaused) {
    Panel p(0.5f);
    p.panel->Appear(nullptr);
    p.world.Advance(0.2);
    const float reached = p.group->alpha;
    platform::Time::SetTimeScale(0.0f);
    // Four times the whole fade. On real time it would have finished long ago, so an unchanged
    // opacity shows that it follows game time.
    p.world.Advance(2.0);
    EXPECT_FLOAT_EQ(p.group->alpha, reached);
    EXPECT_FALSE(p.group->interactable);
    platform::Time::SetTimeScale(1.0f);
    p.world.Advance(0.5);
    EXPECT_FLOAT_EQ(p.group->alpha, 1.0f);
    EXPECT_TRUE(p.group->interactable);
}

TEST(PanelFade, ASecondFadeReplacesTheRunningOneFromTheCurrentOpacity) {
    Panel p(0.5f, 0.5f);
    p.panel->Appear(nullptr);
    p.world.Advance(0.25);
    const float reached = p.group->alpha;
    p.panel->Disappear();
    p.world.Step();
    EXPECT_LT(p.group->alpha, reached) << "turned round where it stood";
    // The lower bound rules out a jump to transparent, and the check before it rules out starting
    // again from full opacity.
    EXPECT_GT(p.group->alpha, reached - 0.1f);
    // The speed stays that of a full fade: about 0.5 of opacity at 0.5 s per full fade takes 0.25
    // s, so 0.3 s is enough. A fade stretched over the whole 0.5 s would still be visible here.
    p.world.Advance(0.3);
    EXPECT_FLOAT_EQ(p.group->alpha, 0.0f);
    EXPECT_FALSE(p.group->interactable);
}

TEST(PanelFade, AFadeTimeOfZeroOrLessShowsOrHidesAtOnceInsteadOfDividingByZero) {
    for (float time : {0.0f, -1.0f}) {
        Panel p(time, time);
        // The world is not stepped before the checks, so the change has to happen inside the call
        // itself.
        p.panel->Appear(nullptr);
        EXPECT_FLOAT_EQ(p.group->alpha, 1.0f) << time;
        EXPECT_TRUE(p.group->interactable) << time;
        p.panel->Disappear();
        EXPECT_FLOAT_EQ(p.group->alpha, 0.0f) << time;
        EXPECT_FALSE(p.group->interactable) << time;
    }
}

TEST(PanelFade, AFadeAskedForWhileThePanelIsInactiveRunsWhenItBecomesActive) {
    Panel p(0.0f);
    p.panel->gameObject().SetActive(false);
    p.panel->Appear(nullptr);
    EXPECT_FLOAT_EQ(p.group->alpha, 0.0f);
    // The request was kept while the object was inactive and is carried out during this call,
    // again without a step.
    p.panel->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(p.group->alpha, 1.0f);
}

TEST(PanelFade, ThePressLatchLetsOnePressActPerAppearance) {
    Panel p(0.0f);
    p.panel->Appear(nullptr);
    EXPECT_TRUE(p.panel->TakePress());
    EXPECT_FALSE(p.panel->TakePress());
    // Appearing again re-arms the latch, even though the panel was never hidden in between.
    p.panel->Appear(nullptr);
    EXPECT_TRUE(p.panel->TakePress()) << "a new appearance";
    // The second way to re-arm it, for a panel that stays on screen across levels and so gets no
    // new appearance.
    p.panel->ReleasePress();
    EXPECT_TRUE(p.panel->TakePress()) << "released for the next level";
}

namespace {

// The transition on a 1000 × 800 circle, with the level events it raises counted.
struct Circle {
    testsupport::TestWorld world;
    MainManager* main = nullptr;
    platform::UiRect* rect = nullptr;
    LooneyToonsScript* script = nullptr;
    int finishes = 0;
    int restarts = 0;

    Circle() {
        main = MainManager::Instance();
        // The event manager must exist before the two listeners below can be registered.
        main->Initialize();
        main->EventManager()->Register(EventTypes::LevelFinish, Listener::Of<&Circle::Finished>(this));
        main->EventManager()->Register(EventTypes::LevelRestart, Listener::Of<&Circle::Restarted>(this));
        platform::SceneObject& o = world.Make("Circle");
        // Kept inactive while it is put together, so that the script first wakes with its size and
        // its rect in place. The open width of 1000 depends on that.
        o.SetActive(false);
        rect = o.AddComponent<platform::UiRect>().Get();
        rect->sizeDelta = {1000.0f, 800.0f};
        script = o.AddComponent<LooneyToonsScript>().Get();
        script->looneyToonsTransition = rect;
        o.SetActive(true);
    }
    ~Circle() {
        // The listeners point into this object. The world member is destroyed after this body has
        // run, so the bus is still there to unregister from.
        if (main && main->EventManager()) {
            main->EventManager()->Unregister(EventTypes::LevelFinish, Listener::Of<&Circle::Finished>(this));
            main->EventManager()->Unregister(EventTypes::LevelRestart, Listener::Of<&Circle::Restarted>(this));
        }
    }
    void Finished(EventArgs*) { ++finishes; }
    void Restarted(EventArgs*) { ++restarts; }
};

}  // namespace

TEST(ScreenTransition, TheCloseBringsTheWidthToZeroInItsTimeThenRaisesLevelFinishOnce) {
    Circle c;
    ASSERT_FLOAT_EQ(c.script->openWidth(), 1000.0f);
    // The flag chooses the event raised at the end: true for LevelFinish, false for LevelRestart.
    c.script->CloseTheCircle(0.5f, true);
    c.world.Advance(0.25);
    EXPECT_GT(c.rect->width(), 0.0f);
    EXPECT_LT(c.rect->width(), 1000.0f);
    EXPECT_FLOAT_EQ(c.rect->height(), 800.0f);
    EXPECT_EQ(c.finishes, 0);
    // Brings the total to 0.52 s, just past the 0.5 s close; the event must come with the width
    // reaching 0 and not before.
    c.world.Advance(0.27);
    EXPECT_FLOAT_EQ(c.rect->width(), 0.0f);
    EXPECT_FLOAT_EQ(c.rect->height(), 800.0f) << "only the width moves";
    EXPECT_EQ(c.finishes, 1);
    EXPECT_EQ(c.restarts, 0);
    c.world.Advance(2.0);
    EXPECT_EQ(c.finishes, 1);
}

TEST(ScreenTransition, ACloseForARestartRaisesLevelRestart) {
    Circle c;
    c.script->CloseTheCircle(0.3f, false);
    c.world.Advance(0.5);
    EXPECT_EQ(c.restarts, 1);
    EXPECT_EQ(c.finishes, 0);
}

TEST(ScreenTransition, AnOpenDuringACloseCancelsItAndGrowsBackFromWhereItStood) {
    Circle c;
    c.script->CloseTheCircle(0.5f, true);
    c.world.Advance(0.25);
    const float reached = c.rect->width();
    c.script->OpenTheCircle(0.5f);
    c.world.Step();
    EXPECT_GE(c.rect->width(), reached);
    // Runs well past the moment when the cancelled close would have ended, so an event it still
    // raised would be counted.
    c.world.Advance(1.0);
    EXPECT_FLOAT_EQ(c.rect->width(), 1000.0f);
    EXPECT_EQ(c.finishes, 0);
    EXPECT_EQ(c.restarts, 0);
}

TEST(ScreenTransition, TheTransitionRunsInRealTimeSoALevelChangeWhilePausedCompletes) {
    Circle c;
    platform::Time::SetTimeScale(0.0f);
    c.script->CloseTheCircle(0.5f, false);
    c.world.Advance(0.6);
    EXPECT_FLOAT_EQ(c.rect->width(), 0.0f);
    EXPECT_EQ(c.restarts, 1);
    // Undoes the pause, which would otherwise carry over into the tests that follow.
    platform::Time::SetTimeScale(1.0f);
}

TEST(PauseControl, PauseStopsGameTimeAndPlayRestartsItEvenWithNoLevelLoaded) {
    testsupport::TestWorld world;
    auto& pause = world.MakeWith<PauseController>("Pause");
    pause.Pause();
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.0f);
    const float before = platform::Time::GameTime();
    world.Advance(1.0);
    EXPECT_FLOAT_EQ(platform::Time::GameTime(), before);
    pause.OnPlay();
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1.0f);
    world.Advance(1.0);
    // Slightly less than the full second is asked for, leaving room for frame rounding.
    EXPECT_GT(platform::Time::GameTime(), before + 0.9f);
}
