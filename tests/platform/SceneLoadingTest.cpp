/*
 * Exercises scene loading and unloading from content files, as seen by game code. Requests are
 * queued by the Async calls and carried out when the world steps, so the tests check the state
 * both right after the call and after the step. Probe components carry labels and a started flag,
 * which show what was built, whether references were resolved and whether start ran before
 * completion was reported. Later tests cover operation order, Single mode, immediate unloading,
 * moving roots between scenes and unknown names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/loop/AsyncOperation.h"
#include "platform/loop/Routine.h"
#include "platform/scenes/SceneManager.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using contenttest::Probe;
using platform::LoadSceneMode;
using platform::Routine;
using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// Level holds three probes, one of them inactive, so queries expect 2 without inactive objects and
// 3 with them. "a" refers to "c", which appears later in the file and deeper in the tree, so the
// reference cannot be resolved by reading in order.
void WriteScenes(TempContent& content) {
    content.Write("scenes/levels/Level.json", R"({"objects": [
        {"id": "a", "name": "Spawner", "tag": "Train", "components": [{"type": "TestProbe", "fields": {"label": "a", "peer": {"ref": "c"}}}]},
        {"id": "b", "name": "Holder", "children": [
            {"id": "c", "name": "Deep", "components": [{"type": "TestProbe", "fields": {"label": "c"}}]}]},
        {"id": "d", "name": "Dormant", "active": false, "components": [{"type": "TestProbe", "fields": {"label": "d"}}]}]})");
    content.Write(
        "scenes/Loader.json",
        R"({"objects": [{"name": "Loader", "components": [{"type": "TestProbe", "fields": {"label": "loader"}}]}]})");
    content.Write("scenes/Empty.json", R"({"objects": []})");
}

// Loads a scene from a routine and notes what it sees when the load reports done.
class Waiter : public platform::Behaviour {
public:
    std::string scene;
    bool resumed = false;
    bool allStartedAtDone = false;
    std::size_t probesAtDone = 0;

    // The scene is looked at straight after the await, with no further frame in between, so an
    // object started one frame late would be caught.
    Routine LoadAndLook() {
        auto op = Engine().scenes().LoadSceneAsync(scene);
        co_await platform::WaitFor{op};
        resumed = true;
        const auto probes = Engine().scenes().FindObjectsOfType<Probe>();
        probesAtDone = probes.size();
        // The result starts true and is narrowed by each probe, so it would also be true for no
        // probes at all. The separate count guards against that.
        allStartedAtDone = true;
        for (Probe* p : probes) allStartedAtDone = allStartedAtDone && p->startedFlag;
    }
    static platform::Engine& Engine() { return platform::Engine::Require(); }
};

}  // namespace

TEST(SceneLoading, AnAdditiveLoadStartsEveryObjectBeforeItReportsDone) {
    TestWorld world;
    TempContent content;
    WriteScenes(content);
    content.Load();
    auto& scenes = world.engine().scenes();

    Waiter& waiter = world.MakeWith<Waiter>("Waiter");
    waiter.scene = "Level";
    waiter.StartRoutine(waiter.LoadAndLook());
    EXPECT_EQ(scenes.GetSceneByName("Level"), nullptr) << "nothing is loaded inside the call";
    // Stops as soon as the routine resumes and gives up after five frames, so a lost wake-up fails
    // the assertion below.
    for (int frame = 0; frame < 5 && !waiter.resumed; ++frame) world.Step();
    ASSERT_TRUE(waiter.resumed);
    EXPECT_EQ(waiter.probesAtDone, 2u) << "the inactive object is loaded but not found";
    EXPECT_TRUE(waiter.allStartedAtDone);

    // The same scene answers to its short name and to its full path without the extension.
    platform::Scene* level = scenes.GetSceneByPath("scenes/levels/Level");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->name(), "Level");
    EXPECT_EQ(scenes.activeScene(), &world.scene()) << "an additive load leaves the active scene";
    Probe* a = scenes.FindWithTag("Train")->GetComponent<Probe>();
    EXPECT_EQ(a->peer->label, "c") << "references between objects of the scene";
    // Two active probes plus the one on Dormant.
    EXPECT_EQ(scenes.FindObjectsOfType<Probe>(true).size(), 3u);
}

TEST(SceneLoading, TheLoadOperationIsDoneOnALaterFrameWithEveryObjectStarted) {
    TestWorld world;
    TempContent content;
    WriteScenes(content);
    content.Load();
    auto op = world.engine().scenes().LoadSceneAsync("scenes/levels/Level");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    bool startedWhenDone = false;
    op->OnCompleted([&] {
        const auto probes = world.engine().scenes().FindObjectsOfType<Probe>();
        // Evaluated inside the completion callback, which is the earliest moment a caller can rely
        // on the scene. The size check keeps an empty result from passing as all started.
        startedWhenDone = probes.size() == 2;
        for (Probe* p : probes) startedWhenDone = startedWhenDone && p->startedFlag;
    });
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(startedWhenDone);
}

TEST(SceneLoading, AnUnloadingSceneLeavesEveryQueryAtOnceAndIsDestroyedLater) {
    TestWorld world;
    TempContent content;
    WriteScenes(content);
    content.Load();
    auto& scenes = world.engine().scenes();
    scenes.LoadSceneAsync("Level");
    world.Step();
    // The handle is taken while the object can still be queried. Once the unload is requested, it
    // is the one way left to see whether the object is alive.
    platform::Handle<SceneObject> spawner(scenes.FindWithTag("Train"));
    ASSERT_TRUE(spawner);
    const int countBefore = scenes.sceneCount();

    // Unloading has two stages: the request hides the scene from lookups and from the count at
    // once, and the objects are destroyed in the next step. The checks before and after that step
    // tell the stages apart.
    auto op = scenes.UnloadSceneAsync("Level");
    ASSERT_TRUE(op);
    EXPECT_EQ(scenes.FindWithTag("Train"), nullptr);
    EXPECT_TRUE(scenes.FindObjectsOfType<Probe>(true).empty());
    EXPECT_EQ(scenes.Find("Spawner"), nullptr);
    EXPECT_EQ(scenes.GetSceneByName("Level"), nullptr);
    EXPECT_EQ(scenes.GetSceneByPath("scenes/levels/Level"), nullptr);
    EXPECT_EQ(scenes.sceneCount(), countBefore - 1);
    EXPECT_TRUE(spawner) << "its objects live until the operation's turn";
    EXPECT_FALSE(op->isDone());

    world.Step();
    EXPECT_FALSE(spawner);
    EXPECT_TRUE(op->isDone());
}

TEST(SceneLoading, OperationsCompleteInTheOrderTheyStarted) {
    TestWorld world;
    TempContent content;
    WriteScenes(content);
    content.Load();
    auto& scenes = world.engine().scenes();
    scenes.LoadSceneAsync("Level");
    world.Step();

    // A restart: the old level goes, then the same scene comes back, with the loader in between.
    std::vector<std::string> order;
    // Three requests are queued in the same frame. Level is requested again while its old instance
    // is still waiting to be destroyed, so the two must not be mixed up.
    scenes.UnloadSceneAsync("Level")->OnCompleted([&] { order.push_back("unload Level"); });
    scenes.LoadSceneAsync("Loader")->OnCompleted([&] { order.push_back("load Loader"); });
    scenes.LoadSceneAsync("Level")->OnCompleted([&] {
        order.push_back("load Level");
        // 3 probes from the new Level, including the inactive one, plus 1 from Loader gives 4. If
        // the old Level were still present, the count would be 7.
        EXPECT_EQ(platform::Engine::Require().scenes().FindObjectsOfType<Probe>(true).size(), 4u)
            << "the new level's three probes and the loader's; none of the old level";
    });
    world.Step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"unload Level", "load Loader", "load Level"}));
    // The first Level, Loader and the second Level make 3; the unload is not counted.
    EXPECT_EQ(scenes.completedLoadCount(), 3u);
}

TEST(SceneLoading, ASingleLoadReplacesEverySceneAndBecomesActive) {
    TestWorld world;
    TempContent content;
    WriteScenes(content);
    content.Load();
    auto& scenes = world.engine().scenes();
    platform::Handle<SceneObject> old(world.Make("Old"));
    scenes.LoadSceneAsync("Loader");
    world.Step();
    // The world's own scene and Loader, so the Single load has more than one scene to replace.
    ASSERT_EQ(scenes.sceneCount(), 2);

    auto op = scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
    world.Step();
    EXPECT_TRUE(op->isDone());
    // Old lived in the world's own scene, which shows that the initial scene is replaced like the
    // loaded ones.
    EXPECT_FALSE(old);
    ASSERT_EQ(scenes.sceneCount(), 1);
    EXPECT_EQ(scenes.GetSceneAt(0)->name(), "Level");
    EXPECT_EQ(scenes.activeScene(), scenes.GetSceneAt(0));
}

TEST(SceneLoading, ImmediateUnloadByNameAndMovingARootObjectIntoAScene) {
    TestWorld world;
    TempContent content;
    WriteScenes(content);
    content.Load();
    auto& scenes = world.engine().scenes();
    scenes.LoadSceneAsync("Empty");
    scenes.LoadSceneAsync("Loader");
    world.Step();

    SceneObject& instance = world.Make("LevelInstance");
    world.Make("Child", &instance);
    platform::Scene* empty = scenes.GetSceneByName("Empty");
    ASSERT_TRUE(empty);
    // An unknown target name must leave the object where it was, as the next check confirms.
    EXPECT_FALSE(scenes.MoveGameObjectToScene(instance, "Nowhere"));
    EXPECT_EQ(instance.scene(), &world.scene());
    EXPECT_TRUE(scenes.MoveGameObjectToScene(instance, "Empty"));
    EXPECT_EQ(instance.scene(), empty);
    // The move is asked for the root alone, and its child has to report the new scene as well.
    EXPECT_EQ(instance.children()[0]->scene(), empty);
    EXPECT_FALSE(scenes.MoveGameObjectToScene(*instance.children()[0], world.scene())) << "roots only";

    platform::Handle<SceneObject> moved(instance);
    EXPECT_TRUE(scenes.UnloadSceneImmediate("Empty"));
    EXPECT_FALSE(moved) << "it went with its new scene";
    EXPECT_EQ(scenes.GetSceneByName("Empty"), nullptr);
    // The second attempt finds no such scene and returns false, so unloading by name can be
    // repeated.
    EXPECT_FALSE(scenes.UnloadSceneImmediate("Empty"));
    EXPECT_TRUE(scenes.GetSceneByName("Loader"));
}

TEST(SceneLoading, AnUnknownSceneLogsAnErrorAndGivesNoOperation) {
    TestWorld world;
    TempContent content;
    WriteScenes(content);
    content.Load();
    auto& scenes = world.engine().scenes();
    EXPECT_EQ(scenes.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "Scene 'Nowhere' couldn't be loaded"));
    // Level exists as content but was never loaded, so there is nothing to unload. Knowing the
    // file is not enough.
    EXPECT_EQ(scenes.UnloadSceneAsync("Level"), nullptr);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "Scene 'Level' couldn't be unloaded"));
    // A refused request must leave nothing in the queue that a later step would try to run.
    EXPECT_EQ(scenes.pendingOperationCount(), 0u);
}
