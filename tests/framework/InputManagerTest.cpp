/*
 * Feeds a simulated pointer to the input manager and checks what it sends over the event bus: a
 * start on press, scaled movement while held and a finish on release. A fixture builds the world,
 * subscribes a journal to the three events and returns the lines of one frame at a time, so a test
 * can compare a frame's whole output, including its order. Movement is the pixel change since the
 * last frame times the sensitivity, divided by the screen width.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/Vector3Args.h"
#include "framework/input/InputManager.h"
#include "platform/input/InputFeed.h"
#include "support/TestWorld.h"

using Orbek::Managers::InputManager;
using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Managers::Events::Vector3Args;
using platform::InputFeed;

namespace {

// Every hold start, hold finish and movement the bus carries, in order, as text.
struct Journal {
    std::vector<std::string> lines;
    // Null or a record of another type becomes "none" instead of a crash. Four significant digits
    // hide float rounding, so 0.1 compares as text.
    static std::string Of(const char* what, EventArgs* args) {
        auto* v = dynamic_cast<Vector3Args*>(args);
        if (!v) return std::string(what) + " none";
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%s %.4g %.4g %.4g", what, v->x, v->y, v->z);
        return buffer;
    }
    void Start(EventArgs* args) { lines.push_back(Of("start", args)); }
    void Finish(EventArgs* args) { lines.push_back(Of("finish", args)); }
    void Move(EventArgs* args) { lines.push_back(Of("move", args)); }
};

struct Pointer {
    testsupport::TestWorld world;
    Journal journal;
    InputManager* input = nullptr;
    explicit Pointer(float sensitivity, int screenWidth = 1080) {
        MainManager* main = MainManager::Instance();
        // The bus is fetched from the main manager after this call, and the journal must be
        // registered before the first press.
        main->Initialize();
        auto* bus = main->eventManager.get();
        bus->Register(EventTypes::OnHoldStart, Listener::Of<&Journal::Start>(&journal));
        bus->Register(EventTypes::OnHoldFinish, Listener::Of<&Journal::Finish>(&journal));
        bus->RegisterOnStationary(Listener::Of<&Journal::Move>(&journal));
        InputFeed::SetScreenSize(screenWidth, 1920);
        platform::SceneObject& object = world.Make("Input");
        // Keeps the component from being created on the spot: creation turns the sensitivity into
        // a per-pixel value, so the authored value and the screen size must be in place first.
        object.SetActive(false);
        input = &*object.AddComponent<InputManager>();
        input->sensitivity = sensitivity;  // authored before the behaviour is created
        object.SetActive(true);
        world.Step();
    }
    std::vector<std::string> Frame() {
        // Drops older lines, so the result holds just the events of the step that follows.
        journal.lines.clear();
        world.Step();
        return journal.lines;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(InputManager, MovementIsScaledToTheScreenWidthAndThePressFrameSendsNothingMoved) {
    Pointer p(2.0f);
    EXPECT_FLOAT_EQ(p.input->sensitivity, 2.0f / 1080.0f) << "per pixel once created";

    InputFeed::PressPointer({100.0f, 300.0f});
    EXPECT_EQ(p.Frame(), (Lines{"start 100 300 0", "move 0 0 0"}));
    EXPECT_TRUE(p.input->PointerActive());

    InputFeed::MovePointer({154.0f, 300.0f});
    EXPECT_EQ(p.Frame(), (Lines{"move 0.1 0 0"})) << "54 px of 1080 at sensitivity 2";
    EXPECT_NEAR(p.input->AxisArgs()->x, 0.1f, 1e-6f);

    // 108 px * 2 / 1080 = 0.2; dividing by the height of 1920 would give 0.1125.
    InputFeed::MovePointer({154.0f, 408.0f});
    EXPECT_EQ(p.Frame(), (Lines{"move 0 0.2 0"})) << "y is scaled by the width too, y up";

    EXPECT_EQ(p.Frame(), (Lines{"move 0 0 0"})) << "a held, still pointer sends zero movement";

    // The pointer also shifts by 6 px in the release frame, yet only the finish is sent and that
    // last shift is not reported as movement.
    InputFeed::ReleasePointer({160.0f, 408.0f});
    EXPECT_EQ(p.Frame(), (Lines{"finish 160 408 0"}));
    EXPECT_FALSE(p.input->PointerActive());
    InputFeed::MovePointer({500.0f, 500.0f});
    EXPECT_EQ(p.Frame(), Lines{}) << "nothing while the pointer is up";
}

TEST(InputManager, AfterDeactivateInputNothingIsSentUntilTheNextPress) {
    Pointer p(2.0f);
    InputFeed::PressPointer({100.0f, 100.0f});
    p.Frame();
    InputFeed::MovePointer({154.0f, 100.0f});
    p.Frame();
    p.input->DeactivateInput();
    EXPECT_FALSE(p.input->PointerActive());
    EXPECT_EQ(p.input->AxisArgs()->x, 0.0f);
    EXPECT_EQ(p.input->AxisArgs()->y, 0.0f);

    InputFeed::MovePointer({300.0f, 200.0f});
    EXPECT_EQ(p.Frame(), Lines{}) << "still held, but deactivated";
    EXPECT_EQ(p.Frame(), Lines{});
    // Deactivation silences movement but not the release, so listeners still get a finish for the
    // start they heard.
    InputFeed::ReleasePointer({300.0f, 200.0f});
    EXPECT_EQ(p.Frame(), (Lines{"finish 300 200 0"}));

    // The pointer was last seen at x = 300. Measuring from there would send a jump of 100 * 2 /
    // 1080, about 0.185, instead of zero.
    InputFeed::PressPointer({400.0f, 200.0f});
    EXPECT_EQ(p.Frame(), (Lines{"start 400 200 0", "move 0 0 0"})) << "the press starts from where it went down";
    InputFeed::MovePointer({346.0f, 200.0f});
    EXPECT_EQ(p.Frame(), (Lines{"move -0.1 0 0"}));
}

TEST(InputManager, OneRecordIsReusedForEveryMovement) {
    Pointer p(1.0f);
    struct Seen {
        // Keeps addresses only, to compare identity. Since the record is shared, a listener that
        // needs a movement later has to copy its values.
        std::vector<const EventArgs*> records;
        void Move(EventArgs* args) { records.push_back(args); }
    } seen;
    MainManager::Instance()->eventManager->RegisterOnStationary(Listener::Of<&Seen::Move>(&seen));
    InputFeed::PressPointer({10.0f, 10.0f});
    p.Frame();
    InputFeed::MovePointer({20.0f, 10.0f});
    p.Frame();
    p.Frame();
    // Press, move and a still hold give one movement each, so three frames make three entries.
    ASSERT_EQ(seen.records.size(), 3u);
    EXPECT_EQ(seen.records[0], p.input->AxisArgs());
    EXPECT_EQ(seen.records[2], p.input->AxisArgs());
}
