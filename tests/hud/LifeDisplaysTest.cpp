#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "enemies/ILife.h"
#include "framework/boot/MainManager.h"
#include "hud/DamageNumberFades.h"
#include "hud/UIDamageviewer.h"
#include "hud/UILifeBarUpdater.h"
#include "platform/cameras/Camera.h"
#include "platform/input/InputFeed.h"
#include "platform/loop/Time.h"
#include "platform/rendering/WorldLabel.h"
#include "platform/rendering/WorldLabelList.h"
#include "platform/ui/UiImage.h"
#include "services/SettingsManager.h"
#include "support/TestWorld.h"

using namespace Orbek::Strondel;

namespace {

// A life with a settable health; it calls its displays as an enemy or the boss does.
class FakeLife : public platform::Behaviour, public ILife {
public:
    float maximum = 100.0f;
    float health = 100.0f;
    float total = 0.0f;
    // Entries are added and never removed, so the size counts all registrations ever made, and the
    // callback of a destroyed display is still called.
    std::vector<OnLifeChange> watchers;

    void RegisterOnLifeChange(OnLifeChange call) override { watchers.push_back(std::move(call)); }
    void Setup() override {}
    void GetDamage(float damage) override {
        // Both values change before the watchers run, because the displays read them back during
        // the call. Health is not held at zero and may go negative.
        total += damage;
        health -= damage;
        Changed();
    }
    float GetTotalDamageTaken() override { return total; }
    float GetHealt() override { return health; }
    float GetHealtPercent() override { return health / maximum; }
    // Neither this nor Heal tells the watchers; a test that uses them has to call Changed itself.
    void SetHealt(float h) override { health = h; }
    void Heal(float h) override { health += h; }
    bool IsDead() override { return health <= 0.0f; }
    void Die() override {}
    void Changed() {
        // Goes by index because a registration made during the loop could move the vector's
        // storage and invalidate iterators.
        for (std::size_t i = 0; i < watchers.size(); ++i) watchers[i]();
    }
};

platform::Gradient WhiteToRed() {
    // Only green and blue fall, from 1 to 0, so the green channel equals one minus the missing
    // health: 0.3 missing gives 0.7. Opacity is 1 at both ends, which leaves fading to the
    // display.
    return platform::Gradient({{0.0f, {1.0f, 1.0f, 1.0f}}, {1.0f, {1.0f, 0.0f, 0.0f}}}, {{0.0f, 1.0f}, {1.0f, 1.0f}});
}

struct Displays {
    testsupport::TestWorld world;
    platform::SceneObject& enemy = world.Make("Enemy");
    FakeLife& life = *enemy.AddComponent<FakeLife>();
    platform::SceneObject& numberObject = world.Make("Number", &enemy);
    platform::WorldLabel& label = *numberObject.AddComponent<platform::WorldLabel>();
    UIDamageviewer* viewer = nullptr;

    Displays() {
        auto handle = numberObject.AddComponent<UIDamageviewer>();
        viewer = handle.Get();
        viewer->LifeHandlerObject = &enemy;
        viewer->TextColor = WhiteToRed();
        viewer->Outtext = &label;
        viewer->OnSceneLoadComplete();
    }
    // As drawn now: a fading label's colour is worked out from the time.
    float alpha() const { return label.ShownColor(platform::Time::GameTimePrecise()).w; }
};

}  // namespace

TEST(UIDamageviewer, ShowsTheTotalDamageAsAWholeNumberColouredByTheMissingHealth) {
    struct Case {
        float total;
        const char* text;
    };
    // Halves round up: 12.5 gives 13, where rounding to the nearest even number would give 12.
    const Case cases[] = {{12.4f, "12"}, {12.6f, "13"}, {0.0f, "0"}, {12.5f, "13"}};
    for (const Case& c : cases) {
        Displays d;
        d.life.GetDamage(c.total);
        EXPECT_EQ(d.label.text, c.text) << c.total;
        EXPECT_FLOAT_EQ(d.viewer->finalProgress, c.total / 100.0f);
        EXPECT_FLOAT_EQ(d.label.color.y, 1.0f - c.total / 100.0f) << "white towards red as health goes";
        EXPECT_FLOAT_EQ(d.alpha(), 1.0f);
    }
}

