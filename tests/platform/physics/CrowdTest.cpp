#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"

// Colliders on a layer that ignores itself (the horde's) are kept out of Bullet's broadphase;
// everything the engine reports about them must be what it reports about any other collider.

namespace {

using physicstest::PhysicsWorldFixture;
using physicstest::Recorder;
using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::CrowdBroadphase;
using platform::Handle;
using platform::Physics;
using platform::Rigidbody;
using platform::SceneObject;
using platform::SphereCollider;
using Calls = std::vector<std::string>;

constexpr int kCrowdLayer = 8;

// What a walk across a trigger looked like: each change, and the x of the walker at its step.
struct Walk {
    Calls sensorHeard;
    Calls walkerHeard;
    std::vector<float> changedAt;
};

enum class Walker { BodySphere, StandaloneSphere, WideBox, HugeBox, CrowdTrigger };

// A walker on the crowd's layer crosses a still sensor at the origin along x, 0.25 m per step,
// from well before it touches to well after: through many of the grid's columns, one shape
// spanning several, one too large for the columns, and a crowd member that is itself the trigger.
Walk WalkAcross(Walker kind, float halfWidth, CrowdBroadphase design) {
    PhysicsWorldFixture f;
    Physics::SetCrowdBroadphase(design);
    Physics::IgnoreLayerCollision(kCrowdLayer, kCrowdLayer);
    // Bystanders of the crowd around the path, so the grid holds more than the walker.
    for (int i = 0; i < 40; ++i) {
        SceneObject& other = f.Object("Bystander", {-20.0f + static_cast<float>(i), 0.0f, 6.0f});
        other.SetLayer(kCrowdLayer);
        other.AddComponent<Rigidbody>()->isKinematic = true;
        other.AddComponent<SphereCollider>()->radius = 0.5f;
    }
    const bool walkerIsTrigger = kind == Walker::CrowdTrigger;
    SphereCollider& sensor = f.Sphere("Sensor", {0, 0, 0}, 1.0f, !walkerIsTrigger);
    Recorder& sensorLog = PhysicsWorldFixture::RecorderOn(sensor);

    const float from = -(halfWidth + 6.0f);
    SceneObject& walker = f.Object("Walker", {from, 0.0f, 0.0f});
    walker.SetLayer(kCrowdLayer);
    if (kind != Walker::StandaloneSphere && kind != Walker::CrowdTrigger) {
        walker.AddComponent<Rigidbody>()->isKinematic = true;
    }
    if (kind == Walker::WideBox || kind == Walker::HugeBox) {
        walker.AddComponent<BoxCollider>()->size =
            kind == Walker::WideBox ? glm::vec3(6.0f, 1.0f, 6.0f) : glm::vec3(60.0f, 1.0f, 60.0f);
    } else {
        auto& sphere = *walker.AddComponent<SphereCollider>();
        sphere.radius = 0.5f;
        sphere.isTrigger = walkerIsTrigger;
    }
    Recorder& walkerLog = *walker.AddComponent<Recorder>();

    Walk walk;
    std::size_t seen = 0;
    for (int step = 0; from + 0.25f * static_cast<float>(step) <= -from; ++step) {
        walker.transform().SetPosition({from + 0.25f * static_cast<float>(step), 0.0f, 0.0f});
        f.FixedSteps(1);
        const Calls changes = sensorLog.Changes();
        for (; seen < changes.size(); ++seen) walk.changedAt.push_back(walker.transform().position().x);
    }
    walk.sensorHeard = sensorLog.Changes();
    walk.walkerHeard = walkerLog.Changes();
    EXPECT_GT(sensorLog.Count("stay Walker"), 0);
    return walk;
}

TEST(Crowd, AMemberWalkingAcrossTheGridEntersStaysAndExitsOnTheStepsItTouches) {
    struct Case {
        const char* name;
        Walker kind;
        float halfWidth;  // the walker's reach along x
    };
    const Case cases[] = {
        {"a kinematic body's sphere", Walker::BodySphere, 0.5f},
        {"a sphere with no body", Walker::StandaloneSphere, 0.5f},
        {"a box over several columns", Walker::WideBox, 3.0f},
        {"a box too large for the columns", Walker::HugeBox, 30.0f},
        {"a crowd member that is the trigger", Walker::CrowdTrigger, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Walk grid = WalkAcross(c.kind, c.halfWidth, CrowdBroadphase::Grid);
        EXPECT_EQ(grid.sensorHeard, (Calls{"enter Walker", "exit Walker"}));
        EXPECT_EQ(grid.walkerHeard, (Calls{"enter Sensor", "exit Sensor"}));
        ASSERT_EQ(grid.changedAt.size(), 2u);
        // The enter on the first step the shapes touch, the exit on the first they do not.
        const float reach = 1.0f + c.halfWidth;
        EXPECT_GE(grid.changedAt[0], -reach);
        EXPECT_LT(grid.changedAt[0] - 0.25f, -reach);
        EXPECT_GT(grid.changedAt[1], reach);
        EXPECT_LE(grid.changedAt[1] - 0.25f, reach);
        // And exactly what Bullet's own tree reports for the same walk.
        const Walk tree = WalkAcross(c.kind, c.halfWidth, CrowdBroadphase::Tree);
        EXPECT_EQ(grid.sensorHeard, tree.sensorHeard);
        EXPECT_EQ(grid.walkerHeard, tree.walkerHeard);
        EXPECT_EQ(grid.changedAt, tree.changedAt);
    }
}

// A crowd member that leaves in the middle of an overlap ends it with one exit, at once, and the
// pair does not come back.
TEST(Crowd, AMemberDisabledOrDestroyedMidOverlapEndsItWithOneExit) {
    struct Case {
        const char* name;
        bool atFrameEnd;
        void (*act)(testsupport::TestWorld&, Collider&);
    };
    const Case cases[] = {
        {"collider disabled", false, [](testsupport::TestWorld&, Collider& c) { c.SetEnabled(false); }},
        {"object deactivated", false, [](testsupport::TestWorld&, Collider& c) { c.gameObject().SetActive(false); }},
        {"object destroyed", true, [](testsupport::TestWorld& w, Collider& c) { w.engine().Destroy(c.gameObject()); }},
        {"object destroyed at once", false,
         [](testsupport::TestWorld& w, Collider& c) { w.engine().DestroyImmediate(c.gameObject()); }},
        {"collider destroyed at once", false,
         [](testsupport::TestWorld& w, Collider& c) { w.engine().DestroyImmediate(c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorldFixture f;
        Physics::IgnoreLayerCollision(kCrowdLayer, kCrowdLayer);
        SphereCollider& sensor = f.Sphere("Sensor", {0, 0, 0}, 1.5f, true);
        Recorder& sensorLog = PhysicsWorldFixture::RecorderOn(sensor);
        std::vector<SphereCollider*> members;
        for (int i = 0; i < 3; ++i) {
            SceneObject& member = f.Object("Member" + std::to_string(i), {0.5f * static_cast<float>(i), 0, 0});
            member.SetLayer(kCrowdLayer);
            member.AddComponent<Rigidbody>()->isKinematic = true;
            members.push_back(member.AddComponent<SphereCollider>().Get());
            members.back()->radius = 0.5f;
        }
        f.FixedSteps(2);
        ASSERT_EQ(sensorLog.Changes(), (Calls{"enter Member0", "enter Member1", "enter Member2"}));
        sensorLog.Clear();

        c.act(f.world, *members[1]);
        if (c.atFrameEnd) {
            EXPECT_EQ(sensorLog.Changes(), Calls{}) << "not before the destroy takes effect";
            f.world.Step();
        }
        EXPECT_EQ(sensorLog.Changes(), Calls{"exit Member1"});
        sensorLog.Clear();
        f.FixedSteps(3);
        EXPECT_EQ(sensorLog.Changes(), Calls{}) << "nothing after the end";
        EXPECT_EQ(sensorLog.Count("stay Member0"), 3) << "the others stay";
        EXPECT_EQ(sensorLog.Count("stay Member2"), 3) << "the others stay";
        EXPECT_EQ(sensorLog.Count("stay Member1"), 0);
        EXPECT_EQ(Physics::Stats().triggerPairs, 2u);
    }
}

// The exact answer, worked out here from the shapes as built: touching counts.
float DistanceSqPointSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

struct Placed {
    int kind;  // 0 sphere, 1 box, 2 capsule along y
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 size;  // sphere: radius in x; box: full size; capsule: radius in x, height in y
    int layer;
    bool trigger;
    Handle<Collider> collider;
};

bool Touches(const Placed& s, const glm::vec3& centre, float radius) {
    const glm::vec3 local = glm::conjugate(s.rotation) * (centre - s.position);
    switch (s.kind) {
        case 0: {
            const float reach = radius + s.size.x;
            return glm::dot(local, local) <= reach * reach;
        }
        case 1: {
            const glm::vec3 half = 0.5f * s.size;
            const glm::vec3 d = local - glm::clamp(local, -half, half);
            return glm::dot(d, d) <= radius * radius;
        }
        default: {
            const float half = std::max(0.0f, 0.5f * s.size.y - s.size.x);
            const float reach = radius + s.size.x;
            return DistanceSqPointSegment(local, {0, -half, 0}, {0, half, 0}) <= reach * reach;
        }
    }
}

// On random layouts of crowd and other colliders (spheres, boxes and capsules, turned, with and
// without bodies, triggers among them), every query ball finds exactly the colliders the shapes
// say it touches, whatever broadphase holds them, after the step and after moves of the crowd.
TEST(Crowd, OverlapSphereOverTheGridIsTheExactAnswerOnRandomLayouts) {
    const std::uint32_t seeds[] = {1, 2, 3, 17, 99, 2024};
    for (std::uint32_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PhysicsWorldFixture f;
        Physics::IgnoreLayerCollision(kCrowdLayer, kCrowdLayer);
        std::uint32_t state = seed * 2654435761u + 1u;
        auto uniform = [&state](float lo, float hi) {
            state = state * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777215.0f;
        };
        std::vector<Placed> placed;
        std::vector<SceneObject*> crowd;
        for (int i = 0; i < 250; ++i) {
            Placed p;
            p.kind = static_cast<int>(uniform(0.0f, 2.999f));
            p.position = {uniform(-20.0f, 20.0f), uniform(-1.0f, 2.0f), uniform(-20.0f, 20.0f)};
            p.rotation =
                glm::angleAxis(uniform(0.0f, 6.28f), glm::normalize(glm::vec3(uniform(-1, 1), 1.0f, uniform(-1, 1))));
            p.size = p.kind == 0   ? glm::vec3(uniform(0.2f, 1.5f))
                     : p.kind == 1 ? glm::vec3(uniform(0.3f, 5.0f), uniform(0.3f, 2.0f), uniform(0.3f, 5.0f))
                                   : glm::vec3(uniform(0.2f, 0.8f), uniform(1.0f, 4.0f), 0.0f);
            p.layer = uniform(0.0f, 1.0f) < 0.8f ? kCrowdLayer : 0;
            p.trigger = uniform(0.0f, 1.0f) < 0.15f;
            SceneObject& o = f.Object("Shape" + std::to_string(i), p.position);
            o.transform().SetRotation(p.rotation);
            o.SetLayer(p.layer);
            if (!p.trigger && uniform(0.0f, 1.0f) < 0.6f) o.AddComponent<Rigidbody>()->isKinematic = true;
            Collider* collider = nullptr;
            if (p.kind == 0) {
                auto& c = *o.AddComponent<SphereCollider>();
                c.radius = p.size.x;
                collider = &c;
            } else if (p.kind == 1) {
                auto& c = *o.AddComponent<BoxCollider>();
                c.size = p.size;
                collider = &c;
            } else {
                auto& c = *o.AddComponent<CapsuleCollider>();
                c.radius = p.size.x;
                c.height = p.size.y;
                collider = &c;
            }
            collider->isTrigger = p.trigger;
            p.collider = Handle<Collider>(collider);
            placed.push_back(p);
            if (p.layer == kCrowdLayer) crowd.push_back(&o);
        }
        std::vector<Handle<Collider>> hits;
        auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            for (int q = 0; q < 60; ++q) {
                const glm::vec3 centre(uniform(-22.0f, 22.0f), uniform(-1.0f, 2.0f), uniform(-22.0f, 22.0f));
                const float radius = q % 10 == 0 ? uniform(8.0f, 30.0f) : uniform(0.0f, 4.0f);
                std::vector<const Collider*> expected;
                for (const Placed& p : placed) {
                    if (Touches(p, centre, radius)) expected.push_back(p.collider.Get());
                }
                Physics::OverlapSphere(centre, radius, hits);
                std::vector<const Collider*> found;
                for (const auto& h : hits) found.push_back(h.Get());
                std::sort(expected.begin(), expected.end());
                std::sort(found.begin(), found.end());
                ASSERT_EQ(found, expected) << "query " << q << " at (" << centre.x << ", " << centre.y << ", "
                                           << centre.z << ") radius " << radius;
            }
        };
        f.FixedSteps(1);
        check("after the step");
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].layer != kCrowdLayer) continue;
            placed[i].position += glm::vec3(uniform(-3.0f, 3.0f), 0.0f, uniform(-3.0f, 3.0f));
            placed[i].collider->transform().SetPosition(placed[i].position);
        }
        Physics::SyncTransforms();
        check("after the crowd moved");
    }
}

// A dynamic body still lands on, rests on and reports its collision with a kinematic crowd member,
// which the grid hands over to Bullet for as long as the body is near.
TEST(Crowd, ADynamicBodyLandsOnACrowdMember) {
    PhysicsWorldFixture f;
    Physics::IgnoreLayerCollision(kCrowdLayer, kCrowdLayer);
    SceneObject& block = f.Object("Block", {0, 0, 0});
    block.SetLayer(kCrowdLayer);
    block.AddComponent<Rigidbody>()->isKinematic = true;
    block.AddComponent<BoxCollider>()->size = {2, 1, 2};
    SceneObject& ball = f.Object("Ball", {0, 4, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>()->radius = 0.5f;
    Recorder& ballLog = *ball.AddComponent<Recorder>();
    f.FixedSteps(150);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f) << "resting on the block's top at 0.5";
    EXPECT_EQ(ballLog.Count("collision Block"), 1);
}

// A crowd member that walked while no dynamic body was near is met where it now stands, not
// where it stood when it last was in Bullet's world.
TEST(Crowd, ADynamicBodyMeetsACrowdMemberWhereItWalkedTo) {
    PhysicsWorldFixture f;
    Physics::IgnoreLayerCollision(kCrowdLayer, kCrowdLayer);
    SceneObject& block = f.Object("Block", {0, 0, 0});
    block.SetLayer(kCrowdLayer);
    block.AddComponent<Rigidbody>()->isKinematic = true;
    block.AddComponent<BoxCollider>()->size = {2, 1, 2};
    // A first visit puts it into Bullet's world and out again.
    SceneObject& first = f.Object("First", {0, 1.2f, 0});
    first.AddComponent<Rigidbody>()->useGravity = false;
    first.AddComponent<SphereCollider>()->radius = 0.5f;
    f.FixedSteps(2);
    f.world.engine().DestroyImmediate(first);
    for (int i = 1; i <= 40; ++i) {
        block.transform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
        f.FixedSteps(1);
    }
    SceneObject& ball = f.Object("Ball", {20, 4, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>()->radius = 0.5f;
    Recorder& ballLog = *ball.AddComponent<Recorder>();
    f.FixedSteps(150);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f) << "resting on the block's top at 0.5";
    EXPECT_EQ(ballLog.Count("collision Block"), 1);
}

}  // namespace
