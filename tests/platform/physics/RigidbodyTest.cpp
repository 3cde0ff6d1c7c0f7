#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/base/Math.h"
#include "platform/loop/Time.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/TypeRegistry.h"

using namespace platform;
using physicstest::PhysicsWorldFixture;
using physicstest::Recorder;

namespace {

using Calls = std::vector<std::string>;

// A dynamic ball on its own object.
Rigidbody& Ball(PhysicsWorldFixture& f, const std::string& name, const glm::vec3& at, float radius = 0.5f) {
    SphereCollider& sphere = f.Sphere(name, at, radius);
    return *sphere.gameObject().AddComponent<Rigidbody>();
}

// A static floor whose top face is at y = 0.
BoxCollider& Floor(PhysicsWorldFixture& f) {
    BoxCollider& floor = *f.Object("Floor", {0, -0.5f, 0}).AddComponent<BoxCollider>();
    floor.size = {40, 1, 40};
    return floor;
}

}  // namespace

// Gravity pulls a dynamic body through the engine's fixed steps: after one second it has fallen
// about g/2 and moves at about g. Without gravity, or kinematic, it stays.
TEST(Rigidbodies, GravityPullsADynamicBodyAndNothingElse) {
    PhysicsWorldFixture f;
    Rigidbody& falling = Ball(f, "falling", {0, 100, 0});
    Rigidbody& floating = Ball(f, "floating", {5, 100, 0});
    floating.useGravity = false;
    Rigidbody& kinematic = Ball(f, "kinematic", {10, 100, 0});
    kinematic.isKinematic = true;
    f.FixedSteps(50);
    // Semi-implicit steps of 1/50 s fall a little further than the exact 4.905.
    EXPECT_NEAR(falling.transform().position().y, 100.0f - 4.905f, 0.15f);
    EXPECT_NEAR(falling.velocity.y, -9.81f, 0.01f);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 100.0f);
    EXPECT_FLOAT_EQ(kinematic.transform().position().y, 100.0f);

    // The gravity setting applies to the bodies already falling.
    Physics::SetGravity({0, 0, 0});
    f.FixedSteps(10);
    EXPECT_NEAR(falling.velocity.y, -9.81f, 0.01f) << "no more pull: it keeps its speed";
    Physics::SetGravity({0, -9.81f, 0});
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
}

// A velocity set by game code replaces the body's; a force acts over the next step (F = m a) and
// is then used up; an angular velocity turns the body.
TEST(Rigidbodies, VelocityForceAndSpin) {
    PhysicsWorldFixture f;
    Rigidbody& body = Ball(f, "body", {0, 0, 0});
    body.useGravity = false;
    body.mass = 2.0f;
    body.velocity = {1, 0, 0};
    f.FixedSteps(1);
    EXPECT_NEAR(body.transform().position().x, 0.02f, 1e-5f);
    body.AddForce({10, 0, 0});
    body.AddForce({10, 0, 0});
    f.FixedSteps(1);
    EXPECT_NEAR(body.velocity.x, 1.0f + 20.0f / 2.0f * 0.02f, 1e-4f);
    EXPECT_EQ(body.PendingForce(), glm::vec3(0.0f));
    f.FixedSteps(1);
    EXPECT_NEAR(body.velocity.x, 1.2f, 1e-4f) << "the force was used up";

    Rigidbody& spinner = Ball(f, "spinner", {10, 0, 0});
    spinner.useGravity = false;
    spinner.angularVelocity = {0, 1.0f, 0};  // a radian a second about y
    f.FixedSteps(25);                        // half a second
    const glm::vec3 forward = spinner.transform().forward();
    const float turned = std::atan2(forward.x, forward.z);
    EXPECT_NEAR(turned, 0.5f, 0.03f) << "slowed only a little by the angular damping";
}

