/*
 * Checks which switches can silence haptic impulses, by counting what a logging backend plays. The
 * vibrate flag and the player's vibration setting are turned off first and must have no effect;
 * then the global switch is turned off and on again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/boot/MainManager.h"
#include "platform/services/Haptics.h"
#include "platform/services/LogHapticsBackend.h"
#include "services/HapticController.h"
#include "services/SettingsManager.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::SettingsManager;
using Orbek::Utility::HapticController;
using platform::HapticImpulse;

TEST(HapticController, ImpulsesFollowOnlyTheGlobalSwitchNotTheFlagOrTheVibrationSetting) {
    testsupport::TestWorld world;
    MainManager::Instance()->Initialize();
    auto backend = std::make_unique<platform::LogHapticsBackend>();
    // Kept before the move, because SetBackend takes ownership and the counts are read through
    // this pointer afterwards.
    platform::LogHapticsBackend* played = backend.get();
    platform::Haptics::SetBackend(std::move(backend));

    HapticController* controller = HapticController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->vibrate) << "initially true";
    controller->vibrate = false;
    SettingsManager settings;
    settings.ChangeVib(false);

    HapticController::Light();
    HapticController::Medium();
    HapticController::Heavy();
    EXPECT_EQ(played->PlayedCount(), 3u) << "the player's setting and the flag are not consulted";

    HapticController::SetGlobalSwitch(false);
    EXPECT_FALSE(HapticController::GlobalSwitch());
    HapticController::Heavy();
    HapticController::Light();
    EXPECT_EQ(played->PlayedCount(), 3u) << "while the switch is off impulses do nothing";

    HapticController::SetGlobalSwitch(true);
    HapticController::Medium();
    // One Medium from before the switch and one after it. Light and Heavy stay at 1, so impulses
    // made while the switch was off were dropped, not saved for later.
    EXPECT_EQ(played->PlayedCount(HapticImpulse::Medium), 2u);
    EXPECT_EQ(played->PlayedCount(HapticImpulse::Light), 1u);
    EXPECT_EQ(played->PlayedCount(HapticImpulse::Heavy), 1u);
}
