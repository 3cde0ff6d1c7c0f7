/*
 * Runs the scene handling of the game frame by frame and checks which scenes, events and log lines
 * come out of it. The level flow tests boot a LevelFlowWorld, win levels and read the event log it
 * keeps; others put a LevelLoader, SceneLoader or TargetObject into a hand-built TestWorld to
 * reach states a normal boot would not give. Content is written before the world loads it, and an
 * options.edit hook changes the standard content of Levels(n). Loading takes frames and a loader
 * scene lives for about one second of game time, so the checks depend on how far the world was
 * stepped before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/boot/EditorGameSettings.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "levelflow/GamePanel.h"
#include "levelflow/LevelLoader.h"
#include "levelflow/LevelPrefab.h"
#include "levelflow/MenuManager.h"
#include "levelflow/SceneLoader.h"
#include "levelflow/TargetObject.h"
#include "platform/loop/Time.h"
#include "support/BootContent.h"
#include "support/LevelFlowContent.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Managers::Scene::LevelLoader;
using testsupport::LevelFlowOptions;
using testsupport::LevelFlowWorld;
using testsupport::Levels;

namespace {

// Keeps the camera numbers in the order they were raised. Arguments that are not IntArgs, null
// included, are kept as -1, so an event with the wrong payload shows up in the comparison instead
// of vanishing.
struct CameraLog {
    std::vector<int> cameras;
    void Heard(EventArgs* args) {
        auto* a = dynamic_cast<Orbek::Managers::Events::IntArgs*>(args);
        cameras.push_back(a ? a->value : -1);
    }
};

}  // namespace

TEST(LevelLoading, TheLoaderSceneGoesOneSecondAfterItCameAndThenLoadSceneFinishIsRaised) {
    LevelFlowWorld w(Levels(3));
    ASSERT_TRUE(w.Boot());
    // The first level's own loader scene has to be gone before the level change, or the lookup
    // below could find that one and take its time as the start of the second.
    ASSERT_TRUE(w.StepUntil([&] { return w.events().Count("LoadSceneFinish") == 1; }));
    ASSERT_EQ(w.scenes().GetSceneByName("LevelLoaderScene"), nullptr);

    // A level change: the loader scene comes in the next frame and goes one second later.
    w.Raise(EventTypes::LevelSuccess);
    w.Raise(EventTypes::LevelFinish);
    ASSERT_TRUE(w.StepUntil([&] { return w.scenes().GetSceneByName("LevelLoaderScene") != nullptr; }));
    // Taken in the first frame in which the loader scene is found, so it can lag the real creation
    // by a fraction of the stepping.
    const float created = platform::Time::GameTime();
    ASSERT_TRUE(w.WaitForStart(2));
    EXPECT_EQ(w.PlayedLevel(), 1);
    ASSERT_TRUE(w.StepUntil([&] { return w.events().Count("LoadSceneFinish") == 2; }));
    // The wait stopped at the second LoadSceneFinish, so the last entry is that event and carries
    // its time.
    const float finished = w.events().entries.back().time;
    // The tolerance is one and a half frames at 60 frames a second, 0.025 s: a difference from
    // 0.975 to 1.025 passes, and one of two whole frames fails.
    EXPECT_NEAR(finished - created, 1.0f, 1.5f / 60.0f);
    // The event and the removal of the scene need not fall in the same frame, so the scene is
    // looked up one step later.
    w.world().Step();
    EXPECT_EQ(w.scenes().GetSceneByName("LevelLoaderScene"), nullptr);
    EXPECT_EQ(w.events().Names(), (std::vector<std::string>{"LevelLoaded", "LevelStart 0", "LoadSceneFinish",
                                                            "LevelLoaded", "LevelStart 1", "LoadSceneFinish"}));
}

// Four wins follow each other without waiting for the second that each loader scene lives. Every
// loader has to remove its own scene: one that looked the scene up by name could take a
// neighbour's and leave another behind.
TEST(LevelLoading, QuickLevelChangesEachUnloadTheirOwnLoaderScene) {
    LevelFlowWorld w(Levels(5));
    ASSERT_TRUE(w.Boot());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.WinLevel());
    EXPECT_GE(w.scenes().sceneCount(), 3) << "several loader scenes are loaded at once";
    // The last loader scene is the youngest, and 1.2 seconds is enough for its one second to run
    // out too.
    w.world().Advance(1.2);
    for (int i = 0; i < w.scenes().sceneCount(); ++i) {
        EXPECT_NE(w.scenes().GetSceneAt(i)->name(), "LevelLoaderScene");
    }
    // One for the level of the boot and one for each of the four wins. A lower count would mean
    // that a later level change cut off an earlier unload routine.
    EXPECT_EQ(w.events().Count("LoadSceneFinish"), 5u);
    EXPECT_EQ(w.PlayedLevel(), 4);
}

// The loader's scene may be gone before the level has loaded; the level's completion action
// still runs once it has.
TEST(LevelLoading, TheCompletionActionRunsAfterTheLoadersSceneIsGone) {
    testsupport::TempContent content;
    testsupport::WriteBootContent(content);
    content.Write("scenes/Far.json", R"({"objects": [{"name": "FarThing"}]})");
    testsupport::LevelEvents events;
    testsupport::TestWorld world;
    content.LoadOrThrow();
    // The manager scene is loaded by hand so that the event manager exists to register with, while
    // the loader under test is a separate one made below.
    world.engine().scenes().LoadSceneAsync("ManagerScene", platform::LoadSceneMode::Single);
    world.Step(3);
    ASSERT_NE(MainManager::Existing(), nullptr);
    MainManager::Existing()->eventManager->Register(EventTypes::LoadSceneFinish,
                                                    Listener::Of<&testsupport::LevelEvents::Finished>(&events));

    // The loader gets a scene of its own, so that unloading this scene destroys the loader and
    // nothing else the test needs.
    platform::Scene& carrier = world.engine().scenes().CreateScene("scenes/Carrier");
    LevelLoader& loader = *platform::SceneObject::Create("Loader", &carrier).AddComponent<LevelLoader>();
    int completed = 0;
    bool farLoadedThen = false;
    Orbek::Utility::SceneReference far;
    far.scenePath = "scenes/Far";
    // The action notes whether Far can be found at the moment it runs. Checking only after the
    // steps would not show whether the action ran too early.
    loader.LoadLevel(far, platform::LoadSceneMode::Additive, [&] {
        ++completed;
        farLoadedThen = world.engine().scenes().GetSceneByName("Far") != nullptr;
    });
    // Starts the delayed unload while the loader still exists. Its routine is what raises
    // LoadSceneFinish later on.
    loader.UnloadLevel();
    // No step lies between LoadLevel and this call, so the loader is destroyed before a frame has
    // passed in which the load could complete.
    world.engine().scenes().UnloadSceneImmediate(carrier);
    world.Step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(farLoadedThen);
    // Three steps are enough for the level but far short of the second that the unload waits, so
    // the event must still be missing here.
    EXPECT_EQ(events.Count("LoadSceneFinish"), 0u);
    // Crosses the one second mark. The completion count is checked again afterwards, since the end
    // of the unload must not run the action a second time.
    world.Advance(1.1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(events.Count("LoadSceneFinish"), 1u) << "the unload routine outlived its loader too";
    EXPECT_EQ(world.engine().scenes().GetSceneByName("LevelLoaderScene"), nullptr);
}

// The scene path has no content behind it. The load has to end in an error that names the path,
// and the completion action must not run, because a caller would take it as a sign that the level
// is there.
TEST(LevelLoading, AnUnknownLevelSceneIsLoggedAndRaisesNothing) {
    testsupport::TempContent content;
    testsupport::WriteBootContent(content);
    testsupport::TestWorld world;
    content.LoadOrThrow();
    world.engine().scenes().LoadSceneAsync("ManagerScene", platform::LoadSceneMode::Additive);
    world.Step(3);
    LevelLoader& loader = world.MakeWith<LevelLoader>("Loader");
    int completed = 0;
    Orbek::Utility::SceneReference nowhere;
    nowhere.scenePath = "scenes/Nowhere";
    loader.LoadLevel(nowhere, platform::LoadSceneMode::Additive, [&] { ++completed; });
    world.Step(3);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "the level scene 'scenes/Nowhere' cannot be loaded"));
}

TEST(LevelLoading, FromTheBootSceneWithOtherScenesLoadedTheFirstLevelStartsOnce) {
    LevelFlowOptions options = Levels(3);
    // The three extra scenes are only there to be in the way: they are loaded before the boot
    // starts and must not survive it.
    options.edit = [](testsupport::TempContent& content) {
        for (const char* name : {"A", "B", "C"}) {
            content.Write(std::string("scenes/") + name + ".json", R"({"objects": [{"name": "thing"}]})");
        }
    };
    LevelFlowWorld w(options);
    for (const char* name : {"A", "B", "C"}) w.scenes().LoadSceneAsync(name);
    w.world().Step(2);
    ASSERT_TRUE(w.Boot("EmptyScene"));
    // Longer than the one second of the loader scene, so that LevelLoaderScene can be expected
    // among the scenes that are gone.
    w.world().Advance(1.5);
    for (const char* gone : {"A", "B", "C", "EmptyScene", "LevelLoaderScene"}) {
        EXPECT_EQ(w.scenes().GetSceneByName(gone), nullptr) << gone;
    }
    EXPECT_NE(w.scenes().GetSceneByName("ManagerScene"), nullptr);
    EXPECT_NE(w.scenes().GetSceneByName("Level0"), nullptr);
    // The manager scene and the level. The count also catches a second copy of either, which the
    // lookups by name above would not reveal.
    EXPECT_EQ(w.scenes().sceneCount(), 2);
    EXPECT_EQ(w.events().Names(), (std::vector<std::string>{"LevelLoaded", "LevelStart 0", "LoadSceneFinish"}));
    // The log line stands for one set-up of the managers; a second manager scene would write it
    // again.
    EXPECT_EQ(w.world().logs().Count("MainManager: initialising EventManager"), 1u);
    EXPECT_EQ(w.world().logs().CountLevel(platform::LogLevel::Error), 0u) << w.world().logs().Text();
}

// Both unloaders wake in the same boot scene and each would start the boot. The first one wins,
// and the other only logs that the boot is under way, so there is still one manager scene and one
// LevelStart.
TEST(LevelLoading, ABootSceneWithTwoUnloadersBootsOnce) {
    LevelFlowOptions options = Levels(3);
    options.edit = [](testsupport::TempContent& content) {
        content.Write("scenes/EmptyScene.json", R"({"objects": [
            {"name": "Boot", "components": [{"type": "SceneUnloader"}]},
            {"name": "Boot2", "components": [{"type": "SceneUnloader"}]}]})");
    };
    LevelFlowWorld w(options);
    ASSERT_TRUE(w.Boot("EmptyScene"));
    w.world().Advance(1.5);
    EXPECT_EQ(w.scenes().sceneCount(), 2) << "one manager scene and the level";
    EXPECT_EQ(w.events().Names(), (std::vector<std::string>{"LevelLoaded", "LevelStart 0", "LoadSceneFinish"}));
    EXPECT_EQ(w.world().logs().Count("MainManager: initialising EventManager"), 1u);
    EXPECT_EQ(w.world().logs().Count("the boot is already under way"), 1u);
}

TEST(LevelLoading, WithAStartButtonTheLevelWaitsAndTheCamerasFollowTheLevelEvents) {
    LevelFlowOptions options = Levels(2);
    // The Tap controller type is what makes the level wait: after loading, LevelStart is left to
    // the start button.
    options.edit = [](testsupport::TempContent& content) {
        content.Write("resources/Managers/EditorGameSettings.json",
                      R"({"type": "EditorGameSettings", "fields": {"controllerType": "Tap"}})");
    };
    LevelFlowWorld w(options);
    w.scenes().LoadSceneAsync("ManagerScene", platform::LoadSceneMode::Single);
    // Hook and Register both need the event manager, which exists only some frames after the scene
    // was requested. Registering here, before LevelLoaded, means that a camera change raised too
    // early would be recorded as well.
    ASSERT_TRUE(w.StepUntil([] { return MainManager::Existing() && MainManager::Existing()->eventManager; }));
    w.events().Hook();
    CameraLog cameras;
    w.bus().Register(EventTypes::ChangeCam, Listener::Of<&CameraLog::Heard>(&cameras));
    ASSERT_TRUE(w.StepUntil([&] { return w.events().Count("LevelLoaded") == 1; }));
    // Gives an automatic start thirty frames in which to show itself before its absence is
    // checked.
    w.world().Step(30);
    EXPECT_EQ(w.events().Count("LevelStart"), 0u) << "the start button starts the level";
    // Does what the start button does, without needing a button in the test content.
    Orbek::Managers::Events::EventRunner::LevelStart();
    // The whole list is compared, so camera 1 at the start is also the first change heard; the
    // restart then adds camera 0.
    EXPECT_EQ(cameras.cameras, std::vector<int>{1});
    w.Raise(EventTypes::LevelRestart);
    EXPECT_EQ(cameras.cameras, (std::vector<int>{1, 0}));
}

TEST(LevelLoading, TheManagerScenesLightingKeepsTheManagerSceneActive) {
    LevelFlowOptions options = Levels(2);
    // Replaces the level manager asset with one that lists the same kind of scene levels but sets
    // the lighting flag. Without the flag the level's scene becomes the active one.
    options.edit = [](testsupport::TempContent& content) {
        content.Write("assets/LevelManager.json", R"({"type": "LevelManager", "fields": {
            "levelType": "Scene", "scenes": [{"scenePath": "scenes/Level0"}, {"scenePath": "scenes/Level1"}],
            "useManagerSceneLightingSettings": true}})");
    };
    LevelFlowWorld w(options);
    ASSERT_TRUE(w.Boot());
    EXPECT_EQ(w.scenes().activeScene(), w.scenes().GetSceneByName("ManagerScene"));
    ASSERT_EQ(w.events().loaded.size(), 1u);
    // The flag also travels with the LevelLoaded arguments, so listeners can tell which scene's
    // lighting is in force.
    EXPECT_TRUE(w.events().loaded[0].useManagerSceneLightSettings);
}

// Template levels: each is placed into the template scene, which is reloaded for every level;
// a LevelPrefab authored in that scene gives way to the placed one.
TEST(LevelLoading, TemplateLevelsArePlacedIntoTheTemplateSceneOneAfterAnother) {
    LevelFlowOptions options = Levels(1);
    options.edit = [](testsupport::TempContent& content) {
        // Each template's root object bears the name of its template, which lets the checks below
        // tell by name which level was placed.
        for (const char* name : {"Forest", "Desert"}) {
            content.Write(
                std::string("templates/levels/") + name + ".json",
                std::string(R"({"root": {"name": ")") + name + R"(", "components": [{"type": "LevelPrefab"}]}})");
        }
        // EditingCopy is the authored marker that has to go. Ground is a plain object that has to
        // be there again after each reload of the scene.
        content.Write("scenes/Stage.json",
                      R"({"objects": [{"name": "EditingCopy", "components": [{"type": "LevelPrefab"}]},
                                      {"name": "Ground"}]})");
        content.Write("assets/LevelManager.json", R"({"type": "LevelManager", "fields": {
            "levelType": "Prefab", "prefabLevelScene": {"scenePath": "scenes/Stage"},
            "levelPrefabs": [{"template": "levels/Forest"}, {"template": "levels/Desert"}]}})");
    };
    LevelFlowWorld w(options);
    ASSERT_TRUE(w.Boot());
    MainManager& main = w.main();
    ASSERT_TRUE(main.lastLoadedScenePrefab);
    EXPECT_EQ(main.lastLoadedScenePrefab->GetName(), "Forest");
    EXPECT_EQ(main.lastLoadedScenePrefab->scene()->name(), "Stage");
    EXPECT_EQ(main.lastLoadedScene, "scenes/Stage");
    EXPECT_EQ(w.scenes().activeScene(), w.scenes().GetSceneByName("Stage"));
    EXPECT_EQ(w.scenes().Find("EditingCopy"), nullptr) << "the authored marker was destroyed";
    EXPECT_TRUE(w.world().logs().Contains("Initalized Level: Forest"));
    EXPECT_FALSE(w.world().logs().Contains("Initalized Level: EditingCopy"));
    ASSERT_EQ(w.events().loaded.size(), 1u);
    EXPECT_FALSE(w.events().loaded[0].sceneMode);
    EXPECT_EQ(w.events().loaded[0].totalLevelCount, 2);

    // A copy of the handle, taken before the win. It still refers to the old instance when the
    // manager moves on, and tests false once that object is destroyed.
    const platform::Handle<platform::SceneObject> forest = main.lastLoadedScenePrefab;
    ASSERT_TRUE(w.WinLevel());
    EXPECT_FALSE(forest) << "the previous level's instance is gone";
    ASSERT_TRUE(main.lastLoadedScenePrefab);
    EXPECT_EQ(main.lastLoadedScenePrefab->GetName(), "Desert");
    int stages = 0;
    // Each comparison adds 0 or 1. Exactly one Stage means that the reload removed the old copy of
    // the scene instead of stacking a new one on it.
    for (int i = 0; i < w.scenes().sceneCount(); ++i) stages += w.scenes().GetSceneAt(i)->name() == "Stage";
    EXPECT_EQ(stages, 1);
    EXPECT_NE(w.scenes().Find("Ground"), nullptr);
    // The second win brings the index to 2, and 2 mod 2 is 0, so the list of two starts over at
    // Forest.
    ASSERT_TRUE(w.WinLevel());
    EXPECT_EQ(main.lastLoadedScenePrefab->GetName(), "Forest");
    EXPECT_EQ(w.world().logs().CountLevel(platform::LogLevel::Error), 0u) << w.world().logs().Text();
}

// The stored level picks the name modulo the number of names, also for negative values: 7 mod 3 is
// 1, the second name, and -1 wraps to 2, the third. With nothing stored, the first name is used.
TEST(SceneLoader, ReplacesTheScenesWithTheNamePickedByTheStoredLevel) {
    struct Case {
        const char* what;
        bool stored;
        int level;
        const char* loaded;
    };
    const std::vector<Case> cases = {
        {"no stored level", false, 0, "First"},
        {"level 7 of three names", true, 7, "Second"},
        {"level 0", true, 0, "First"},
        {"a negative level", true, -1, "Third"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempContent content;
        for (const char* name : {"First", "Second", "Third"}) {
            content.Write(std::string("scenes/") + name + ".json", R"({"objects": [{"name": "x"}]})");
        }
        content.Write("scenes/Start.json", R"({"objects": [{"name": "Loader", "components": [
            {"type": "SceneLoader", "fields": {"sceneNames": ["First", "Second", "Third"]}}]}]})");
        testsupport::TestWorld world;
        content.LoadOrThrow();
        // Stored before the Start scene is loaded, because the loader in that scene reads the
        // value when it starts.
        if (c.stored) world.prefs().SetInt("Level", c.level);
        world.engine().scenes().LoadSceneAsync("Start", platform::LoadSceneMode::Single);
        world.Step(4);
        auto& scenes = world.engine().scenes();
        // One scene in all: Start itself has been replaced, not added to.
        ASSERT_EQ(scenes.sceneCount(), 1);
        EXPECT_EQ(scenes.GetSceneAt(0)->name(), c.loaded);
    }
}

TEST(SceneLoader, WithNoNamesLogsAndLoadsNothing) {
    testsupport::TestWorld world;
    world.MakeWith<Orbek::Utility::SceneLoader>("Loader");
    world.Step(3);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "no scene names"));
    EXPECT_EQ(world.engine().scenes().sceneCount(), 1);
}

// The panel is looked for in two places, in a fixed order. In the first case both panels exist and
// the menu manager's must win; in the last one a GamePanel does exist, under the name Panel, but
// it is neither set in the menu manager nor named World, so it must not be picked.
TEST(TargetObject, RegistersWithTheMenuManagersGamePanelElseTheWorldsElseLogs) {
    struct Case {
        const char* what;
        bool menuPanel;
        bool worldPanel;
    };
    for (const Case& c : {Case{"menu manager's panel", true, true}, Case{"the World's panel", false, true},
                          Case{"no panel", false, false}}) {
        SCOPED_TRACE(c.what);
        testsupport::TestWorld world;
        MainManager* main = MainManager::Instance();
        auto& menu = world.MakeWith<Orbek::Managers::MenuManager>("Menus");
        main->menuManager = &menu;
        auto& menuPanel = world.MakeWith<Orbek::Managers::Menu::GamePanel>("Panel");
        if (c.menuPanel) menu.gamePanel = &menuPanel;
        Orbek::Managers::Menu::GamePanel* worldPanel = nullptr;
        if (c.worldPanel) worldPanel = &world.MakeWith<Orbek::Managers::Menu::GamePanel>("World");
        auto& target = world.MakeWith<TargetObject>("Target");
        // Drops what the set-up has logged, so that the error checked below can only come from
        // Initialize.
        world.logs().Clear();
        // Called once all panels are in place, since the target looks for its panel during this
        // call.
        Orbek::Managers::Game::QoMonoBehaviour::Initialize();
        const Orbek::Managers::Menu::GamePanel* expected =
            c.menuPanel ? &menuPanel : (c.worldPanel ? worldPanel : nullptr);
        EXPECT_EQ(target.ui.Get(), expected);
        // The error has to appear exactly when no panel was found; a stray error in the other two
        // cases fails as well.
        EXPECT_EQ(world.logs().Contains(platform::LogLevel::Error, "No UIController component found"), !expected);
    }
}