// A kinematic body goes where its transform is put and pushes a dynamic one out of its way without
// being pushed back; the dynamic one writes its pose back to its transform.
TEST(Rigidbodies, AKinematicBodyPushesADynamicOneAndIsNotPushed) {
    PhysicsWorldFixture f;
    Rigidbody& pusher = Ball(f, "pusher", {-3, 0, 0});
    pusher.isKinematic = true;
    Rigidbody& pushed = Ball(f, "pushed", {0, 0, 0});
    pushed.useGravity = false;
    for (int i = 0; i < 40; ++i) {
        pusher.transform().SetPosition({-3.0f + 0.1f * static_cast<float>(i), 0, 0});
        f.FixedSteps(1);
    }
    EXPECT_FLOAT_EQ(pusher.transform().position().x, -3.0f + 0.1f * 39.0f) << "the kinematic body is not pushed";
    EXPECT_GT(pushed.transform().position().x, 1.0f) << "the dynamic body was shoved along";
    EXPECT_GT(pushed.velocity.x, 0.0f);
    const float gap = pushed.transform().position().x - pusher.transform().position().x;
    EXPECT_GT(gap, 0.9f) << "they do not pass through each other";
}

// Switching a body between kinematic and dynamic: a kinematic one set dynamic takes the velocity
// game code gave it and falls; set kinematic again it stops where it is and follows its transform.
// Moving a dynamic body's transform teleports it.
TEST(Rigidbodies, SwitchingKinematicAndTeleporting) {
    PhysicsWorldFixture f;
    Rigidbody& piece = Ball(f, "piece", {0, 10, 0});
    piece.isKinematic = true;
    f.FixedSteps(5);
    EXPECT_FLOAT_EQ(piece.transform().position().y, 10.0f);
    piece.isKinematic = false;
    piece.velocity = {3, 0, 0};
    f.FixedSteps(10);
    EXPECT_NEAR(piece.transform().position().x, 3.0f * 0.2f, 1e-3f);
    EXPECT_LT(piece.transform().position().y, 10.0f);
    piece.isKinematic = true;
    f.FixedSteps(1);
    const glm::vec3 stoppedAt = piece.transform().position();
    f.FixedSteps(5);
    EXPECT_EQ(piece.transform().position(), stoppedAt);
    piece.transform().SetPosition({5, 5, 5});
    f.FixedSteps(1);
    EXPECT_EQ(piece.transform().position(), glm::vec3(5, 5, 5));

    piece.isKinematic = false;
    piece.velocity = glm::vec3(0.0f);
    f.FixedSteps(1);
    piece.transform().SetPosition({-20, 50, 0});
    f.FixedSteps(1);
    EXPECT_NEAR(piece.transform().position().x, -20.0f, 1e-4f) << "teleported, not dragged";
    EXPECT_GT(piece.transform().position().y, 49.9f);
}

// A ball dropped on the floor reports one collision enter to both objects, with the other side's
// collider, body and layer; resting there, it reports no more.
TEST(Rigidbodies, CollisionEnterOnceWhenASolidBodyLands) {
    PhysicsWorldFixture f;
    BoxCollider& floor = Floor(f);
    floor.gameObject().SetLayer(3);
    Recorder& floorLog = PhysicsWorldFixture::RecorderOn(floor);
    Rigidbody& ball = Ball(f, "Ball", {0, 1.0f, 0});
    Recorder& ballLog = *ball.gameObject().AddComponent<Recorder>();
    f.FixedSteps(150);
    EXPECT_EQ(ballLog.calls, Calls{"collision Floor"});
    EXPECT_EQ(floorLog.calls, Calls{"collision Ball"});
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "resting on the floor";
    EXPECT_EQ(ballLog.lastCollision.gameObject().layer(), 3);
    EXPECT_FALSE(ballLog.lastCollision.rigidbody) << "the floor has no body";
    EXPECT_EQ(floorLog.lastCollision.rigidbody, Handle<Rigidbody>(ball));
    EXPECT_GT(ballLog.lastCollision.normal.y, 0.9f) << "from the floor towards the ball";
    EXPECT_LT(floorLog.lastCollision.normal.y, -0.9f);
    EXPECT_LT(ballLog.lastCollision.relativeVelocity.y, 0.0f) << "the ball was coming down";
    EXPECT_EQ(Physics::Stats().contacts, 1u);
    EXPECT_TRUE(ball.IsSleeping()) << "left out of the simulation once at rest";
}

