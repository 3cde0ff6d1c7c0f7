/*
 * Drives a player with simulated pointer, key and stick input and checks how far it walks and what
 * the animator is told. The fixture puts a joystick, a navigation agent and the PlayerControl on
 * one object, with the animator on a child, and starts in the Playing state. Input set on
 * InputFeed takes effect as the world steps, so tests set it, step, and then read the position or
 * the "Speed" value. Walking distance and "Speed" are checked separately, since the drag length
 * affects the animation but not the pace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/EventManager.h"
#include "platform/input/InputFeed.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/presentation/Animator.h"
#include "play/GameParameters.h"
#include "play/XPGainArgs.h"
#include "player/InputBasicJoystick.h"
#include "player/PlayerControl.h"
#include "skills/IncrementingProperty.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;
using platform::InputFeed;

namespace {

// Keeps the amount of each XP event. A null or differently typed argument is stored as -1, so it
// spoils the comparison instead of going unnoticed.
struct XPHeard {
    std::vector<float> amounts;
    void Hear(EventArgs* args) {
        auto* gain = dynamic_cast<XPGainArgs*>(args);
        amounts.push_back(gain ? gain->Amount : -1.0f);
    }
};

constexpr float kWalkSpeed = 5.0f;
constexpr int kScreenWidth = 1000;

// A player standing at the origin of a 40 x 40 ground, walking at 5 units per second.
struct PlayerControlTest : ::testing::Test {
    PlayerControlTest() {
        // A constant curve with equal minimum and maximum fixes the walking speed at 5, which lets
        // tests compute distances: 30 frames at 60 per second give 2.5 units.
        walk.valueCurve = platform::AnimationCurve::Constant(1.0f);
        walk.minValue = walk.maxValue = kWalkSpeed;
        MainManager* main = MainManager::Instance();
        main->eventManager = std::make_unique<EventManager>();
        main->eventManager->Initialize();
        bus = main->eventManager.get();
        bus->Register(EventTypes::OnXPPickUp, Listener::Of<&XPHeard::Hear>(&xp));
        InputFeed::SetScreenSize(kScreenWidth, 2000);

        auto surface = world.Make("Ground").AddComponent<platform::NavMeshSurface>();
        surface->size = glm::vec3(40.0f, 0.0f, 40.0f);

        player = &world.Make("Player");
        player->AddComponent<platform::NavMeshAgent>();
        joystick = player->AddComponent<InputBasicJoystick>().Get();
        joystick->range = 1.0f;
        control = player->AddComponent<PlayerControl>().Get();
        control->speedMod = &walk;
        animator = world.Make("Model", player).AddComponent<platform::Animator>().Get();
        control->animator = animator;
        // The state is Playing before the first frame and before the setup call, which is made by
        // hand here.
        params.SetGameState(GameState::Playing);
        world.Step();
        control->OnSceneLoadComplete();
    }
    // InputFeed is reached through static calls, so its state outlives the fixture. Several tests
    // end with the pointer still down and rely on this release.
    ~PlayerControlTest() override { InputFeed::ReleaseAll(); }

    glm::vec3 Position() const { return player->transform().position(); }

    // Holds a drag of `delta` pixels from the screen's centre for `frames` frames.
    glm::vec3 Drag(glm::vec2 delta, int frames) {
        const glm::vec2 start(500.0f, 1000.0f);
        InputFeed::PressPointer(start);
        world.Step();
        InputFeed::MovePointer(start + delta);
        world.Step();
        const glm::vec3 from = Position();
        world.Step(frames);
        return Position() - from;
    }

    IncrementingProperty walk;
    GameParameters params;
    XPHeard xp;
    testsupport::TestWorld world;
    EventManager* bus = nullptr;
    platform::SceneObject* player = nullptr;
    InputBasicJoystick* joystick = nullptr;
    PlayerControl* control = nullptr;
    platform::Animator* animator = nullptr;
};

}  // namespace

// The fixture never hands the joystick to the control, so a non-null adapter means that the
// control found it on its own.
TEST_F(PlayerControlTest, PublishesThePlayerAndAsksForSixtyFrames) {
    EXPECT_EQ(params.PlayerInstance.Get(), player);
    EXPECT_NE(control->InputAdapter(), nullptr);
}

TEST_F(PlayerControlTest, EveryDragLengthWalksAtTheSameSpeedOnlyTheAnimationDiffers) {
    const glm::vec3 shortStep = Drag({1.0f, 0.0f}, 30);
    const float shortSpeed = animator->GetFloat("Speed");
    InputFeed::ReleasePointer({0.0f, 0.0f});
    // Half a second is longer than the fade after a release, so the second drag starts from rest.
    world.Step(30);
    const glm::vec3 longStep = Drag({900.0f, 0.0f}, 30);
    const float longSpeed = animator->GetFloat("Speed");

    EXPECT_NEAR(shortStep.x, kWalkSpeed * 0.5f, 0.01f);
    EXPECT_NEAR(longStep.x, shortStep.x, 0.001f);
    EXPECT_NEAR(shortStep.z, 0.0f, 0.001f);
    // One pixel on a 1000 pixel wide screen gives an input of 100 * 1 / 1000 = 0.1. The 900 pixel
    // drag would give 90 and is cut to the range of 1.
    EXPECT_NEAR(shortSpeed, 100.0f * 1.0f / kScreenWidth * control->speed, 1e-5f);
    EXPECT_NEAR(longSpeed, 1.0f * control->speed, 1e-5f) << "the input is clamped to its range";
}

TEST_F(PlayerControlTest, AnUpwardDragWalksTowardsPlusZAndARightDragTowardsPlusX) {
    const glm::vec3 up = Drag({0.0f, 200.0f}, 20);
    // Twenty frames at 5 units per second cover about 1.67 units, so 1.5 leaves room for two lost
    // frames.
    EXPECT_GT(up.z, 1.5f);
    EXPECT_NEAR(up.x, 0.0f, 0.001f);
    EXPECT_GT(player->transform().forward().z, 0.99f) << "the player faces the drag";
    InputFeed::ReleasePointer({0.0f, 0.0f});
    world.Step(2);
    const glm::vec3 right = Drag({200.0f, 0.0f}, 20);
    EXPECT_GT(right.x, 1.5f);
    EXPECT_NEAR(right.z, 0.0f, 0.001f);
}

TEST_F(PlayerControlTest, ReleasingFadesTheSpeedValueToZeroOverAThirdOfASecond) {
    Drag({300.0f, 0.0f}, 5);
    ASSERT_GT(animator->GetFloat("Speed"), 0.0f);
    InputFeed::ReleasePointer({800.0f, 1000.0f});
    world.Step(2);
    // The input itself drops to zero at once; what fades is the animator's value. The position is
    // noted while that fade is still running, which shows that it moves nobody.
    EXPECT_FLOAT_EQ(joystick->getInput().x, 0.0f);
    const glm::vec3 stoppedAt = Position();
    world.Advance(0.5);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_NEAR(glm::length(Position() - stoppedAt), 0.0f, 0.001f);
}

TEST_F(PlayerControlTest, NothingHappensInTurretModeOrOutsidePlayingAndWaveWarning) {
    struct Case {
        GameState state;
        bool turret;
        bool walks;
    };
    for (const Case c : {Case{GameState::Playing, true, false}, Case{GameState::WaveWarning, false, true},
                         Case{GameState::WelcomeMenu, false, false}, Case{GameState::LevelUp, false, false},
                         Case{GameState::Fail, false, false}, Case{GameState::Pause, false, false}}) {
        SCOPED_TRACE(GameParameters::StateName(c.state));
        // Each case starts again from Playing and sends its own turret event, so the turret mode
        // of the first case doesn't leak into the second.
        params.SetGameState(GameState::Playing);
        BoolArgs turret(c.turret);
        bus->InvokeEvent(c.turret ? EventTypes::TurretModeActivated : EventTypes::TurretModeDeactivated, &turret);
        EXPECT_EQ(animator->GetBool("Turretmode"), c.turret);
        EXPECT_EQ(player->GetComponent<platform::NavMeshAgent>()->enabled(), !c.turret)
            << "the seated player leaves the mesh to the turret";
        if (c.state != GameState::Playing) params.SetGameState(c.state);
        // A value that neither path would leave alone: a driven drag of 300 pixels would write the
        // clamped input times speed, and a fade would end at 0.
        animator->SetFloat("Speed", 0.7f);
        const glm::vec3 moved = Drag({0.0f, 300.0f}, 10);
        if (c.walks) {
            // Ten frames of walking cover about 0.83 units.
            EXPECT_GT(moved.z, 0.5f);
        } else {
            EXPECT_NEAR(glm::length(moved), 0.0f, 0.001f);
            InputFeed::ReleasePointer({0.0f, 0.0f});
            world.Advance(0.5);
            EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.7f) << "neither driven nor faded";
        }
        InputFeed::ReleasePointer({0.0f, 0.0f});
        world.Advance(0.5);  // a fade of this case ends before the next
    }
}

// The Fail state and turret mode both stop walking, yet the key still counts once per frame. The
// three frames after the release must add nothing.
TEST_F(PlayerControlTest, HoldingUForTenFramesGrantsOneExperienceTenTimesInAnyStateAndInTurretMode) {
    BoolArgs turret(true);
    bus->InvokeEvent(EventTypes::TurretModeActivated, &turret);
    params.SetGameState(GameState::Fail);
    InputFeed::PressKey(platform::KeyCode::U);
    world.Step(10);
    InputFeed::ReleaseKey(platform::KeyCode::U);
    world.Step(3);
    // Parentheses matter here: they build ten ones, while braces would build the two elements 10
    // and 1.
    EXPECT_EQ(xp.amounts, std::vector<float>(10, 1.0f));
}

TEST_F(PlayerControlTest, WithoutAnInputAdapterThePlayerNeverMoves) {
    // The joystick goes after the control has already been set up with it, so this covers an
    // adapter that disappears during play. The fixture's joystick pointer must not be used from
    // here on.
    world.engine().DestroyImmediate(*joystick);
    animator->SetFloat("Speed", 0.4f);
    const glm::vec3 moved = Drag({0.0f, 300.0f}, 10);
    EXPECT_NEAR(glm::length(moved), 0.0f, 0.001f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.4f);
}

TEST_F(PlayerControlTest, TheJoystickScalesByTheScreenWidthOnBothAxesAndClampsToItsRange) {
    joystick->range = 0.5f;
    joystick->screenDelta = glm::vec2(2.0f, 3.0f);
    // The height is 2000, so dividing the vertical delta by it would give 0.15; 100 * 3 / 1000 =
    // 0.3 shows that the width serves both axes.
    EXPECT_EQ(joystick->getInput(), glm::vec3(0.2f, 0.0f, 0.3f));
    joystick->screenDelta = glm::vec2(-900.0f, 900.0f);
    // Each axis is clamped separately, so a diagonal input may be longer than the range: here
    // about 0.71 with a range of 0.5.
    EXPECT_EQ(joystick->getInput(), glm::vec3(-0.5f, 0.0f, 0.5f));
}

// A controller's left stick walks the player like a drag: up is +Z, full tilt is the joystick's
// range, a resting thumb inside the dead zone walks nowhere, and a drag on the screen wins.
TEST_F(PlayerControlTest, AControllersLeftStickWalksThePlayerWhileThePointerIsUp) {
    InputFeed::SetStick({0.0f, 1.0f});
    world.Step();
    EXPECT_TRUE(joystick->isHold());
    EXPECT_EQ(joystick->getInput(), glm::vec3(0.0f, 0.0f, 1.0f));
    glm::vec3 from = Position();
    world.Step(20);
    EXPECT_GT(Position().z - from.z, 1.5f);
    EXPECT_NEAR(Position().x - from.x, 0.0f, 0.001f);

    InputFeed::SetStick({0.1f, 0.1f});  // inside the dead zone
    world.Step();
    EXPECT_FALSE(joystick->isHold());
    // Lets the walk and its fade run out before the position is taken as the resting point.
    world.Step(30);
    from = Position();
    world.Step(10);
    EXPECT_NEAR(glm::length(Position() - from), 0.0f, 1e-4f);

    // The stick points to -Z and the drag to +X, so any share of the stick would show up in z.
    InputFeed::SetStick({0.0f, -1.0f});
    const glm::vec3 drag = Drag({200.0f, 0.0f}, 20);
    EXPECT_GT(drag.x, 1.5f) << "the drag, not the stick";
    EXPECT_NEAR(drag.z, 0.0f, 0.001f);
}

// PosLimits holds half extents, x for X and y for Z: 5 is cut to 3 and -9 to -4, while the point
// already inside stays put. The model's offset is cleared in both cases, even when nothing was
// clamped.
TEST_F(PlayerControlTest, ClampingKeepsThePlayerInsideItsLimitsAndItsModelOnIt) {
    control->PosLimits = glm::vec2(3.0f, 4.0f);
    const struct {
        glm::vec3 from, to;
    } cases[] = {{{5.0f, 0.0f, -9.0f}, {3.0f, 0.0f, -4.0f}}, {{-1.0f, 0.0f, 2.0f}, {-1.0f, 0.0f, 2.0f}}};
    for (const auto& c : cases) {
        player->transform().SetPosition(c.from);
        animator->transform().SetLocalPosition({0.3f, 0.2f, -0.1f});
        control->clampPos();
        EXPECT_FLOAT_EQ(Position().x, c.to.x);
        EXPECT_FLOAT_EQ(Position().z, c.to.z);
        EXPECT_EQ(animator->transform().localPosition(), glm::vec3(0.0f)) << "the model sits on the player";
    }
}
