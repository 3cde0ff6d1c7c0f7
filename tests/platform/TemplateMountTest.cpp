/*
 * Loads a scene from temporary JSON in which components ask for template copies, and checks that
 * the copies exist and are started by the time the asynchronous load reports completion. The
 * completion callback records what it sees in a flag, which is read only after the world has been
 * stepped. The copy under Roof is then checked for its parent, pose, scene and internal
 * references.
 */
#include <gtest/gtest.h>

#include "platform/loop/Engine.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/scenes/TemplateMount.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using contenttest::Probe;
using testsupport::TempContent;
using testsupport::TestWorld;

TEST(TemplateMount, ASceneLoadPlacesOneCopyUnderEachMountStartedBeforeTheLoadIsDone) {
    TestWorld world;
    TempContent content;
    content.Write("templates/Gun.json", R"({"root": {"name": "Gun", "id": "gun",
        "transform": {"position": [0, 0.5, 0]},
        "components": [{"type": "TestProbe", "fields": {"label": "gun", "peer": {"ref": "barrel"}}}],
        "children": [{"id": "barrel", "name": "Barrel", "components": [{"type": "TestProbe", "fields": {"label": "barrel"}}]}]}})");
    content.Write("scenes/Level.json", R"({"objects": [
        {"name": "Train", "transform": {"position": [10, 0, 0]}, "children": [
            {"name": "Roof", "transform": {"position": [0, 3, 0]},
             "components": [{"type": "TemplateMount", "fields": {"prefab": {"template": "Gun"}}}]},
            {"name": "Tail", "transform": {"position": [0, 0, -4]},
             "components": [{"type": "TemplateMount", "fields": {"prefab": {"template": "Gun"}}}]}]},
        {"name": "Empty", "components": [{"type": "TemplateMount"}]}]})");
    content.Load();
    auto op = world.engine().scenes().LoadSceneAsync("scenes/Level");
    ASSERT_TRUE(op);
    bool startedWhenDone = false;
    // The flag starts out false and is set only in here, so the later check also fails if the
    // callback never runs.
    op->OnCompleted([&] {
        const auto probes = world.engine().scenes().FindObjectsOfType<Probe>();
        // Two placed guns with a probe on the gun and one on its barrel make four; the mount on
        // Empty adds none.
        startedWhenDone = probes.size() == 4;
        for (Probe* p : probes) startedWhenDone = startedWhenDone && p->startedFlag;
    });
    world.Step(3);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(startedWhenDone);

    platform::SceneObject* roof = world.engine().scenes().Find("Roof");
    ASSERT_NE(roof, nullptr);
    auto* mount = roof->GetComponent<platform::TemplateMount>();
    platform::SceneObject* gun = mount->instance.Get();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->transform().parent(), &roof->transform());
    // Train at x = 10, Roof 3 up and the gun another 0.5 up add to (10, 3.5, 0). These values are
    // exact in binary floats, so plain equality works.
    EXPECT_EQ(gun->transform().position(), glm::vec3(10, 3.5f, 0)) << "its authored pose, local to the mount";
    EXPECT_EQ(gun->scene(), roof->scene());
    Probe* probe = gun->GetComponent<Probe>();
    ASSERT_NE(probe->peer.Get(), nullptr);
    EXPECT_EQ(probe->peer->transform().parent(), &gun->transform()) << "references stay inside the copy";
    // A mount without a prefab is reported in the log and does not keep the load from completing.
    EXPECT_TRUE(world.logs().Contains("TemplateMount on Empty: no template to place"));
}