// Kinematic bodies and colliders without a body never touch each other: no contacts, no callbacks.
TEST(Rigidbodies, SolidsWithoutASimulatedBodyDoNotCollide) {
    PhysicsWorldFixture f;
    Floor(f);
    Rigidbody& a = Ball(f, "a", {0, 0.25f, 0});
    a.isKinematic = true;
    Recorder& log = *a.gameObject().AddComponent<Recorder>();
    f.Sphere("b", {0.3f, 0.25f, 0}, 0.5f);
    f.FixedSteps(5);
    EXPECT_EQ(log.calls, Calls{});
    EXPECT_EQ(Physics::Stats().contacts, 0u);
    EXPECT_EQ(Physics::Stats().broadphasePairs, 0u) << "such pairs are dropped at the broadphase";
}

// Enemies on one layer that ignores itself fall through each other; on a layer that does not, one
// lands on the other.
TEST(Rigidbodies, LayersThatIgnoreEachOtherDoNotCollide) {
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "ignored" : "colliding");
        PhysicsWorldFixture f;
        Physics::IgnoreLayerCollision(8, 8, ignore);
        Floor(f);
        Rigidbody& low = Ball(f, "low", {0, 0.5f, 0});
        Rigidbody& high = Ball(f, "high", {0, 2.0f, 0});
        low.gameObject().SetLayer(8);
        high.gameObject().SetLayer(8);
        f.FixedSteps(100);
        if (ignore) {
            EXPECT_NEAR(high.transform().position().y, 0.5f, 0.05f) << "fell through the other onto the floor";
        } else {
            EXPECT_NEAR(high.transform().position().y, 1.5f, 0.1f) << "resting on the other";
        }
    }
}

// The colliders of a body move with it; its solid colliders are one shape, centre offsets
// included, and queries find each of them.
TEST(Rigidbodies, ABodysCollidersMoveWithIt) {
    PhysicsWorldFixture f;
    Floor(f);
    SceneObject& crate = f.Object("Crate", {0, 3, 0});
    crate.AddComponent<Rigidbody>();
    BoxCollider& box = *crate.AddComponent<BoxCollider>();
    box.size = {1, 1, 1};
    SphereCollider& handle = *crate.AddComponent<SphereCollider>();
    handle.radius = 0.25f;
    handle.center = {0, 0.75f, 0};
    SphereCollider& pickup = *crate.AddComponent<SphereCollider>();
    pickup.radius = 1.5f;
    pickup.isTrigger = true;
    f.FixedSteps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the box rests on the floor";
    std::vector<Handle<Collider>> hits;
    Physics::OverlapSphere({0, 1.25f, 0}, 0.1f, hits);
    ASSERT_EQ(hits.size(), 2u) << "the handle, and the pickup volume around it";
    Physics::OverlapSphere({0, 1.25f, 0}, 0.1f, hits, Physics::kAllLayers, QueryTriggers::Ignore);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Get(), &handle);
    EXPECT_EQ(handle.attachedRigidbody(), crate.GetComponent<Rigidbody>());
}

// Content can author every field, the capsule included.
TEST(Rigidbodies, FieldsAreRegisteredForContent) {
    const TypeInfo* capsule = TypeRegistry::Find(std::string("CapsuleCollider"));
    ASSERT_NE(capsule, nullptr);
    for (const char* field : {"radius", "height", "direction", "isTrigger", "center"}) {
        EXPECT_NE(capsule->FindField(field), nullptr) << field;
    }
    const TypeInfo* body = TypeRegistry::Find(std::string("Rigidbody"));
    ASSERT_NE(body, nullptr);
    for (const char* field : {"isKinematic", "useGravity", "mass", "velocity", "angularVelocity"}) {
        EXPECT_NE(body->FindField(field), nullptr) << field;
    }
}