TEST(UIDamageviewer, StaysBrightForASecondThenFadesByATenthPerSecondDownTo005) {
    Displays d;
    d.life.GetDamage(5.0f);
    d.world.Advance(0.95);
    EXPECT_FLOAT_EQ(d.alpha(), 1.0f);
    EXPECT_FALSE(d.viewer->fadeRun);
    // Two seconds after the hit: one of waiting and one of fading at 0.1 a second, hence 0.9. Four
    // more seconds bring it to 0.5.
    d.world.Advance(1.05);
    EXPECT_TRUE(d.viewer->fadeRun);
    EXPECT_NEAR(d.alpha(), 0.9f, 0.01f);
    d.world.Advance(4.0);
    EXPECT_NEAR(d.alpha(), 0.5f, 0.01f);
    // Twelve seconds after the hit. The fade needed 9.5 seconds to go from 1 to 0.05, so it ended
    // at 10.5.
    d.world.Advance(6.0);
    EXPECT_LE(d.alpha(), 0.05f);
    EXPECT_GT(d.alpha(), 0.04f) << "the fade stops at 0.05";
    EXPECT_FALSE(d.viewer->fadeRun);
    EXPECT_EQ(DamageNumberFades::Count(), 0u) << "a finished fade leaves the list";
    EXPECT_FALSE(d.label.enabled()) << "and its label leaves the draw list";

    // A hit while fading restores full colour and restarts the one-second wait.
    d.life.GetDamage(1.0f);
    EXPECT_FLOAT_EQ(d.alpha(), 1.0f);
    EXPECT_TRUE(d.label.enabled());
    EXPECT_EQ(d.label.text, "6");
    // Still inside the new one-second wait, so the earlier fade must not have left anything
    // running.
    d.world.Advance(0.9);
    EXPECT_FLOAT_EQ(d.alpha(), 1.0f);
}

TEST(UIDamageviewer, OverlappingHitsFadeOnceFromOneSecondAfterTheLastHit) {
    Displays d;
    d.life.GetDamage(1.0f);
    d.world.Advance(0.5);
    d.life.GetDamage(1.0f);
    d.world.Advance(0.95);  // 1.45 s: the first hit's wait is over, but not the second's
    EXPECT_FLOAT_EQ(d.alpha(), 1.0f) << "the first hit's fade must not run";
    d.world.Advance(1.05);  // 2.5 s: one second of fading
    // The second hit came at 0.5 s, so its fade starts at 1.5 s and has run for one second. A fade
    // counted from the first hit would already be at 0.85, outside the tolerance.
    EXPECT_NEAR(d.alpha(), 0.9f, 0.01f) << "one fade, not two at once";
    EXPECT_EQ(DamageNumberFades::Count(), 1u);
}

TEST(UIDamageviewer, TheDrawListShowsTheFadeAndADeactivatedNumberStopsWhereItGot) {
    Displays d;
    platform::Camera& camera = d.world.MakeWith<platform::Camera>("Camera");
    camera.transform().SetPosition({0.0f, 2.0f, -8.0f});
    platform::InputFeed::SetScreenSize(640, 360);
    d.life.GetDamage(5.0f);
    d.world.Advance(5.0);  // four seconds of fading
    platform::WorldLabelList list;
    list.Build(camera);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_NEAR(list.items()[0].color.w, 0.6f, 0.01f) << "drawn as faded as it is";
    d.numberObject.SetActive(false);
    // Had the fade gone on while the object was inactive, it would be at 0.2 by now.
    d.world.Advance(4.0);
    d.numberObject.SetActive(true);
    EXPECT_NEAR(d.alpha(), 0.6f, 0.01f) << "the fade stopped with its object";
    EXPECT_FALSE(d.viewer->fadeRun);
    EXPECT_TRUE(d.label.enabled());
    EXPECT_EQ(DamageNumberFades::Count(), 0u);
    // Long enough for a resumed fade to get from 0.6 to its floor, which takes 5.5 seconds.
    d.world.Advance(8.0);
    EXPECT_NEAR(d.alpha(), 0.6f, 0.01f) << "and does not come back by itself";
}

