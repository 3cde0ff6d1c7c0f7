/*
 * Checks that a scene load failing halfway is rolled back and still finishes as an operation. A
 * temporary content folder supplies one scene with a dangling reference and one valid scene. The
 * tests queue a load, step the world so that it is processed, then look at the operation, the
 * scene list and the object queries. They cover completion callbacks, a waiting routine and Single
 * mode, in which the old scenes are already gone when the build fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/loop/AsyncOperation.h"
#include "platform/loop/Routine.h"
#include "platform/scenes/SceneManager.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using contenttest::Probe;
using platform::LoadSceneMode;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// The second root's field names an object that the file does not hold: the build fails after the
// first root is made.
void WriteBrokenScene(TempContent& content) {
    // "Made" comes before "Faulty" so that there is something to roll back. With the faulty object
    // alone, a missing cleanup could go unnoticed.
    content.Write("scenes/Broken.json", R"({"objects": [
        {"id": "a", "name": "Made", "components": [{"type": "TestProbe", "fields": {"label": "made"}}]},
        {"id": "b", "name": "Faulty", "components": [{"type": "TestProbe", "fields": {"label": "faulty",
            "peer": {"ref": "nowhere"}}}]}]})");
    content.Write(
        "scenes/Fine.json",
        R"({"objects": [{"name": "Fine", "components": [{"type": "TestProbe", "fields": {"label": "fine"}}]}]})");
}

// Records what a routine sees after awaiting a load. Both flags start false, so a routine that
// never resumes is told apart from one that resumes without seeing a failure.
class Waiter : public platform::Behaviour {
public:
    bool resumed = false;
    bool failedSeen = false;
    platform::Routine Load(std::string scene) {
        auto op = platform::Engine::Require().scenes().LoadSceneAsync(scene);
        co_await platform::WaitFor{op};
        resumed = true;
        // The local `op` keeps the operation reachable across the suspension, so its result can be
        // read after the load has ended.
        failedSeen = op->failed();
    }
};

}  // namespace

TEST(SceneLoadFailure, ABuildThatThrowsReportsTheFailureAndLeavesNothingBuilt) {
    TestWorld world;
    TempContent content;
    WriteBrokenScene(content);
    content.Load();
    // The journal is static and outlives a single test, so entries from earlier tests must go
    // before emptiness can prove anything.
    Probe::Journal().clear();
    auto& scenes = world.engine().scenes();
    const int scenesBefore = scenes.sceneCount();

    auto op = scenes.LoadSceneAsync("Broken");
    ASSERT_TRUE(op);
    bool completedFailed = false;
    // Reads the flag inside the callback. Checking it only after the step would miss a failure
    // that is set after the callbacks have run.
    op->OnCompleted([&] { completedFailed = op->failed(); });
    world.Step();

    EXPECT_TRUE(op->isDone()) << "waiters go on";
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(completedFailed) << "the failure is known when the completion callbacks run";
    EXPECT_EQ(scenes.GetSceneByName("Broken"), nullptr) << "no empty scene is left";
    EXPECT_EQ(scenes.sceneCount(), scenesBefore);
    // Passing true includes inactive objects, so a leftover that was never activated would be
    // found as well.
    EXPECT_TRUE(scenes.FindObjectsOfType<Probe>(true).empty());
    EXPECT_EQ(scenes.Find("Made"), nullptr);
    EXPECT_TRUE(Probe::Journal().empty()) << "no callback ran on the half-built objects";
    // A failed load is done but not counted. The count stays 0 here and becomes 1 after the valid
    // load below.
    EXPECT_EQ(scenes.completedLoadCount(), 0u);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "Broken.json")) << world.logs().Text();
    EXPECT_EQ(scenes.activeScene(), &world.scene());

    // The next load is not disturbed.
    auto fine = scenes.LoadSceneAsync("Fine");
    world.Step();
    EXPECT_TRUE(fine->isDone());
    EXPECT_FALSE(fine->failed());
    EXPECT_TRUE(scenes.GetSceneByName("Fine"));
    EXPECT_EQ(scenes.completedLoadCount(), 1u);
}

TEST(SceneLoadFailure, ARoutineWaitingForAFailedLoadGoesOnAndSeesTheFailure) {
    TestWorld world;
    TempContent content;
    WriteBrokenScene(content);
    content.Load();
    Waiter& waiter = world.MakeWith<Waiter>("Waiter");
    waiter.StartRoutine(waiter.Load("Broken"));
    // The frame limit turns a routine that is never resumed into a failed expectation instead of
    // an endless loop.
    for (int frame = 0; frame < 5 && !waiter.resumed; ++frame) world.Step();
    EXPECT_TRUE(waiter.resumed);
    EXPECT_TRUE(waiter.failedSeen);
}

TEST(SceneLoadFailure, AFailedSingleLoadLeavesNoSceneOfItsOwn) {
    TestWorld world;
    TempContent content;
    WriteBrokenScene(content);
    content.Load();
    auto& scenes = world.engine().scenes();
    auto op = scenes.LoadSceneAsync("Broken", LoadSceneMode::Single);
    world.Step();
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(scenes.GetSceneByName("Broken"), nullptr);
    EXPECT_TRUE(scenes.FindObjectsOfType<Probe>(true).empty());
    // The scenes it replaced were unloaded before the build began; the next object made finds a
    // fresh active scene.
    EXPECT_EQ(scenes.sceneCount(), 0);
    // No scene is passed and none is loaded, so creation itself has to provide one.
    platform::SceneObject& after = platform::SceneObject::Create("After");
    EXPECT_NE(after.scene(), nullptr);
    EXPECT_EQ(after.scene(), scenes.activeScene());
}