// Nonsense in the fields never reaches Bullet: the step goes on and the rest of the world works.
TEST(Rigidbodies, BadValuesAreContained) {
    PhysicsWorldFixture f;
    Rigidbody& bad = Ball(f, "bad", {0, 0, 0});
    bad.mass = -3.0f;
    bad.velocity = {NAN, 0, 0};
    bad.AddForce({INFINITY, 0, 0});
    SphereCollider& weird = f.Sphere("weird", {5, 0, 0}, NAN);
    weird.center = {INFINITY, 0, 0};
    weird.transform().SetLocalScale({0, 0, 0});
    auto& capsule = *f.Object("capsule", {8, 0, 0}).AddComponent<CapsuleCollider>();
    capsule.direction = 7;
    capsule.height = -1.0f;
    Rigidbody& fine = Ball(f, "fine", {20, 10, 0});
    f.FixedSteps(10);
    EXPECT_LT(fine.transform().position().y, 10.0f);
    EXPECT_TRUE(std::isfinite(bad.transform().position().x));
    std::vector<Handle<Collider>> hits;
    EXPECT_EQ(Physics::OverlapSphere({20, fine.transform().position().y, 0}, 0.1f, hits), 1u);
}

// The world steps with the engine's fixed step, in game time: nothing moves while time stands
// still, and half-speed time gives half the steps.
TEST(Rigidbodies, TheWorldStepsInGameTime) {
    PhysicsWorldFixture f;
    Rigidbody& ball = Ball(f, "ball", {0, 100, 0});
    Time::SetTimeScale(0.0f);
    f.world.Step(30);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 100.0f);
    Time::SetTimeScale(0.5f);
    f.world.Advance(2.0);  // one second of game time: 50 steps
    EXPECT_NEAR(ball.velocity.y, -9.81f, 0.25f);
    Time::SetTimeScale(1.0f);
}

// A step asked for from inside a physics callback is refused with an error; the step under way
// finishes normally.
TEST(Rigidbodies, AStepInsideACallbackIsRefused) {
    PhysicsWorldFixture f;
    SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
    Recorder& log = PhysicsWorldFixture::RecorderOn(zone);
    log.onCall = [](const char*, Collider&) { Physics::Simulate(0.02f); };
    f.Sphere("Visitor", {0, 0, 0}, 0.5f);
    f.FixedSteps(2);
    EXPECT_EQ(log.calls, (Calls{"enter Visitor", "stay Visitor"}));
    EXPECT_TRUE(f.world.logs().Contains(LogLevel::Error, "physics step was asked for inside a physics callback"));
}

// Sizes that are finite on their own but overflow once multiplied by their object's scale.
TEST(Rigidbodies, SizesThatOverflowWithTheirScaleAreBounded) {
    PhysicsWorldFixture f;
    SphereCollider& huge = f.Sphere("huge", {0, 0, 0}, 1e30f);
    huge.transform().SetLocalScale({1e30f, 1e30f, 1e30f});
    auto& wall = *f.Object("wall", {0, 0, 0}).AddComponent<BoxCollider>();
    wall.size = {1e30f, 1e30f, 1e30f};
    wall.transform().SetLocalScale({1e30f, 1e30f, 1e30f});
    auto& pole = *f.Object("pole", {0, 0, 0}).AddComponent<CapsuleCollider>();
    pole.radius = 1e30f;
    pole.height = 3e38f;
    pole.transform().SetLocalScale({1e30f, 1e30f, 1e30f});
    Rigidbody& ball = Ball(f, "ball", {3, 0, 0});
    SphereCollider& zone = f.Sphere("Zone", {100, 0, 0}, 1.0f, true);
    SphereCollider& mover = f.Sphere("Mover", {103, 0, 0}, 0.5f);
    Recorder& zoneLog = PhysicsWorldFixture::RecorderOn(zone);
    f.FixedSteps(2);
    mover.transform().SetPosition({100.5f, 0, 0});
    f.FixedSteps(5);
    const glm::vec3 at = ball.transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
        << "a body inside the huge shapes stays a number";
    EXPECT_EQ(zoneLog.Count("enter Mover"), 1) << "a pair far from them still forms";
}
