/*
 * Tests the player's settings along their whole path: a setter limits the value, stores it in the
 * preferences and applies it to the audio gain or the render scale, and Initialize reads it back.
 * The fixture joins a settings object to the main manager and an event manager. The preferences
 * belong to the test world, so a second settings object made in the same world stands for the next
 * run of the game. Bad stored values are covered as well: they are replaced in memory but left
 * alone in the store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/cameras/RenderPipelineSettings.h"
#include "services/SettingsManager.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::SettingsManager;

namespace {

// Sets up just the parts of the main manager that the settings need, without its full Initialize.
// The main manager is given a plain pointer to settings, which this struct owns.
struct SettingsWorld {
    testsupport::TestWorld world;
    SettingsManager settings;
    SettingsWorld() {
        MainManager* main = MainManager::Instance();
        main->eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
        main->eventManager->Initialize();
        main->settingsManager = &settings;
    }
};

}  // namespace

TEST(PlayerSettings, EachSettingIsStoredUnderItsPrefixedKeyAndTheNextRunReadsIt) {
    struct Case {
        const char* name;
        float value;
        const char* key;
        float stored;
    };
    // The order matters: both volumes appear twice and the later row overwrites the earlier one,
    // so the next run finds 0.4 and 1.0. The first rows check the lower limit and NaN, which are
    // both stored as 0.
    const Case cases[] = {
        {"MasterVolume", -0.5f, "Settings.MasterVolume", 0.0f},  // clamped on the way in
        {"EffectsVolume", std::nanf(""), "Settings.EffectsVolume", 0.0f},
        {"MasterVolume", 0.4f, "Settings.MasterVolume", 0.4f},
        {"EffectsVolume", 1.7f, "Settings.EffectsVolume", 1.0f},  // clamped on the way in
        {"Muted", 1.0f, "Settings.Muted", 1.0f},
        {"MuteOnFocusLoss", 0.0f, "Settings.MuteOnFocusLoss", 0.0f},
        {"DamageNumbers", 0.0f, "Settings.DamageNumbers", 0.0f},
        {"LifeBars", 0.0f, "Settings.LifeBars", 0.0f},
        {"FixedRenderScale", 0.1f, "Settings.FixedRenderScale", SettingsManager::kMinFixedRenderScale},
        {"ScreenShake", 0.0f, "Settings.ScreenShake", 0.0f},
        {"ShowFrameRate", 1.0f, "Settings.ShowFrameRate", 1.0f},
    };
    SettingsWorld w;
    for (const Case& c : cases) {
        ASSERT_TRUE(w.settings.SetByName(c.name, c.value)) << c.name;
        ASSERT_TRUE(w.world.prefs().HasKey(c.key)) << c.key;
        // Some settings are stored as floats and others as ints, so the kind is looked up first
        // and both are compared as floats.
        const bool isFloat = w.world.prefs().KindOf(c.key) == platform::Prefs::Kind::Float;
        const float stored =
            isFloat ? w.world.prefs().GetFloat(c.key) : static_cast<float>(w.world.prefs().GetInt(c.key));
        EXPECT_FLOAT_EQ(stored, c.stored) << c.key;
    }
    // An unknown name is reported through the return value.
    EXPECT_FALSE(w.settings.SetByName("NoSuchSetting", 1.0f));

    SettingsManager next;  // the next run, on the same store
    next.Initialize();
    EXPECT_FLOAT_EQ(next.masterVolume, 0.4f);
    EXPECT_FLOAT_EQ(next.effectsVolume, 1.0f);
    EXPECT_TRUE(next.muted);
    EXPECT_FALSE(next.muteOnFocusLoss);
    EXPECT_FALSE(next.damageNumbers);
    EXPECT_FALSE(next.lifeBars);
    EXPECT_FLOAT_EQ(next.fixedRenderScale, SettingsManager::kMinFixedRenderScale);
    EXPECT_FALSE(next.screenShake);
    EXPECT_TRUE(next.showFrameRate);
}

TEST(PlayerSettings, VolumeMuteAndFocusReachTheSoundAndAFixedScaleTheRenderer) {
    SettingsWorld w;
    // Not passed to the settings, yet its renderScale follows them, so it has to exist before the
    // fixed scale is set.
    platform::RenderPipelineSettings pipeline;
    w.world.prefs().SetFloat("Settings.MasterVolume", 0.25f);
    w.settings.Initialize();
    EXPECT_FLOAT_EQ(platform::Audio::ListenerGain(), 0.25f) << "the stored volume is applied at start";
    w.settings.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(platform::Audio::Null()->listenerGain(), 0.5f);
    w.settings.SetFocused(false);
    EXPECT_FLOAT_EQ(platform::Audio::ListenerGain(), 0.0f) << "quiet in the background by default";
    // Takes effect at once, while the focus is still lost: the gain returns from 0 to 0.5 without
    // waiting for the focus.
    w.settings.SetMuteOnFocusLoss(false);
    EXPECT_FLOAT_EQ(platform::Audio::ListenerGain(), 0.5f);
    w.settings.SetFocused(true);
    w.settings.SetMuted(true);
    EXPECT_FLOAT_EQ(platform::Audio::ListenerGain(), 0.0f);
    // Muting brings the gain to 0 but leaves the master volume at 0.5, so unmuting has a value to
    // return to.
    w.settings.SetMuted(false);
    EXPECT_FLOAT_EQ(platform::Audio::ListenerGain(), 0.5f);

    w.settings.SetFixedRenderScale(0.6f);
    EXPECT_FLOAT_EQ(pipeline.renderScale, 0.6f);
    w.settings.SetFixedRenderScale(std::nanf(""));
    EXPECT_FLOAT_EQ(w.settings.fixedRenderScale, 0.0f) << "not a number: back to the dynamic scale";
}

// Plants four unusable values, one for each way of being wrong: a number out of range, text where
// a switch belongs, an int that is neither 0 nor 1, and NaN.
TEST(PlayerSettings, BadStoredValuesFallBackWithAWarningAndAreNotRewritten) {
    SettingsWorld w;
    w.world.prefs().SetFloat("Settings.MasterVolume", 3.0f);
    w.world.prefs().SetString("Settings.Muted", "yes");
    w.world.prefs().SetInt("Settings.LifeBars", 7);
    w.world.prefs().SetFloat("Settings.FixedRenderScale", std::nanf(""));
    w.world.prefs().SetInt("Settings.EffectsVolume", 0);  // an int is a number too
    w.settings.Initialize();
    EXPECT_FLOAT_EQ(w.settings.masterVolume, 1.0f);
    EXPECT_FALSE(w.settings.muted);
    EXPECT_TRUE(w.settings.lifeBars);
    EXPECT_FLOAT_EQ(w.settings.fixedRenderScale, 0.0f);
    EXPECT_FLOAT_EQ(w.settings.effectsVolume, 0.0f);
    // One warning for each of the four bad values. The int stored for EffectsVolume is accepted as
    // 0.0 and adds none.
    EXPECT_EQ(w.world.logs().CountLevel(platform::LogLevel::Warning), 4u);
    EXPECT_EQ(w.world.prefs().GetString("Settings.Muted"), "yes") << "nothing stored is lost";
    // The value in use is 1.0 while the store still holds 3.0, so reading a setting does not write
    // it.
    EXPECT_FLOAT_EQ(w.world.prefs().GetFloat("Settings.MasterVolume"), 3.0f);
}
