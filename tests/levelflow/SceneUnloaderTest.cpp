/*
 * Checks how loading the boot scene, EmptyScene, cleans up whatever was open and leaves the game
 * running on its manager scene. BootWorld writes a small set of scenes to temporary content, and
 * the tests load scenes in different orders, step some frames and inspect which scenes remain and
 * what was logged. The log counts show that initialisation happened once.
 */
#include <gtest/gtest.h>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "support/BootContent.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;

namespace {

struct BootWorld {
    testsupport::TempContent content;
    std::unique_ptr<testsupport::TestWorld> world;
    BootWorld() {
        testsupport::WriteBootContent(content);
        // Three throwaway scenes with one object each, written before the content is loaded so
        // that they can be found by name.
        for (const char* name : {"A", "B", "C"}) {
            content.Write(std::string("scenes/") + name + ".json", R"({"objects": [{"name": "thing"}]})");
        }
        world = std::make_unique<testsupport::TestWorld>();
        content.LoadOrThrow();
    }
    // The world is dropped while the temporary content still exists.
    ~BootWorld() { world.reset(); }
    platform::SceneManager& scenes() { return world->engine().scenes(); }
    bool Loaded(const char* name) { return scenes().GetSceneByName(name) != nullptr; }
};

}  // namespace

TEST(SceneUnloader, FromTheBootSceneUnloadsTheOthersBringsUpTheManagerSceneAndInitialisesOnce) {
    BootWorld w;
    w.scenes().LoadSceneAsync("A");
    w.scenes().LoadSceneAsync("B");
    w.scenes().LoadSceneAsync("C");
    // Lets the three loads finish, so the boot scene meets scenes that are really open.
    w.world->Step(2);
    w.scenes().LoadSceneAsync("EmptyScene");
    // Unloading, loading the manager scene and loading the level loader scene follow one another
    // over several frames; 30 leaves ample room.
    w.world->Step(30);
    EXPECT_FALSE(w.Loaded("A"));
    EXPECT_FALSE(w.Loaded("B"));
    EXPECT_FALSE(w.Loaded("C"));
    EXPECT_FALSE(w.Loaded("EmptyScene"));
    EXPECT_TRUE(w.Loaded("ManagerScene"));
    EXPECT_TRUE(w.Loaded("LevelLoaderScene"));
    MainManager* main = MainManager::Instance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsInitialized());
    EXPECT_EQ(w.world->logs().Count("MainManager: initialising EventManager"), 1u) << "one bus for the run";
    EXPECT_EQ(w.world->logs().Count("MainManager: loading LevelLoaderScene"), 1u);
    // The manager and level loader scenes are the two left, so no further scene stayed behind
    // unnoticed.
    EXPECT_EQ(w.scenes().sceneCount(), 2);
}

TEST(SceneUnloader, WithTheManagerSceneAlreadyLoadedLoadsNothingAndInitialises) {
    BootWorld w;
    w.scenes().LoadSceneAsync("ManagerScene");
    w.world->Step(2);
    // Taken after the manager scene is in, so that a second load of it would show as an increase
    // of more than one.
    const std::size_t loadsBefore = w.scenes().completedLoadCount();
    w.scenes().LoadSceneAsync("EmptyScene");
    w.world->Step(10);
    EXPECT_TRUE(w.Loaded("ManagerScene"));
    EXPECT_FALSE(w.Loaded("EmptyScene"));
    // Only the boot scene itself was loaded after the manager scene.
    EXPECT_EQ(w.scenes().completedLoadCount(), loadsBefore + 1);
    EXPECT_EQ(w.world->logs().Count("MainManager: initialising EventManager"), 1u);
    // The boot scene asked for initialisation again and was turned down, which is why the count
    // above stays at one.
    EXPECT_TRUE(w.world->logs().Contains("already initialised"));
}
