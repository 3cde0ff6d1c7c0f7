/*
 * Plays seven levels in a row by raising the win events on the bus, with no real play in between.
 * Each pass waits for the level to start, checks the event order, the stored index and the loaded
 * scenes, then wins. The names of the played levels are gathered on the way and compared with the
 * level list at the end, which covers both the first pass and the looping after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "levelflow/LevelManager.h"
#include "platform/content/ContentLibrary.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "support/LevelFlowContent.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;

namespace {

// Bounded wait: steps until done() holds, and gives false if maxFrames steps were not enough.
bool StepUntil(testsupport::TestWorld& world, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) world.Step();
    return done();
}

}  // namespace

// The shipped game boots from the boot scene as a player's copy does and plays its levels one
// after another: each level is loaded, then started with the stored index, and every win raised
// on the bus (LevelSuccess, then the LevelFinish of the transition) advances "Level" by one.
TEST(ShippedLevelFlow, BootsFromTheBootSceneAndPlaysLevelAfterLevel) {
    platform::ContentLibrary library(std::string(STRONDEL_SOURCE_DIR) + "/content");
    library.LoadOrThrow();
    platform::ContentLibrary::SetCurrent(&library);
    {
        testsupport::LevelEvents events;
        testsupport::TestWorld world;
        auto& scenes = world.engine().scenes();
        scenes.LoadSceneAsync("EmptyScene", platform::LoadSceneMode::Single);
        ASSERT_TRUE(StepUntil(world, [] { return MainManager::Existing() && MainManager::Existing()->eventManager; }));
        events.Hook();

        const auto* levels = library.GetAsset<Orbek::Managers::LevelManager>("LevelManager");
        ASSERT_NE(levels, nullptr);
        const int n = levels->LevelCount();
        ASSERT_GE(n, 3);
        ASSERT_GE(levels->loopStartIndex, 1) << "the first level is a tutorial";

        constexpr int kLevels = 7;
        std::vector<std::string> played;
        for (int index = 0; index < kLevels; ++index) {
            SCOPED_TRACE(index);
            ASSERT_TRUE(
                StepUntil(world, [&] { return events.Count("LevelStart") == static_cast<std::size_t>(index + 1); }));
            const auto names = events.Names();
            ASSERT_GE(names.size(), 2u);
            // The last two recorded events must be LevelLoaded and then LevelStart with the index,
            // so a level that starts before it has loaded fails here.
            EXPECT_EQ(names.back(), "LevelStart " + std::to_string(index));
            EXPECT_EQ(names[names.size() - 2], "LevelLoaded");
            EXPECT_EQ(events.Count("LevelLoaded"), static_cast<std::size_t>(index + 1));
            // On the first pass the key is missing and the fallback 0 equals the index; from then
            // on the value is the one stored by the previous win.
            EXPECT_EQ(world.prefs().GetInt("Level", 0), index) << "absent until the first win";

            MainManager* main = MainManager::Existing();
            ASSERT_NE(main, nullptr);
            played.push_back(Orbek::Managers::LevelManager::NameFromPath(main->lastLoadedScene));
            ASSERT_TRUE(main->IGM) << "the level's in-game manager registered itself";
            // The in-game manager must live in the level just loaded; one left over from the
            // previous level would sit in another scene.
            EXPECT_EQ(main->IGM->gameObject().scene(), scenes.GetSceneByPath(main->lastLoadedScene));
            EXPECT_EQ(GameParameters::Instance()->State, GameState::Playing);
            EXPECT_EQ(scenes.activeScene(), scenes.GetSceneByPath(main->lastLoadedScene));

            world.Advance(1.5);  // the loader scene goes, the first chapter bar comes
            EXPECT_EQ(scenes.GetSceneByName("LevelLoaderScene"), nullptr);
            // An earlier level that was not unloaded would raise this count to three on the second
            // pass.
            EXPECT_EQ(scenes.sceneCount(), 2) << "the manager scene and the level";

            // The new index is read back with no frame in between, so it has to be stored while
            // LevelSuccess is being handled and not at the later transition.
            main->eventManager->InvokeEvent(EventTypes::LevelSuccess, nullptr);
            EXPECT_EQ(world.prefs().GetInt("Level", -1), index + 1);
            main->eventManager->InvokeEvent(EventTypes::LevelFinish, nullptr);
        }
        // The first pass in authored order, then the levels after the tutorials only.
        auto authored = [&](int i) {
            return Orbek::Managers::LevelManager::NameFromPath(levels->scenes[static_cast<std::size_t>(i)].ScenePath());
        };
        // With three levels, plays 0 to 2 must match the list in order, and plays 3 to 6 fall to
        // the loop below.
        for (int i = 0; i < n; ++i) EXPECT_EQ(played[static_cast<std::size_t>(i)], authored(i));
        // Looped plays need only avoid the levels before loopStartIndex; which of the others comes
        // when is left open.
        for (int i = n; i < kLevels; ++i) {
            for (int tutorial = 0; tutorial < levels->loopStartIndex; ++tutorial) {
                EXPECT_NE(played[static_cast<std::size_t>(i)], authored(tutorial)) << i;
            }
        }
        // No frame runs between the last LevelFinish and this count, so it covers the seven levels
        // played.
        EXPECT_EQ(events.Count("LoadSceneFinish"), static_cast<std::size_t>(kLevels));
        EXPECT_EQ(scenes.GetSceneByName("EmptyScene"), nullptr);
        EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 0u) << world.logs().Text();
        EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Warning), 0u) << world.logs().Text();
    }
    platform::ContentLibrary::SetCurrent(nullptr);
}
