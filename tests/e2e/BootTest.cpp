/*
 * Boots the shipped content once from each of two starting scenes and inspects the result after
 * three seconds of game time. The content library is made current before the world is built,
 * because loading scenes reads from it. The inner block destroys the world before the current
 * library is cleared again.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/content/ContentLibrary.h"
#include "pooling/PoolingManager.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;

class ShippedBoot : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedBoot, TheShippedGameBootsInitialisedOnceWithOneBus) {
    platform::ContentLibrary library(std::string(STRONDEL_SOURCE_DIR) + "/content");
    library.LoadOrThrow();
    platform::ContentLibrary::SetCurrent(&library);
    {
        testsupport::TestWorld world;
        world.engine().scenes().LoadSceneAsync(GetParam(), platform::LoadSceneMode::Single);
        world.Advance(3.0);
        MainManager* main = MainManager::Instance();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->IsInitialized());
        // Exact log counts catch a second initialisation, which the IsInitialized() check above
        // would let through.
        EXPECT_EQ(world.logs().Count("MainManager: initialising EventManager"), 1u);
        EXPECT_EQ(world.logs().Count("MainManager: loading LevelLoaderScene"), 1u);
        auto& scenes = world.engine().scenes();
        EXPECT_NE(scenes.GetSceneByName("ManagerScene"), nullptr);
        // The level loader scene loaded the first level and went one second after it came.
        EXPECT_EQ(scenes.GetSceneByName("LevelLoaderScene"), nullptr);
        EXPECT_NE(scenes.GetSceneByName("Level01"), nullptr);
        // For the EmptyScene parameter this shows that the boot left its starting scene; for
        // ManagerScene it shows that EmptyScene was not left loaded along the way.
        EXPECT_EQ(scenes.GetSceneByName("EmptyScene"), nullptr);
        EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 0u) << world.logs().Text();
        EXPECT_EQ(main->PoolingManager()->QueuedCount(PoolID::TurretBullet), 40u) << "pools filled at start-up";
    }
    platform::ContentLibrary::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(FromEitherBootScene, ShippedBoot, ::testing::Values("ManagerScene", "EmptyScene"));
