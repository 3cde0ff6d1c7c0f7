/*
 * Builds instances from JSON templates and checks the copies: their structure, references,
 * placement, callback order and independence from the files on disk. WriteTurretContent supplies
 * the content, which each test writes before calling Load; the templates found there then make the
 * instances. Probe components carry the references under test and note their callbacks in a common
 * journal, so the journal has to be cleared before a sequence is compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Template.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using contenttest::Params;
using contenttest::Probe;
using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// A turret: the root's probe points at its muzzle child, the muzzle's probe back at the root's,
// and both hold things outside the template (an asset, another template).
const char* const kTurret = R"({"root": {
    "id": "root", "name": "Turret", "tag": "Enemy", "layer": 3,
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [{"type": "TestProbe", "id": "rootProbe", "fields": {
        "label": "root", "target": {"ref": "muzzle"}, "peer": {"ref": "muzzle"},
        "anchor": {"ref": "muzzle", "component": "Transform"},
        "params": {"asset": "Tuning"}, "prefab": {"template": "Bullet"}}}],
    "children": [{"id": "muzzle", "name": "Muzzle", "transform": {"position": [0, 0, 1]},
        "components": [{"type": "TestProbe", "fields": {"label": "muzzle", "peer": {"ref": "rootProbe"},
                        "target": {"ref": "root"}}}]}]}})";

// Turret refers to Bullet and Tuning, so both are written along with it. Sleeper has an inactive
// root over a child that does not set the flag, which the activation test relies on.
void WriteTurretContent(TempContent& content) {
    content.Write("templates/Turret.json", kTurret);
    content.Write("templates/Bullet.json", R"({"root": {"name": "Bullet"}})");
    content.Write("templates/Sleeper.json", R"({"root": {"name": "Sleeper", "active": false,
        "components": [{"type": "TestProbe", "fields": {"label": "sleeper"}}],
        "children": [{"name": "Eye", "components": [{"type": "TestProbe", "fields": {"label": "eye"}}]}]}})");
    content.Write("assets/Tuning.json", R"({"type": "TestParams", "fields": {"speed": 4}})");
}

}  // namespace

TEST(Template, InstancesAreDeepCopiesWhoseInternalReferencesPointAtTheCopies) {
    TestWorld world;
    TempContent content;
    WriteTurretContent(content);
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok());
    platform::Template* turret = library.FindTemplate("Turret");
    ASSERT_TRUE(turret);

    // Two copies are made so that a reference resolved into the wrong copy, or into the template
    // itself, shows up.
    SceneObject& a = *turret->Instantiate(&world.scene());
    SceneObject& b = *turret->Instantiate(&world.scene());
    for (SceneObject* instance : {&a, &b}) {
        EXPECT_EQ(instance->GetName(), "Turret");
        EXPECT_EQ(instance->tag(), "Enemy");
        EXPECT_EQ(instance->layer(), 3);
        EXPECT_EQ(instance->scene(), &world.scene());
        EXPECT_EQ(instance->transform().position(), glm::vec3(1, 2, 3));
        EXPECT_EQ(instance->transform().localScale(), glm::vec3(2, 2, 2));
        ASSERT_EQ(instance->children().size(), 1u);
        SceneObject& muzzle = *instance->children()[0];
        Probe* root = instance->GetComponent<Probe>();
        Probe* tip = muzzle.GetComponent<Probe>();
        // The pointers are dereferenced right below, so a missing probe has to end the test here.
        ASSERT_TRUE(root && tip);
        // One id resolves differently by field: "muzzle" yields the object for target, its probe
        // for peer and, with a component named, its Transform for anchor. In the other direction
        // the muzzle's peer goes through the component id "rootProbe".
        EXPECT_EQ(root->target.Get(), &muzzle);
        EXPECT_EQ(root->peer.Get(), tip);
        EXPECT_EQ(root->anchor.Get(), &muzzle.transform());
        EXPECT_EQ(tip->peer.Get(), root);
        EXPECT_EQ(tip->target.Get(), instance);
        // External references are shared by every copy.
        EXPECT_EQ(root->params.Get(), library.GetAsset<Params>("Tuning"));
        EXPECT_EQ(root->prefab.Get(), library.FindTemplate("Bullet"));
    }
    EXPECT_NE(a.GetComponent<Probe>()->target.Get(), b.GetComponent<Probe>()->target.Get());
}

TEST(Template, InstancesArePlacedAtAPoseOrUnderAParent) {
    TestWorld world;
    TempContent content;
    WriteTurretContent(content);
    platform::Template* turret = content.Load().FindTemplate("Turret");
    SceneObject& holder = world.Make("Holder");
    holder.transform().SetPosition({10, 0, 0});

    // The pose passed in replaces the authored position (1, 2, 3) and the authored turn of 90
    // degrees.
    SceneObject& posed = *turret->Instantiate(glm::vec3(5, 0, 5), platform::Math::Euler({0, 0, 0}));
    EXPECT_EQ(posed.transform().position(), glm::vec3(5, 0, 5));
    // No absolute value is taken here, so the quaternion must also come back with the same sign.
    EXPECT_NEAR(glm::dot(posed.transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f);

    SceneObject& local = *turret->Instantiate(holder.transform());
    EXPECT_EQ(local.parent(), &holder);
    EXPECT_EQ(local.transform().localPosition(), glm::vec3(1, 2, 3)) << "the authored pose is local to the parent";
    // The holder is neither turned nor scaled, so its x of 10 is simply added to the authored 1.
    EXPECT_EQ(local.transform().position(), glm::vec3(11, 2, 3));

    // With true the authored pose is a world pose, so the holder's offset is cancelled out: the
    // local x has to be 1 - 10 = -9.
    SceneObject& world_ = *turret->Instantiate(holder.transform(), true);
    EXPECT_EQ(world_.parent(), &holder);
    EXPECT_EQ(world_.transform().position(), glm::vec3(1, 2, 3));

    // A pose given together with a parent is a world pose too; the holder's x of 10 does not show
    // in the result.
    SceneObject& both = *turret->Instantiate(glm::vec3(0, 7, 0), glm::quat(1, 0, 0, 0), &holder.transform());
    EXPECT_EQ(both.parent(), &holder);
    EXPECT_EQ(both.transform().position(), glm::vec3(0, 7, 0));

    // Placed at a world pose under a scaled parent, the instance keeps its own size in the world.
    SceneObject& scaled = world.Make("Scaled");
    scaled.transform().SetLocalScale({2, 4, 0.5f});
    SceneObject& kept = *turret->Instantiate(glm::vec3(3, 0, 0), glm::quat(1, 0, 0, 0), &scaled.transform());
    // To keep the authored 2 on each axis under a parent scaled (2, 4, 0.5), the local scale has
    // to be (1, 0.5, 4). The identity rotation keeps the axes of both lined up, so this works axis
    // by axis.
    const glm::vec3 size = kept.transform().lossyScale();
    EXPECT_NEAR(size.x, 2.0f, 1e-5f) << "its authored scale, in the world";
    EXPECT_NEAR(size.y, 2.0f, 1e-5f);
    EXPECT_NEAR(size.z, 2.0f, 1e-5f);
    EXPECT_EQ(kept.transform().position(), glm::vec3(3, 0, 0));
}

TEST(Template, AnActiveTemplateRunsCreatedAndEnabledInsideInstantiateAnInactiveOneWhenActivated) {
    TestWorld world;
    TempContent content;
    WriteTurretContent(content);
    platform::ContentLibrary& library = content.Load();
    // Bound by reference, so entries added by later callbacks appear here without fetching the
    // journal again.
    auto& journal = Probe::Journal();

    journal.clear();
    SceneObject& turret = *library.FindTemplate("Turret")->Instantiate();
    // An object gets both its callbacks before its child gets the first, and all four have run
    // when Instantiate returns. Start is not among them; it comes with the next step.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.create", "root.enable", "muzzle.create", "muzzle.enable"}))
        << "fields are set before the first callback: each probe already knows its label";
    EXPECT_TRUE(turret.activeInHierarchy());
    world.Step();
    EXPECT_EQ(journal.back(), "muzzle.start");

    journal.clear();
    SceneObject& sleeper = *library.FindTemplate("Sleeper")->Instantiate();
    EXPECT_FALSE(sleeper.activeSelf());
    EXPECT_TRUE(sleeper.children()[0]->activeSelf()) << "children keep their own authored flags";
    EXPECT_TRUE(journal.empty());
    world.Step();
    EXPECT_TRUE(journal.empty()) << "an inactive instance gets no callbacks, not even a start";
    sleeper.SetActive(true);
    // Activating the root runs the held-back callbacks of the whole subtree inside SetActive,
    // parent first. Eye had its own flag set all along and was waiting only for its parent.
    EXPECT_EQ(journal, (std::vector<std::string>{"sleeper.create", "sleeper.enable", "eye.create", "eye.enable"}));
    world.Step();
    EXPECT_EQ(journal.back(), "eye.start");
}

TEST(Template, InstantiatingAgainReadsNoFile) {
    TestWorld world;
    TempContent content;
    WriteTurretContent(content);
    platform::Template* turret = content.Load().FindTemplate("Turret");
    // The files go between the load and the instantiation, so the copy can only be made from what
    // Load keeps in memory.
    std::filesystem::remove_all(content.root());
    SceneObject& copy = *turret->Instantiate();
    // The label comes from the JSON fields, so this shows that component data is kept as well as
    // the object tree.
    EXPECT_EQ(copy.GetComponent<Probe>()->label, "root");
}
