/*
 * Checks how input fed from outside reaches game code. InputFeed takes presses, moves and
 * releases, the next world step applies them, and Input answers queries about the resulting state.
 * Both are used through static calls, so every test first creates a TestWorld, which starts with
 * nothing held or queued. Small behaviours record what a frame sees while it runs, and the other
 * checks read Input between steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyCode.h"
#include "platform/objects/Behaviour.h"
#include "support/TestWorld.h"

using platform::Input;
using platform::InputFeed;
using platform::KeyCode;
using testsupport::TestWorld;

namespace {

// What game code sees of the pointer, frame by frame, in OnUpdate and again in OnLateUpdate.
struct PointerProbe : platform::Behaviour {
    // One entry per frame with three places for pressed, held and released, so "PH-" is the frame
    // of a press and "--R" that of a release.
    std::vector<std::string> frames;
    // Turns false at the first difference between the two reads of a frame and stays so.
    bool steadyWithinFrame = true;
    std::string Read() const {
        std::string s;
        s += Input::PointerPressed() ? "P" : "-";
        s += Input::PointerHeld() ? "H" : "-";
        s += Input::PointerReleased() ? "R" : "-";
        return s;
    }
    void OnUpdate() override { frames.push_back(Read()); }
    // Compares with the entry OnUpdate added in this same frame, so OnUpdate has to run first;
    // back() on an empty vector is undefined.
    void OnLateUpdate() override { steadyWithinFrame = steadyWithinFrame && frames.back() == Read(); }
};

}  // namespace

// The seven entries follow the steps: one idle frame, three after the press, one after the move,
// then the release frame and an idle one. Held is already false on the release frame.
TEST(Input, PressedAndReleasedHoldForTheOneFrameAfterTheChangeAndHeldInBetween) {
    TestWorld world;
    PointerProbe& probe = world.MakeWith<PointerProbe>();
    world.Step();
    InputFeed::PressPointer({100.0f, 200.0f});
    world.Step(3);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100.0f, 200.0f));
    InputFeed::MovePointer({150.0f, 260.0f});
    world.Step();
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(150.0f, 260.0f));
    InputFeed::ReleasePointer({160.0f, 270.0f});
    world.Step(2);
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"---", "PH-", "-H-", "-H-", "-H-", "--R", "---"}));
    EXPECT_TRUE(probe.steadyWithinFrame);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(160.0f, 270.0f)) << "the release point";
}

// If all four changes were applied in one frame, the taps would vanish. They are spread out
// instead, one change of the button per frame, so two taps fill four frames and the fifth is idle.
TEST(Input, ATapBetweenTwoFramesShowsAsPressedOnOneFrameAndReleasedOnTheNext) {
    TestWorld world;
    PointerProbe& probe = world.MakeWith<PointerProbe>();
    InputFeed::PressPointer({10.0f, 10.0f});
    InputFeed::ReleasePointer({12.0f, 10.0f});
    InputFeed::PressPointer({50.0f, 60.0f});  // a second tap, queued behind the first
    InputFeed::ReleasePointer({50.0f, 60.0f});
    EXPECT_EQ(InputFeed::PendingCount(), 4);
    world.Step();
    // Still the point of the press: the release at (12, 10) waits in the queue together with its
    // position.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10.0f, 10.0f));
    world.Step(4);
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"PH-", "--R", "PH-", "--R", "---"}));
    EXPECT_EQ(InputFeed::PendingCount(), 0);
}

// A release while up gives no "R" and a press while down gives no second "P", but the position
// they carry is still taken over.
TEST(Input, RedundantPressesAndReleasesOnlyMoveThePointer) {
    TestWorld world;
    PointerProbe& probe = world.MakeWith<PointerProbe>();
    InputFeed::ReleasePointer({5.0f, 5.0f});  // already up
    world.Step();
    InputFeed::PressPointer({1.0f, 1.0f});
    world.Step();
    InputFeed::PressPointer({2.0f, 2.0f});  // already down
    world.Step();
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"---", "PH-", "-H-"}));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(2.0f, 2.0f));
}

// Different keys can change in the same frame: W and U both show as pressed after one step, unlike
// the queued taps of a single pointer.
TEST(Input, KeysArePressedForOneFrameAndHeldUntilReleased) {
    TestWorld world;
    InputFeed::PressKey(KeyCode::W);
    InputFeed::PressKey(KeyCode::U);
    world.Step();
    EXPECT_TRUE(Input::KeyPressed(KeyCode::W));
    EXPECT_TRUE(Input::KeyHeld(KeyCode::W));
    EXPECT_TRUE(Input::KeyPressed(KeyCode::U));
    EXPECT_FALSE(Input::KeyHeld(KeyCode::A));
    world.Step();
    EXPECT_FALSE(Input::KeyPressed(KeyCode::W));
    EXPECT_TRUE(Input::KeyHeld(KeyCode::W));
    InputFeed::ReleaseKey(KeyCode::W);
    world.Step();
    EXPECT_FALSE(Input::KeyHeld(KeyCode::W));
    EXPECT_TRUE(Input::KeyReleased(KeyCode::W));
    EXPECT_TRUE(Input::KeyHeld(KeyCode::U)) << "keys are independent";
    world.Step();
    EXPECT_FALSE(Input::KeyReleased(KeyCode::W));

    // A key tap: down on one frame, up on the next; other keys are not held back by it.
    InputFeed::PressKey(KeyCode::L);
    // The press and release of L need two frames, while A, though queued last, does not have to
    // wait until L is finished.
    InputFeed::ReleaseKey(KeyCode::L);
    InputFeed::PressKey(KeyCode::A);
    world.Step();
    EXPECT_TRUE(Input::KeyPressed(KeyCode::L));
    EXPECT_TRUE(Input::KeyHeld(KeyCode::L));
    world.Step();
    EXPECT_TRUE(Input::KeyReleased(KeyCode::L));
    EXPECT_TRUE(Input::KeyHeld(KeyCode::A));
    // None and Count are not real keys, and asking for them must simply answer false.
    EXPECT_FALSE(Input::KeyHeld(KeyCode::None));
    EXPECT_FALSE(Input::KeyHeld(KeyCode::Count));
}

namespace {

// Feeds from inside a frame: seen from the next frame on, never half-way through this one.
struct FeedsInUpdate : platform::Behaviour {
    // Starts as true, so the test also fails if the second frame never gets to OnLateUpdate.
    bool pressedSameFrame = true;
    int frame = 0;
    void OnUpdate() override {
        // The count goes up first, so the key is fed during the second frame and the third is the
        // first that may show it.
        if (++frame == 2) InputFeed::PressKey(KeyCode::E);
    }
    void OnLateUpdate() override {
        if (frame == 2) pressedSameFrame = Input::KeyPressed(KeyCode::E);
    }
};

}  // namespace

TEST(Input, WhatIsFedDuringAFrameAppliesAtTheNextFramesInputPhase) {
    TestWorld world;
    FeedsInUpdate& f = world.MakeWith<FeedsInUpdate>();
    world.Step(2);
    EXPECT_FALSE(f.pressedSameFrame);
    world.Step();
    EXPECT_TRUE(Input::KeyPressed(KeyCode::E));
}

// E and the pointer are held, while U is only queued. The next frame releases the first two and
// still shows U as pressed; the frame after that lets go of U. The queued press is played out and
// not dropped, so game code sees a complete tap.
TEST(Input, ReleaseAllLetsGoOfEverythingHeldOrAboutToBe) {
    TestWorld world;
    InputFeed::PressKey(KeyCode::E);
    InputFeed::PressPointer({30.0f, 40.0f});
    world.Step();
    InputFeed::PressKey(KeyCode::U);  // queued, not yet applied
    InputFeed::ReleaseAll();
    world.Step();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_TRUE(Input::KeyReleased(KeyCode::E));
    EXPECT_TRUE(Input::KeyPressed(KeyCode::U));
    world.Step();
    EXPECT_FALSE(Input::KeyHeld(KeyCode::U));
    EXPECT_FALSE(Input::KeyHeld(KeyCode::E));
    EXPECT_FALSE(Input::PointerHeld());
    // Letting go of the pointer this way leaves it where it was.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(30.0f, 40.0f));
}

// Unlike presses, the size takes effect without a step. A width of 0 is refused as a whole: the
// earlier 800 stays and an error is logged.
TEST(Input, ScreenSizeDefaultsToAPortraitScreenAndRefusesNonsense) {
    TestWorld world;
    EXPECT_EQ(Input::ScreenWidth(), 1080);
    EXPECT_EQ(Input::ScreenHeight(), 1920);
    InputFeed::SetScreenSize(800, 600);
    EXPECT_EQ(Input::ScreenWidth(), 800) << "at once, not at the next frame";
    InputFeed::SetScreenSize(0, 600);
    EXPECT_EQ(Input::ScreenWidth(), 800);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "screen size 0 x 600"));
}

TEST(Input, ANewEngineStartsWithNothingHeld) {
    {
        // The inner scope ends this world before the next one is created, so whatever the second
        // one sees must have survived in shared state.
        TestWorld world;
        InputFeed::PressKey(KeyCode::U);
        InputFeed::PressPointer({1.0f, 2.0f});
        InputFeed::SetScreenSize(320, 480);
        world.Step();
        ASSERT_TRUE(Input::KeyHeld(KeyCode::U));
        // Covers the queue as well as the held state: a leftover press would show up in the first
        // step of the next world.
        InputFeed::PressKey(KeyCode::W);  // left queued
    }
    TestWorld world;
    world.Step();
    EXPECT_FALSE(Input::KeyHeld(KeyCode::U));
    EXPECT_FALSE(Input::KeyPressed(KeyCode::W));
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(0.0f));
    EXPECT_EQ(Input::ScreenWidth(), 1080);
}

TEST(Input, KeyNamesReadBothWays) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // "7" is read as Alpha7, so a digit key can also be written without the prefix.
    const Case cases[] = {{"A", KeyCode::A},           {"W", KeyCode::W},
                          {"Z", KeyCode::Z},           {"Alpha0", KeyCode::Alpha0},
                          {"7", KeyCode::Alpha7},      {"Space", KeyCode::Space},
                          {"Escape", KeyCode::Escape}, {"LeftArrow", KeyCode::LeftArrow},
                          {"F12", KeyCode::F12}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ParseKeyCode(c.name), c.key) << c.name;
    }
    // Runs through each value between 0 and Count, both excluded, so a key added without a
    // readable name fails here.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(platform::ParseKeyCode(platform::KeyCodeName(key)), key) << platform::KeyCodeName(key);
    }
    EXPECT_FALSE(platform::ParseKeyCode("w").has_value()) << "names are case-sensitive";
    EXPECT_FALSE(platform::ParseKeyCode("None").has_value());
    EXPECT_FALSE(platform::ParseKeyCode("").has_value());
}

// (0.6, -0.8) has length 1 and passes unchanged. (3, 4) has length 5 and is scaled to (0.6, 0.8),
// which keeps its direction; limiting each axis by itself would give (1, 1).
TEST(Input, TheStickShowsFromTheNextFrameAndIsKeptInsideTheUnitCircle) {
    testsupport::TestWorld world;
    InputFeed::SetStick({0.6f, -0.8f});
    EXPECT_EQ(Input::Stick(), glm::vec2(0.0f)) << "nothing before the next frame";
    world.Step();
    EXPECT_EQ(Input::Stick(), glm::vec2(0.6f, -0.8f));
    world.Step();
    EXPECT_EQ(Input::Stick(), glm::vec2(0.6f, -0.8f)) << "a stick stays until fed again";
    InputFeed::SetStick({3.0f, 4.0f});
    world.Step();
    EXPECT_NEAR(Input::Stick().x, 0.6f, 1e-6f);
    EXPECT_NEAR(Input::Stick().y, 0.8f, 1e-6f);
    // One NaN axis centres the whole stick, even though the other axis holds a usable 1.
    InputFeed::SetStick({std::nanf(""), 1.0f});
    world.Step();
    EXPECT_EQ(Input::Stick(), glm::vec2(0.0f));
    // No step runs between these calls, so ReleaseAll must also cancel a stick value that has not
    // been applied yet.
    InputFeed::SetStick({1.0f, 0.0f});
    InputFeed::ReleaseAll();
    world.Step();
    EXPECT_EQ(Input::Stick(), glm::vec2(0.0f)) << "focus loss centres it";
}
