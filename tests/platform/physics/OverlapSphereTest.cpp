#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/base/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"

using namespace platform;
using physicstest::PhysicsWorldFixture;

namespace {

std::vector<std::string> Names(const std::vector<Handle<Collider>>& hits) {
    std::vector<std::string> names;
    for (const auto& hit : hits) names.push_back(hit ? hit->gameObject().GetName() : "<gone>");
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Query(const glm::vec3& centre, float radius, LayerMask layers = Physics::kAllLayers,
                               QueryTriggers triggers = QueryTriggers::Collide) {
    std::vector<Handle<Collider>> hits;
    Physics::OverlapSphere(centre, radius, hits, layers, triggers);
    return Names(hits);
}

}  // namespace

// Each shape just inside and just outside a ball of radius 1 at the origin. The rotated box and the
// lying capsule have boxes that reach into the ball while the shapes themselves do not: only an
// exact test tells them apart.
TEST(OverlapSphere, FindsExactlyTheShapesThatReachIntoTheBall) {
    PhysicsWorldFixture f;
    struct Case {
        const char* name;
        bool inside;
    };
    std::vector<Case> cases;
    auto sphere = [&](const char* name, glm::vec3 at, float radius, bool inside) {
        f.Sphere(name, at, radius);
        cases.push_back({name, inside});
    };
    sphere("sphere in", {1.49f, 0, 0}, 0.5f, true);
    sphere("sphere out", {0, 0, -1.51f}, 0.5f, false);
    sphere("sphere touching", {0, 1.5f, 0}, 0.5f, true);
    {
        // A unit box turned 45 degrees about y: its corner points at the ball, its box does not.
        SceneObject& o = f.Object("box corner in", {1.70f, 0, 0});
        o.transform().SetEulerAngles({0, 45, 0});
        o.AddComponent<BoxCollider>();
        cases.push_back({"box corner in", true});  // corner at 1.70 - 0.707 = 0.993
        SceneObject& far = f.Object("box corner out", {-1.72f, 0, 0});
        far.transform().SetEulerAngles({0, 45, 0});
        far.AddComponent<BoxCollider>();
        cases.push_back({"box corner out", false});  // corner at 1.013
        // Beside the ball diagonally: its box overlaps the ball's box, its face does not reach.
        f.Object("box diagonal out", {1.3f, 1.3f, 0}).AddComponent<BoxCollider>()->size = {1.0f, 1.0f, 1.0f};
        cases.push_back({"box diagonal out", false});  // nearest corner (0.8, 0.8): 1.13 away
    }
    {
        // A capsule lying along x whose end cap comes within the ball, and one along z beside it.
        auto& along = *f.Object("capsule cap in", {2.9f, 0, 0}).AddComponent<CapsuleCollider>();
        along.direction = 0;
        along.height = 4.0f;  // caps centred at x 1.4 and 4.4, radius 0.5: reaches 0.9
        along.radius = 0.5f;
        cases.push_back({"capsule cap in", true});
        auto& beside = *f.Object("capsule beside out", {1.2f, 0, 1.2f}).AddComponent<CapsuleCollider>();
        beside.direction = 1;
        beside.height = 6.0f;
        beside.radius = 0.45f;  // its axis is 1.697 away: reaches 1.247
        cases.push_back({"capsule beside out", false});
    }
    {
        // The centre is scaled with the object: this sphere sits at 2 * (0.6, 0, 0).
        auto& offset = f.Sphere("offset scaled in", {0, 0, 0}, 0.25f);
        offset.gameObject().transform().SetLocalScale({2, 2, 2});
        offset.center = {0.6f, 0, 0};  // at 1.2, radius 0.5
        cases.push_back({"offset scaled in", true});
    }
    f.FixedSteps(1);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        if (c.inside) expected.push_back(c.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Query({0, 0, 0}, 1.0f), expected);
}

// The mask keeps the colliders of its layers; the tag helper keeps those whose object carries the
// tag; triggers can be left out; an object with two colliders in the ball is listed twice.
TEST(OverlapSphere, FiltersByLayerTagAndTrigger) {
    PhysicsWorldFixture f;
    auto place = [&](const std::string& name, int layer, const std::string& tag, bool trigger) -> SceneObject& {
        SphereCollider& c = f.Sphere(name, {0.5f, 0, 0}, 0.3f, trigger);
        c.gameObject().SetLayer(layer);
        c.gameObject().SetTag(tag);
        return c.gameObject();
    };
    place("enemy a", 8, "Enemy", false);
    SceneObject& twice = place("enemy b", 8, "Enemy", false);
    twice.AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    place("enemy volume", 8, "Enemy", true);
    place("pickup", 9, "Collectable", true);
    place("ground", 0, "Untagged", false);
    f.FixedSteps(1);

    EXPECT_EQ(Query({0, 0, 0}, 1.0f).size(), 6u);
    EXPECT_EQ(Query({0, 0, 0}, 1.0f, LayerMask::Of(8)),
              (std::vector<std::string>{"enemy a", "enemy b", "enemy b", "enemy volume"}));
    EXPECT_EQ(Query({0, 0, 0}, 1.0f, LayerMask{(1u << 8) | (1u << 9)}, QueryTriggers::Ignore),
              (std::vector<std::string>{"enemy a", "enemy b", "enemy b"}));
    EXPECT_EQ(Query({0, 0, 0}, 1.0f, LayerMask{0}), std::vector<std::string>{});

    std::vector<Handle<Collider>> hits;
    EXPECT_EQ(Physics::OverlapSphereWithTag({0, 0, 0}, 1.0f, "Enemy", hits), 4u);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"enemy a", "enemy b", "enemy b", "enemy volume"}));
    Physics::OverlapSphereWithTag({0, 0, 0}, 1.0f, "Enemy", hits, LayerMask::Of(8), QueryTriggers::Ignore);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"enemy a", "enemy b", "enemy b"}));
    Physics::OverlapSphereWithTag({0, 0, 0}, 1.0f, "Collectable", hits, LayerMask::Of(8));
    EXPECT_TRUE(hits.empty());
}

