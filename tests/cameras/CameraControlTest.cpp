/*
 * Exercises the level's cameras: switching between virtual cameras, the timed moves of the
 * opening, an upgrade and the wagon, two follow cameras, a chase rig and screen shake. Tests on
 * level cameras build a Cameras fixture, raise events through EventRunner or call the controller,
 * advance the simulated world, then read which virtual camera is active and where the brain has
 * put the main camera. The fixture listens on the bus too, and records switches and level
 * failures. Delays are tested by looking shortly before and shortly after they end. The follow and
 * chase tests need only a bare TestWorld.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cameras/CameraController.h"
#include "cameras/CameraShakeCue.h"
#include "cameras/CameraSimpleFollow.h"
#include "cameras/ChaseCam.h"
#include "cameras/VcamController.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "framework/events/Listener.h"
#include "levelflow/MenuManager.h"
#include "platform/cameras/Camera.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/input/InputFeed.h"
#include "platform/tweens/Tweens.h"
#include "services/SettingsManager.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::IntArgs;
using Orbek::Managers::Events::Listener;

namespace {

// A level's five virtual cameras (number n stands at x = 10 n), the main camera with its brain
// (blend 1 s), the camera controller started for its level, and a menu manager with its tutorial.
struct Cameras {
    testsupport::TestWorld world;
    MainManager* main = nullptr;
    platform::CameraBrain* brain = nullptr;
    std::vector<platform::SceneObject*> vcams;
    VcamController* controller = nullptr;
    platform::SceneObject* tutorial = nullptr;
    // Camera numbers in the order their ChangeCam events arrived, with -1 for a record that
    // carries no number.
    std::vector<int> switches;
    int fails = 0;

    // The two listeners go on the bus before the menu and cameras are built, so a switch made
    // during start-up would be recorded as well.
    Cameras() {
        main = MainManager::Instance();
        main->Initialize();
        auto* bus = main->EventManager();
        bus->Register(EventTypes::ChangeCam, Listener::Of<&Cameras::Switched>(this));
        bus->Register(EventTypes::LevelFail, Listener::Of<&Cameras::Failed>(this));

        platform::SceneObject& menuObject = world.Make("Menus");
        tutorial = &world.Make("Tutorial");
        // The object is inactive while the component is added, so tutorial is already assigned
        // when activation starts the menu manager.
        menuObject.SetActive(false);
        auto* menu = menuObject.AddComponent<Orbek::Managers::MenuManager>().Get();
        menu->tutorial = tutorial;
        menuObject.SetActive(true);
        main->SetMenuManager(menu);
        EXPECT_FALSE(tutorial->activeSelf()) << "hidden when the menu manager is created";

        platform::SceneObject& camera = world.Make("MainCamera");
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>();
        brain = camera.AddComponent<platform::CameraBrain>().Get();
        brain->defaultBlendTime = 1.0f;

        platform::SceneObject& rig = world.Make("Cameras");
        // Inactive until the list is filled, so that the controller starts with its five cameras
        // in place.
        rig.SetActive(false);
        controller = rig.AddComponent<VcamController>().Get();
        for (int i = 0; i < 5; ++i) {
            platform::SceneObject& v = world.Make("Vcam" + std::to_string(i));
            v.transform().SetPosition({10.0f * static_cast<float>(i), 5.0f, 0.0f});
            controller->Vcams.emplace_back(v.AddComponent<platform::VirtualCamera>().Get());
            // Number 0 alone stays active, which gives the brain one camera to show and makes
            // Live() return 0 from the start.
            if (i > 0) v.SetActive(false);
            vcams.push_back(&v);
        }
        rig.SetActive(true);
        world.Step();
        // Called by hand after a step in which the controller can start, since no scene is loaded
        // here. The opening's wait is under way when the constructor returns, so a test's Advance
        // times count from about this point.
        controller->OnSceneLoadComplete();
        world.Step();
    }
    // The listeners hold a pointer to this fixture, so they leave the bus before its members are
    // destroyed.
    ~Cameras() {
        if (main && main->EventManager()) {
            main->EventManager()->Unregister(EventTypes::ChangeCam, Listener::Of<&Cameras::Switched>(this));
            main->EventManager()->Unregister(EventTypes::LevelFail, Listener::Of<&Cameras::Failed>(this));
        }
    }
    void Switched(EventArgs* args) {
        // The cast gives null both for a null record and for a record of another type, so either
        // is recorded as -1.
        auto* n = dynamic_cast<IntArgs*>(args);
        switches.push_back(n ? n->value : -1);
    }
    void Failed(EventArgs*) { ++fails; }
    // The number of the one active camera, or -1 when not exactly one is.
    int Live() const {
        int live = -1;
        for (std::size_t i = 0; i < vcams.size(); ++i) {
            if (!vcams[i]->activeSelf()) continue;
            // A second active camera ends the search, so two live cameras fail a test just as none
            // would.
            if (live >= 0) return -1;
            live = static_cast<int>(i);
        }
        return live;
    }
    // Reads the object the brain moves, not a virtual camera, so in mid-blend the value lies
    // between the two cameras' places.
    float CameraX() const { return brain->gameObject().transform().position().x; }
};

}  // namespace

TEST(CameraControl, ChangeCamLeavesExactlyTheNamedCameraLiveAndTheBrainBlendsToIt) {
    Cameras c;
    ASSERT_EQ(c.Live(), 0);
    EXPECT_FLOAT_EQ(c.CameraX(), 0.0f);
    EventRunner::ChangeCamera(2);
    EXPECT_EQ(c.Live(), 2);
    // Number 0 stands at x = 0 and number 2 at x = 20, so half of the 1 s blend should give about
    // 10.
    c.world.Advance(0.5);
    EXPECT_TRUE(c.brain->isBlending());
    EXPECT_NEAR(c.CameraX(), 10.0f, 1.0f) << "half-way in distance at half the blend time";
    // 0.5 + 0.55 = 1.05 s is just past the blend, so the camera must now stand on its goal and not
    // merely near it.
    c.world.Advance(0.55);
    EXPECT_FALSE(c.brain->isBlending());
    EXPECT_FLOAT_EQ(c.CameraX(), 20.0f);
}

TEST(CameraControl, TheOpeningSwitchesToTheGameplayCameraAndShowsTheTutorialAfter356Seconds) {
    Cameras c;
    // The checks at 3.5 s and 3.6 s enclose the 3.56 s delay.
    c.world.Advance(3.5);
    EXPECT_EQ(c.Live(), 0);
    EXPECT_FALSE(c.tutorial->activeSelf());
    c.world.Advance(0.1);
    EXPECT_EQ(c.Live(), 1);
    EXPECT_TRUE(c.tutorial->activeSelf());
    EXPECT_TRUE(c.controller->beenwhile);
}

TEST(CameraControl, AnUpgradeBeforeTheOpeningIsOverMovesNothing) {
    Cameras c;
    // The upgrade comes at 1.0 s and the checks at 2.5 s, both before the opening's own switch. An
    // accepted upgrade makes its moves in about a second, as the next test shows, so 1.5 s is long
    // enough to notice one.
    c.world.Advance(1.0);
    EventRunner::UpgradeCam();
    c.world.Advance(1.5);
    EXPECT_TRUE(c.switches.empty());
    EXPECT_EQ(c.Live(), 0);
    EXPECT_FLOAT_EQ(c.brain->defaultBlendTime, 1.0f);
}

TEST(CameraControl, AnUpgradeMovesToTheTurretCameraAndBackWithItsBlends) {
    Cameras c;
    c.world.Advance(3.7);
    // The opening has already switched to camera 1 by 3.7 s; clearing the list leaves only the
    // upgrade's switches to compare.
    c.switches.clear();
    EventRunner::UpgradeCam();
    // The checks fall 0.45, 0.55 and 1.05 s after the upgrade: still on camera 1, then on camera 2
    // with the short blend, then back on 1 with the 1 s blend restored.
    c.world.Advance(0.45);
    EXPECT_EQ(c.Live(), 1);
    c.world.Advance(0.1);
    EXPECT_EQ(c.Live(), 2);
    EXPECT_FLOAT_EQ(c.brain->defaultBlendTime, 0.35f);
    c.world.Advance(0.5);
    EXPECT_EQ(c.Live(), 1);
    EXPECT_FLOAT_EQ(c.brain->defaultBlendTime, 1.0f);
    EXPECT_EQ(c.switches, (std::vector<int>{2, 1}));

    // Two upgrades 0.3 s apart overlap; the last switch wins.
    c.switches.clear();
    EventRunner::UpgradeCam();
    c.world.Advance(0.3);
    EventRunner::UpgradeCam();
    c.world.Advance(2.0);
    // Neither upgrade cancels the other, so each sends its 2 and its 1. The moves out come about
    // 0.5 and 0.8 s after the first upgrade, so this order needs the first return to come later
    // than 0.8 s. A shorter stay on camera 2 would give 2, 1, 2, 1.
    EXPECT_EQ(c.switches, (std::vector<int>{2, 2, 1, 1}));
    EXPECT_EQ(c.Live(), 1);
}

TEST(CameraControl, TheWagonMoveCutsQuicklyToTheWagonCameraAndBack) {
    Cameras c;
    c.world.Advance(3.7);
    EventRunner::WagonCam();
    // Unlike the upgrade, this is checked with no time advanced, so the switch must happen inside
    // the call. The same holds for FinishTriggered below.
    EXPECT_EQ(c.Live(), 4);
    EXPECT_FLOAT_EQ(c.brain->defaultBlendTime, 0.35f);
    c.world.Advance(0.65);
    EXPECT_EQ(c.Live(), 1);
    EXPECT_FLOAT_EQ(c.brain->defaultBlendTime, 1.0f);
    EventRunner::FinishTriggered();
    EXPECT_EQ(c.Live(), 3);
}

TEST(CameraControl, ADirectStartCancelsOnlyTheControllersOwnWaitsAndShowsTheTutorialOnce) {
    Cameras c;
    platform::SceneObject& other = c.world.Make("Turret");
    bool othersCallRan = false;
    // Due at 2 s and owned by another object, so it is still pending when DirectStart cancels the
    // controller's waits at 1 s.
    platform::Tweens::DelayedCall(other, 2.0f, [&othersCallRan] { othersCallRan = true; });
    c.world.Advance(1.0);
    c.controller->DirectStart();
    EXPECT_EQ(c.Live(), 1);
    EXPECT_TRUE(c.tutorial->activeSelf());
    EXPECT_TRUE(c.controller->beenwhile);
    // Hidden by hand, so that a second showing by the opening would be seen at the end.
    c.tutorial->SetActive(false);
    // This reaches 5 s, past both the opening's 3.56 s and the other object's 2 s.
    c.world.Advance(4.0);
    EXPECT_EQ(c.switches, (std::vector<int>{1})) << "the pending opening switch was cancelled";
    EXPECT_FALSE(c.tutorial->activeSelf()) << "shown once, by the direct start";
    EXPECT_TRUE(othersCallRan) << "another object's delayed call survives";
}

TEST(CameraControl, ACameraNumberOutsideTheListOrAMissingRecordIsLoggedAndIgnored) {
    Cameras c;
    // Five cameras make 0 to 4 valid, so 5 and -1 are the nearest numbers outside the list on
    // either side.
    EventRunner::ChangeCamera(5);
    EventRunner::ChangeCamera(-1);
    // ChangeCamera takes a number, so a null record has to be put on the bus directly.
    MainManager::Existing()->EventManager()->InvokeEvent(EventTypes::ChangeCam, nullptr);
    EXPECT_EQ(c.Live(), 0);
    EXPECT_TRUE(c.world.logs().Contains("VcamController: no camera 5 of 5"));
    EXPECT_TRUE(c.world.logs().Contains("VcamController: ChangeCam without a camera number"));
}

TEST(CameraControl, TheLKeyLosesTheLevelOnceOnTheFrameItGoesDown) {
    Cameras c;
    platform::InputFeed::PressKey(platform::KeyCode::L);
    // The key stays down for these five frames, so a test for a held key would count more than one
    // failure.
    c.world.Step(5);
    EXPECT_EQ(c.fails, 1);
    platform::InputFeed::ReleaseKey(platform::KeyCode::L);
    c.world.Step();
}

TEST(CameraControl, TheSmoothCameraGoesAnEighthOfTheWayEachPhysicsStepAndLooksAtItsTarget) {
    testsupport::TestWorld world;
    platform::SceneObject& target = world.Make("Target");
    target.transform().SetPosition({16.0f, 0.0f, 0.0f});
    platform::SceneObject& camera = world.Make("Camera");
    camera.SetActive(false);
    auto* smooth = camera.AddComponent<CameraController>().Get();
    smooth->target = &target.transform();
    // The goal is target plus offset, (16, 8, -8). An eighth of the way there from the origin is
    // (2, 1, -1).
    smooth->offset = {0.0f, 8.0f, -8.0f};
    camera.SetActive(true);
    world.Advance(0.02);  // one physics step
    const glm::vec3 p = camera.transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, -1.0f, 1e-4f);
    // The direction is taken from the position after the move. A camera aimed before moving would
    // face (1, 0, 0), giving a dot product of about 0.995, and fail.
    const glm::vec3 toTarget = glm::normalize(target.transform().position() - p);
    EXPECT_NEAR(glm::dot(camera.transform().forward(), toTarget), 1.0f, 1e-4f);
}

TEST(CameraControl, TheSimpleFollowKeepsTheOffsetItStartedWith) {
    testsupport::TestWorld world;
    platform::SceneObject& player = world.Make("Player");
    platform::SceneObject& camera = world.Make("Camera");
    camera.transform().SetPosition({0.0f, 10.0f, -6.0f});
    camera.SetActive(false);
    camera.AddComponent<CameraSimpleFollow>().Get()->follow = &player.transform();
    camera.SetActive(true);
    // Lets the component start while the player is still at the origin, so the offset it keeps is
    // (0, 10, -6).
    world.Step();
    player.transform().SetPosition({3.0f, 0.0f, 4.0f});
    world.Step();
    // Player (3, 0, 4) plus offset (0, 10, -6) gives (3, 10, -2).
    const glm::vec3 p = camera.transform().position();
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    EXPECT_FLOAT_EQ(p.z, -2.0f);
}

TEST(CameraControl, TheChaseRigGlidesToItsModesAnchorAndKeepsItsModeWhenAskedForOneItLacks) {
    testsupport::TestWorld world;
    platform::SceneObject& near = world.Make("Near");
    near.transform().SetPosition({0.0f, 4.0f, -4.0f});
    platform::SceneObject& far = world.Make("Far");
    far.transform().SetPosition({0.0f, 12.0f, -12.0f});
    platform::SceneObject& target = world.Make("Target");
    platform::SceneObject& rig = world.Make("Rig");
    rig.SetActive(false);
    auto* chase = rig.AddComponent<ChaseCam>().Get();
    chase->moveTo = {&near.transform(), &far.transform()};
    chase->lookAt = &target.transform();
    // Without a shake, the position checks below see only the glide.
    chase->shakeDuration = 0.0f;
    rig.SetActive(true);
    chase->SetCameraMode(1);
    // Two anchors allow modes 0 and 1, so 2 is refused and the mode stays at 1.
    chase->SetCameraMode(2);
    EXPECT_EQ(chase->cameraMode, 1) << "no third anchor";
    // The rig starts at height 0 and its anchor is at 12; a height strictly between them shows a
    // glide and not a jump.
    world.Advance(0.25);
    const float halfway = rig.transform().position().y;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 12.0f);
    world.Advance(3.0);
    EXPECT_NEAR(rig.transform().position().y, 12.0f, 0.01f);
    EXPECT_NEAR(rig.transform().position().z, -12.0f, 0.01f);
    // The target stands at the origin, so the direction to it is the rig's position negated.
    const glm::vec3 toTarget = glm::normalize(-rig.transform().position());
    EXPECT_NEAR(glm::dot(rig.transform().forward(), toTarget), 1.0f, 1e-3f);

    chase->DisableRotation();
    EXPECT_FLOAT_EQ(chase->chaseTime, 2.0f);
    chase->EnableRotation();
    EXPECT_FLOAT_EQ(chase->chaseTime, 0.5f);
}

TEST(CameraControl, ShakesFollowTheScreenShakeSetting) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "shake on" : "shake off");
        // Each pass builds its own fixture, so the pass with shake on leaves no camera state to
        // the pass with it off.
        Cameras c;
        Orbek::Managers::SettingsManager settings;
        c.main->settingsManager = &settings;
        settings.SetScreenShake(on);
        c.world.Make("CameraCues").AddComponent<CameraShakeCue>();
        c.world.Step();
        const glm::vec3 pose = c.brain->gameObject().transform().position();

        // A nova: the main camera jitters about its pose, then settles back on it.
        EventRunner::NovaActive();
        float furthest = 0.0f;
        for (int i = 0; i < 10; ++i) {
            c.world.Step();
            // Keeps the largest distance of the ten frames, because a jitter may pass close to the
            // pose on a single frame.
            furthest = std::max(furthest, glm::distance(c.brain->gameObject().transform().position(), pose));
        }
        if (on) {
            EXPECT_GT(furthest, 0.02f);
        } else {
            // Exact equality is meant: with the setting off the camera must not move at all.
            EXPECT_EQ(furthest, 0.0f);
        }
        c.world.Advance(0.5);
        EXPECT_FALSE(c.brain->shaking());
        EXPECT_NEAR(glm::distance(c.brain->gameObject().transform().position(), pose), 0.0f, 1e-5f);

        // The chase rig's own shake too, and switching the setting off ends one under way.
        platform::SceneObject& anchor = c.world.Make("Anchor");
        anchor.transform().SetPosition({0.0f, 4.0f, -4.0f});
        platform::SceneObject& rig = c.world.Make("Rig");
        rig.SetActive(false);
        auto* chase = rig.AddComponent<ChaseCam>().Get();
        chase->moveTo = {&anchor.transform()};
        chase->shakeDuration = 0.0f;
        rig.SetActive(true);
        // Gives the rig time to reach its anchor, so that a distance measured afterwards comes
        // from the shake.
        c.world.Advance(3.0);
        chase->Shake();
        EXPECT_FLOAT_EQ(chase->shakeDuration, on ? 0.5f : 0.0f);
        c.world.Step(3);
        // The comparison gives a bool that must equal the setting: more than 0.01 off the anchor
        // with shake on, no more than that with it off.
        EXPECT_EQ(glm::distance(rig.transform().position(), anchor.transform().position()) > 0.01f, on);
        // In the first pass this comes three frames into a half-second shake, so the zero one
        // frame later comes from the setting and not from the shake running out.
        settings.SetScreenShake(false);
        c.world.Step();
        EXPECT_FLOAT_EQ(chase->shakeDuration, 0.0f);
    }
}