TEST(UIDamageviewer, AnInactiveNumberRedrawsButDoesNotFadeAndRegistersOnlyOnce) {
    Displays d;
    for (int i = 0; i < 3; ++i) {
        // Each round is another enable, and one that registered again would add a watcher.
        d.viewer->SetEnabled(false);
        d.viewer->SetEnabled(true);
    }
    EXPECT_EQ(d.life.watchers.size(), 1u) << "one registration however often it is enabled";
    d.numberObject.SetActive(false);
    // The life still calls a number whose object is inactive, so text and colour are current when
    // it is shown again.
    d.life.GetDamage(30.0f);
    EXPECT_EQ(d.label.text, "30");
    EXPECT_NEAR(d.label.color.y, 0.7f, 1e-5);
    EXPECT_EQ(DamageNumberFades::Count(), 0u);
    d.world.Advance(3.0);
    EXPECT_FLOAT_EQ(d.alpha(), 1.0f);
}

TEST(UIDamageviewer, ADestroyedNumberIsNoLongerCalledByItsLife) {
    Displays d;
    d.life.GetDamage(1.0f);
    d.world.engine().DestroyImmediate(d.numberObject);
    // The life still holds the callback, so the callback itself has to notice that its display is
    // gone. The two seconds after it would also bring out a fade left waiting from the first hit.
    d.life.GetDamage(1.0f);  // must not reach the destroyed display
    d.world.Advance(2.0);
    EXPECT_EQ(DamageNumberFades::Count(), 0u);
}

TEST(UILifeBarUpdater, TheBossBarShowsTheHealthFractionAndItsColour) {
    testsupport::TestWorld world;
    platform::SceneObject& boss = world.Make("Boss");
    FakeLife& life = *boss.AddComponent<FakeLife>();
    life.maximum = life.health = 1000.0f;
    platform::UiImage& image = world.MakeWith<platform::UiImage>("BossBar");
    auto& bar = *world.Make("BarUpdater").AddComponent<UILifeBarUpdater>();
    bar.LifeHolder = &boss;
    bar.colorChange = WhiteToRed();
    bar._Image = &image;
    // The bar was added before its fields were set, so switching it off and on gives it an enable
    // with LifeHolder in place.
    bar.SetEnabled(false);
    bar.SetEnabled(true);
    platform::SceneObject& numberObject = world.Make("BossNumber", &boss);
    platform::WorldLabel& label = *numberObject.AddComponent<platform::WorldLabel>();
    auto& number = *numberObject.AddComponent<UIDamageviewer>();
    number.LifeHandlerObject = &boss;
    number.Outtext = &label;
    number.OnSceneLoadComplete();

    life.GetDamage(250.0f);
    EXPECT_EQ(life.watchers.size(), 2u);
    // 750 of 1000 are left. The maximum is not 100 here, so using the raw health or damage as a
    // fraction would show.
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(image.color.y, 0.75f) << "the gradient at the missing quarter";
    EXPECT_EQ(label.text, "250");
}

TEST(UILifeBarUpdater, ABarWithNoPictureIgnoresChangesAndAWorldBarFollowsTheSetting) {
    testsupport::TestWorld world;
    Orbek::Managers::SettingsManager settings;
    Orbek::Managers::MainManager::Instance()->settingsManager = &settings;
    platform::SceneObject& enemy = world.Make("Enemy");
    FakeLife& life = *enemy.AddComponent<FakeLife>();
    auto& bare = *world.Make("Bare").AddComponent<UILifeBarUpdater>();
    bare.LifeHolder = &enemy;
    // Called by hand once LifeHolder is set, so that the bar can find the life and register.
    bare.OnEnable();
    platform::SceneObject& barObject = world.Make("Bar", &enemy);
    platform::WorldLabel& label = *barObject.AddComponent<platform::WorldLabel>();
    auto& bar = *barObject.AddComponent<UILifeBarUpdater>();
    bar.LifeHolder = &enemy;
    bar._Label = &label;
    bar.OnEnable();

    life.GetDamage(40.0f);  // the bare one does nothing, and says nothing
    EXPECT_FLOAT_EQ(label.bar, 0.6f);
    EXPECT_TRUE(label.enabled());
    settings.SetLifeBars(false);
    // The setting is checked after another hit, as that is when the bar redraws and hides its
    // label.
    life.GetDamage(10.0f);
    EXPECT_FALSE(label.enabled()) << "hidden while life bars are off";
    EXPECT_EQ(world.prefs().GetInt("Settings.LifeBars", -1), 0);
    EXPECT_EQ(life.watchers.size(), 2u) << "the bare bar listens but draws nothing";
}
