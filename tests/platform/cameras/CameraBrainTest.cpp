/*
 * Drives a CameraBrain frame by frame through TestWorld::Step and reads where the main camera ends
 * up. A test builds the world, then a Rig on it, then virtual cameras, and changes them between
 * steps. On the next step the brain picks the live one and takes the Camera on its own object
 * there, by a cut or a blend. The expected numbers rest on 60 steps to the second.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/base/Math.h"
#include "platform/cameras/Camera.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/loop/Time.h"
#include "platform/objects/Behaviour.h"
#include "support/TestWorld.h"

using platform::Camera;
using platform::CameraBrain;
using platform::SceneObject;
using platform::VirtualCamera;
using testsupport::TestWorld;

namespace {

// A main camera with its brain, and virtual cameras standing still at given points.
struct Rig {
    // Camera and brain go on one object, so x() reads the pose that the brain sets. With a blend
    // time of one second, 15 steps are t = 0.25; tests that want cuts set the time to 0.
    explicit Rig(TestWorld& w) : world(w) {
        SceneObject& main = world.Make("Main Camera");
        main.SetTag("MainCamera");
        camera = main.AddComponent<Camera>().Get();
        brain = main.AddComponent<CameraBrain>().Get();
        brain->defaultBlendTime = 1.0f;
    }
    VirtualCamera& Vcam(const char* name, glm::vec3 at, bool active = true) {
        VirtualCamera& v = world.MakeWith<VirtualCamera>(name);
        v.transform().SetPosition(at);
        // The object is made first and switched off here. Tests that pass false do so before their
        // first Step, so no frame runs with that camera active.
        v.gameObject().SetActive(active);
        return v;
    }
    // What the camera's controller does: every camera off, then the chosen one on.
    static void SwitchTo(VirtualCamera& next, std::initializer_list<VirtualCamera*> all) {
        // The chosen camera may be in the list too, so it is switched on only after the loop. No
        // Step runs in between, so the brain gets no frame without a live camera. A camera left
        // out of the list stays as it was and can still compete.
        for (VirtualCamera* v : all) v->gameObject().SetActive(false);
        next.gameObject().SetActive(true);
    }
    float x() const { return camera->transform().position().x; }

    TestWorld& world;
    // Plain pointers to components owned elsewhere; they hold as long as the main camera object
    // lives, and no test destroys it.
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

// Moves its object in OnLateUpdate, as late movers do.
struct LateMover : platform::Behaviour {
    glm::vec3 step{0.0f};
    // Adds the whole step once a frame, not scaled by time, so {1, 0, 0} moves the object by 1 for
    // each world.Step().
    void OnLateUpdate() override { transform().SetPosition(transform().position() + step); }
};

}  // namespace

TEST(CameraBrain, SwitchingTheLiveCameraBlendsOverTheDefaultTimeEasedInAndOut) {
    TestWorld world;
    Rig rig(world);
    VirtualCamera& a = rig.Vcam("A", {0, 0, 0});
    VirtualCamera& b = rig.Vcam("B", {10, 0, 0}, false);
    a.fieldOfView = 40.0f;
    b.fieldOfView = 80.0f;
    world.Step();
    EXPECT_FLOAT_EQ(rig.x(), 0.0f) << "the first camera seen is cut to";
    EXPECT_EQ(rig.brain->activeVirtualCamera().Get(), &a);

    Rig::SwitchTo(b, {&a, &b});
    // This step only starts the blend, at t = 0. The 60 steps that follow (15, 15, 29 and 1) make
    // up its one second.
    world.Step();
    EXPECT_EQ(rig.brain->activeVirtualCamera().Get(), &b);
    EXPECT_TRUE(rig.brain->isBlending());
    EXPECT_FLOAT_EQ(rig.x(), 0.0f) << "on the frame of the switch the camera has not moved yet";

    world.Step(15);  // a quarter of the second: 3t² - 2t³ = 0.15625
    EXPECT_NEAR(rig.x(), 1.5625f, 1e-3);
    world.Step(15);  // half-way in time is half-way in distance
    EXPECT_NEAR(rig.x(), 5.0f, 1e-3);
    EXPECT_NEAR(rig.camera->fieldOfView, 60.0f, 1e-2) << "the lens blends with the pose";
    // Now 59 of 60 steps are done: the easing puts x at about 9.99, so the blend must still count
    // as running.
    world.Step(29);
    EXPECT_TRUE(rig.brain->isBlending());
    EXPECT_LT(rig.x(), 10.0f);
    world.Step();
    EXPECT_FALSE(rig.brain->isBlending()) << "done one blend time after the switch";
    EXPECT_FLOAT_EQ(rig.x(), 10.0f);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 80.0f);
}

TEST(CameraBrain, ABlendTimeOfZeroCutsAndASwitchMidBlendStartsFromWhereTheBlendGot) {
    TestWorld world;
    Rig rig(world);
    VirtualCamera& a = rig.Vcam("A", {0, 0, 0});
    VirtualCamera& b = rig.Vcam("B", {10, 0, 0}, false);
    VirtualCamera& c = rig.Vcam("C", {0, 0, 0}, false);
    world.Step();

    rig.brain->SetDefaultBlendTime(0.0f);
    Rig::SwitchTo(b, {&a, &b, &c});
    world.Step();
    EXPECT_FLOAT_EQ(rig.x(), 10.0f);
    EXPECT_FALSE(rig.brain->isBlending());

    rig.brain->SetDefaultBlendTime(1.0f);
    Rig::SwitchTo(a, {&a, &b, &c});
    // One step to notice the switch, then 30 of the blend's 60: t = 0.5 between 10 and 0.
    world.Step(31);  // half-way back: at 5
    ASSERT_NEAR(rig.x(), 5.0f, 1e-3);
    rig.brain->SetDefaultBlendTime(0.5f);
    c.transform().SetPosition({-10, 0, 0});
    Rig::SwitchTo(c, {&a, &b, &c});
    world.Step();
    EXPECT_NEAR(rig.x(), 5.0f, 1e-3) << "the new blend starts from the blended pose, not from a camera";
    // 15 steps are 0.25 s, half of the new time: 5 + 0.5 * (-10 - 5) = -2.5. A blend started from
    // B at 10 would give 0 here, and one from A at 0 would give -5.
    world.Step(15);
    EXPECT_NEAR(rig.x(), -2.5f, 1e-3) << "half-way from 5 to -10 at half of the new 0.5 s";
    world.Step(15);
    EXPECT_FLOAT_EQ(rig.x(), -10.0f);
}

TEST(CameraBrain, TheLiveCameraIsTheHighestPriorityThenTheLastEnabled) {
    TestWorld world;
    Rig rig(world);
    // With cuts only, x alone tells which camera is live: 1, 2 or 3.
    rig.brain->defaultBlendTime = 0.0f;
    VirtualCamera& low = rig.Vcam("Low", {1, 0, 0});
    VirtualCamera& high = rig.Vcam("High", {2, 0, 0});
    // High is enabled before Other, so only its priority can make it win the first step.
    high.priority = 20;
    VirtualCamera& other = rig.Vcam("Other", {3, 0, 0});
    world.Step();
    EXPECT_FLOAT_EQ(rig.x(), 2.0f);
    high.priority = 10;
    world.Step();
    EXPECT_FLOAT_EQ(rig.x(), 3.0f) << "among equals, the one enabled last";
    // Here the component is toggled, not its object; that too must renew its place in the enabling
    // order.
    low.SetEnabled(false);
    low.SetEnabled(true);
    world.Step();
    EXPECT_FLOAT_EQ(rig.x(), 1.0f) << "enabling again makes it the latest";
    for (VirtualCamera* v : {&low, &high, &other}) v->gameObject().SetActive(false);
    world.Step();
    EXPECT_FLOAT_EQ(rig.x(), 1.0f) << "with no live camera the camera stays";
    EXPECT_FALSE(rig.brain->activeVirtualCamera());
}

TEST(CameraBrain, BlendsStandStillAtTimeScaleZeroUnlessTheyIgnoreIt) {
    TestWorld world;
    Rig rig(world);
    VirtualCamera& a = rig.Vcam("A", {0, 0, 0});
    VirtualCamera& b = rig.Vcam("B", {10, 0, 0}, false);
    world.Step();
    platform::Time::SetTimeScale(0.0f);
    Rig::SwitchTo(b, {&a, &b});
    // The first of these steps notices the switch, but the blend then waits at t = 0. So the 30
    // steps after ignoreTimeScale is set bring it to t = 0.5, with x at 5.
    world.Step(30);
    EXPECT_FLOAT_EQ(rig.x(), 0.0f);
    rig.brain->ignoreTimeScale = true;
    world.Step(30);
    EXPECT_NEAR(rig.x(), 5.0f, 1e-3);
    // The scale is set by a static call, not on this world, so it is put back. The checks above
    // are EXPECTs, which carry on after a failure, so this line is still reached.
    platform::Time::SetTimeScale(1.0f);
}

TEST(CameraBrain, VirtualCamerasFollowWithTheirOffsetAndLookAtTheirTargetAfterLateUpdates) {
    TestWorld world;
    Rig rig(world);
    LateMover& player = world.MakeWith<LateMover>("Player");
    player.transform().SetPosition({3, 0, 4});
    VirtualCamera& follow = rig.Vcam("Follow", {0, 0, 0});
    follow.follow = &player.transform();
    follow.lookAt = &player.transform();
    // The camera belongs at target plus offset: {3, 0, 4} + {0, 5, -10} = {3, 5, -6}. From there
    // the player lies along {0, -5, 10}.
    follow.followOffset = {0, 5, -10};
    world.Step();
    const glm::vec3 at = rig.camera->transform().position();
    EXPECT_NEAR(at.x, 3.0f, 1e-5);
    EXPECT_NEAR(at.y, 5.0f, 1e-5);
    EXPECT_NEAR(at.z, -6.0f, 1e-5);
    const glm::vec3 expectedForward = glm::normalize(glm::vec3(0, -5, 10));
    EXPECT_NEAR(glm::dot(rig.camera->transform().forward(), expectedForward), 1.0f, 1e-5);
    EXPECT_NEAR(follow.transform().position().z, -6.0f, 1e-5) << "the virtual camera's own transform moves too";

    player.step = {1, 0, 0};  // moved in OnLateUpdate: the camera must see this frame's position
    // If the cameras were placed before the late updates, x would lag a frame behind, at 3 instead
    // of 4.
    world.Step();
    EXPECT_NEAR(player.transform().position().x, 4.0f, 1e-5);
    EXPECT_NEAR(rig.camera->transform().position().x, 4.0f, 1e-5);
    const glm::vec3 view = rig.camera->WorldToScreenPoint(player.transform().position());
    EXPECT_NEAR(view.x, rig.camera->pixelWidth() * 0.5f, 1e-2) << "the look-at keeps the player in the centre";
    EXPECT_NEAR(view.y, rig.camera->pixelHeight() * 0.5f, 1e-2);

    player.step = {0, 0, 0};
    follow.followOffset = {0, 8, -4};  // raised at run time, as the player's stack does
    world.Step();
    EXPECT_NEAR(rig.camera->transform().position().y, 8.0f, 1e-5);
    EXPECT_NEAR(rig.camera->transform().position().z, 0.0f, 1e-5);

    // Only looking: the camera keeps its place and turns.
    follow.follow.Reset();
    // The player is at {4, 0, 4}, so from {0, 10, 0} the view direction is {4, -10, 4}.
    follow.transform().SetPosition({0, 10, 0});
    world.Step();
    EXPECT_NEAR(rig.camera->transform().position().y, 10.0f, 1e-5);
    EXPECT_NEAR(glm::dot(rig.camera->transform().forward(), glm::normalize(glm::vec3(4, -10, 4))), 1.0f, 1e-5);

    // The target goes (its level unloads): the camera stays where it was.
    follow.follow = &player.transform();
    world.Step();
    const glm::vec3 before = rig.camera->transform().position();
    // Both follow and lookAt still refer to the player when it is destroyed. Several steps are run
    // to show that the pose does not drift afterwards.
    world.engine().DestroyImmediate(player.gameObject());
    world.Step(3);
    EXPECT_EQ(rig.camera->transform().position(), before);
}
