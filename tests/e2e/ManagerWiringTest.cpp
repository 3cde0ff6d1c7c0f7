/*
 * Boots the shipped manager scene on top of preferences written beforehand and checks that each
 * service came up wired to them. The order matters: the stored values go in first, the scene loads
 * next, and only then are the managers questioned. One currency change then goes the other way,
 * from the event call back into the preferences.
 */
#include <gtest/gtest.h>

#include <string>

#include "currency/CurrencyManager.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventRunner.h"
#include "framework/input/InputManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/services/Analytics.h"
#include "platform/services/SocialSdk.h"
#include "services/HapticController.h"
#include "services/RemoteConfigGetter.h"
#include "services/SDKManager.h"
#include "services/SettingsManager.h"
#include "support/TestWorld.h"

using Orbek::Managers::InputManager;
using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventRunner;

// The shipped manager scene wires the currencies, the setting, the SDK, haptics and input: a
// player's stored balance and setting are read at boot and the next change is stored again.
TEST(ManagerWiring, TheShippedManagerSceneReadsAndStoresCurrenciesAndTheSettingAndStartsTheServices) {
    platform::ContentLibrary library(std::string(STRONDEL_SOURCE_DIR) + "/content");
    library.LoadOrThrow();
    platform::ContentLibrary::SetCurrent(&library);
    {
        testsupport::TestWorld world;
        // Neither value is left to a default: a balance of 12 and a setting of 0 must show up
        // below as 12 coins and vibration off.
        world.prefs().SetInt("Currency0", 12);
        world.prefs().SetInt("VibrationState", 0);
        world.engine().scenes().LoadSceneAsync("ManagerScene", platform::LoadSceneMode::Single);
        world.Advance(2.0);
        MainManager* main = MainManager::Instance();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->IsInitialized());

        std::int32_t coins = -1;
        ASSERT_TRUE(main->CurrencyManager()->TryGetAmount(0, coins));
        EXPECT_EQ(coins, 12);
        EventRunner::EarnCurrency(0, 3, false);
        // 12 stored plus 3 earned gives 15. The fallback of -1 cannot be mistaken for a stored
        // balance.
        EXPECT_EQ(world.prefs().GetInt("Currency0", -1), 15);

        EXPECT_FALSE(main->SettingsManager()->VibOn());
        ASSERT_NE(main->SdkManager(), nullptr);
        EXPECT_TRUE(main->SdkManager()->IsInitialized());
        EXPECT_TRUE(platform::SocialSdk::IsInitialized());
        EXPECT_TRUE(platform::Analytics::IsInitialized());

        auto& scenes = world.engine().scenes();
        EXPECT_EQ(Orbek::Utility::HapticController::Instance(),
                  scenes.FindObjectOfType<Orbek::Utility::HapticController>())
            << "the authored controller, not a made-up singleton";
        auto* input = scenes.FindObjectOfType<InputManager>();
        ASSERT_NE(input, nullptr);
        EXPECT_FLOAT_EQ(input->sensitivity, 1.0f / 1080.0f);
        EXPECT_NE(scenes.FindObjectOfType<RemoteConfigGetter>(), nullptr);
        // Checked last, so errors logged by the currency change count as well as those from the
        // boot.
        EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 0u) << world.logs().Text();
    }
    platform::ContentLibrary::SetCurrent(nullptr);
}