// A query sees what is enabled and active now: a collider enabled this frame at once, a disabled
// one or one on an inactive object not at all, a moved one after the step or SyncTransforms.
TEST(OverlapSphere, SeesCollidersAsTheyAreEnabledDisabledAndMoved) {
    PhysicsWorldFixture f;
    SphereCollider& a = f.Sphere("a", {0, 0, 0}, 0.5f);
    EXPECT_EQ(Query({0, 0, 0}, 0.1f), std::vector<std::string>{"a"}) << "seen as soon as it is enabled";
    a.SetEnabled(false);
    EXPECT_EQ(Query({0, 0, 0}, 0.1f), std::vector<std::string>{});
    a.SetEnabled(true);
    a.gameObject().SetActive(false);
    EXPECT_EQ(Query({0, 0, 0}, 0.1f), std::vector<std::string>{});
    a.gameObject().SetActive(true);
    EXPECT_EQ(Query({0, 0, 0}, 0.1f), std::vector<std::string>{"a"});

    a.transform().SetPosition({10, 0, 0});
    Physics::SyncTransforms();
    EXPECT_EQ(Query({0, 0, 0}, 0.1f), std::vector<std::string>{});
    EXPECT_EQ(Query({10, 0, 0}, 0.1f), std::vector<std::string>{"a"});
    a.transform().SetPosition({20, 0, 0});
    a.radius = 2.0f;
    f.FixedSteps(1);
    EXPECT_EQ(Query({21.9f, 0, 0}, 0.1f), std::vector<std::string>{"a"}) << "moved and grown by the step";

    f.world.engine().DestroyImmediate(a.gameObject());
    EXPECT_EQ(Query({20, 0, 0}, 5.0f), std::vector<std::string>{});
}

// The results list is the caller's: cleared and refilled, its storage kept, so a caller that keeps
// one list allocates nothing per query.
TEST(OverlapSphere, RefillsTheCallersListInPlace) {
    PhysicsWorldFixture f;
    for (int i = 0; i < 8; ++i) f.Sphere("s" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0}, 0.5f);
    f.FixedSteps(1);
    std::vector<Handle<Collider>> hits;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits), 8u);
    const auto* storage = hits.data();
    EXPECT_EQ(Physics::OverlapSphere({100, 0, 0}, 1.0f, hits), 0u);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(Physics::OverlapSphere({0.35f, 0, 0}, 0.1f, hits), 8u);
    EXPECT_EQ(hits.data(), storage);
    // Bad arguments find nothing and break nothing.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, -1.0f, hits), 0u);
    EXPECT_EQ(Physics::OverlapSphere({NAN, 0, 0}, 1.0f, hits), 0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, INFINITY, hits), 0u);
}

// The handles in the results read as none once their colliders are gone, so a caller that damages
// (and so may destroy) one enemy after another never touches a destroyed one.
TEST(OverlapSphere, ResultsAreHandlesThatOutliveTheirColliders) {
    PhysicsWorldFixture f;
    f.Sphere("a", {0, 0, 0}, 0.5f);
    f.Sphere("b", {0.2f, 0, 0}, 0.5f);
    std::vector<Handle<Collider>> hits;
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits), 2u);
    f.world.engine().DestroyImmediate(hits[1]->gameObject());
    EXPECT_TRUE(hits[0]);
    EXPECT_FALSE(hits[1]);
}

// A scene being unloaded is out of every query at once, though its objects go later.
TEST(OverlapSphere, IgnoresTheCollidersOfASceneBeingUnloaded) {
    PhysicsWorldFixture f;
    Scene& level = f.world.engine().scenes().CreateScene("scenes/Level");
    SceneObject& inLevel = SceneObject::Create("in level", &level);
    inLevel.AddComponent<SphereCollider>();
    f.Sphere("kept", {0, 0, 0}, 0.5f);
    EXPECT_EQ(Query({0, 0, 0}, 1.0f), (std::vector<std::string>{"in level", "kept"}));
    f.world.engine().scenes().UnloadSceneAsync(level);
    EXPECT_EQ(Query({0, 0, 0}, 1.0f), std::vector<std::string>{"kept"});
    f.world.Step(3);
    EXPECT_EQ(Query({0, 0, 0}, 1.0f), std::vector<std::string>{"kept"});
}
