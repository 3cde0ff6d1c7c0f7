#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/loop/Time.h"
#include "platform/objects/Behaviour.h"
#include "support/TestWorld.h"

using platform::Routine;
using platform::Time;
using testsupport::TestWorld;

namespace {

struct Phases : platform::Behaviour {
    std::vector<std::string>* journal = nullptr;
    int fixedSteps = 0;
    void OnFixedUpdate() override { ++fixedSteps; }
    void OnUpdate() override { journal->push_back("update"); }
    void OnLateUpdate() override { journal->push_back("late"); }
};

}  // namespace

TEST(FrameLoop, UpdateComesBeforeLateUpdateAndFixedStepsRunAtFiftyHertzOfGameTime) {
    std::vector<std::string> journal;
    TestWorld world;
    Phases& p = world.MakeWith<Phases>();
    p.journal = &journal;
    world.Advance(1.0);
    EXPECT_EQ(p.fixedSteps, 50);
    ASSERT_GE(journal.size(), 2u);
    for (std::size_t i = 0; i + 1 < journal.size(); i += 2) {
        EXPECT_EQ(journal[i], "update");
        EXPECT_EQ(journal[i + 1], "late");
    }
    EXPECT_EQ(Time::FrameCount(), 60u);

    // Half speed: half the fixed steps per real second.
    Time::SetTimeScale(0.5f);
    p.fixedSteps = 0;
    world.Advance(1.0);
    EXPECT_EQ(p.fixedSteps, 25);
}

TEST(FrameLoop, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    TestWorld world;
    world.Advance(0.5);
    const float game = Time::GameTime();
    const float real = Time::RealTime();
    Time::SetTimeScale(0.0f);
    world.Advance(2.0);
    EXPECT_FLOAT_EQ(Time::GameTime(), game);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::RealTime(), real + 2.0f, 1e-3);
    EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "a negative scale never runs time backwards";
}

TEST(FrameLoop, FrameTimeIsCappedSoAStallNeverMakesAGiantStep) {
    platform::Engine engine(platform::EngineConfig{true, 2.0, 1});
    engine.Step();
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(Time::GameTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(Time::RealTime(), 2.0f, 1e-6) << "real time still tells the truth";
}

namespace {

struct Runner : platform::Behaviour {
    std::vector<std::string> events;
    Routine Ticks() {
        for (int i = 0;; ++i) {
            events.push_back("tick" + std::to_string(i));
            co_await platform::NextFrame{};
        }
    }
    Routine Timed() {
        co_await platform::WaitSeconds{0.5f};
        events.push_back("game");
    }
    Routine Real() {
        co_await platform::WaitRealSeconds{0.5f};
        events.push_back("real");
    }
    Routine Until(bool* flag) {
        co_await platform::WaitUntil{[flag] { return *flag; }};
        events.push_back("until");
    }
    Routine EndFrame(std::vector<std::string>* order) {
        co_await platform::EndOfFrame{};
        order->push_back("endofframe");
    }
    Routine Fails() {
        co_await platform::NextFrame{};
        throw std::runtime_error("routine failed");
    }
    void OnLateUpdate() override { events.push_back("late"); }
};

}  // namespace

TEST(Routines, RunToTheFirstWaitInsideStartAndResumeOncePerFrame) {
    TestWorld world;
    Runner& r = world.MakeWith<Runner>();
    world.Step();  // started
    r.events.clear();
    r.StartRoutine(r.Ticks());
    EXPECT_EQ(r.events, (std::vector<std::string>{"tick0"}));
    world.Step(2);
    EXPECT_EQ(r.events, (std::vector<std::string>{"tick0", "tick1", "late", "tick2", "late"}));
}

TEST(Routines, StopWhenTheirObjectIsDeactivatedOrTheBehaviourDestroyed) {
    TestWorld world;
    Runner& r = world.MakeWith<Runner>();
    world.Step();
    r.StartRoutine(r.Ticks());
    EXPECT_EQ(r.RunningRoutineCount(), 1u);
    r.gameObject().SetActive(false);
    EXPECT_EQ(r.RunningRoutineCount(), 0u);
    r.gameObject().SetActive(true);
    r.events.clear();
    world.Step(3);
    EXPECT_TRUE(std::find(r.events.begin(), r.events.end(), "tick1") == r.events.end())
        << "a stopped routine does not resume when its object comes back";

    // Disabling the behaviour alone does not stop it.
    r.StartRoutine(r.Ticks());
    r.SetEnabled(false);
    world.Step();
    EXPECT_EQ(r.RunningRoutineCount(), 1u);

    // Destroying the behaviour does; its frame is freed without resuming.
    const std::size_t before = world.engine().routines().RunningCount();
    world.engine().DestroyImmediate(r);
    EXPECT_EQ(world.engine().routines().RunningCount(), before - 1);
    world.Step(2);
}

TEST(Routines, WaitsInGameTimeRealTimeConditionsAndEndOfFrame) {
    TestWorld world;
    Runner& r = world.MakeWith<Runner>();
    world.Step();
    r.events.clear();
    bool flag = false;
    platform::Time::SetTimeScale(0.0f);
    r.StartRoutine(r.Timed());
    r.StartRoutine(r.Real());
    r.StartRoutine(r.Until(&flag));
    world.Advance(1.0);
    auto has = [&](const char* e) { return std::find(r.events.begin(), r.events.end(), e) != r.events.end(); };
    EXPECT_FALSE(has("game")) << "game-time waits stand still while the time scale is 0";
    EXPECT_TRUE(has("real"));
    EXPECT_FALSE(has("until"));
    flag = true;
    world.Step();
    EXPECT_TRUE(has("until"));
    platform::Time::SetTimeScale(1.0f);
    world.Advance(0.51);
    EXPECT_TRUE(has("game"));

    std::vector<std::string> order;
    r.events.clear();
    r.StartRoutine(r.EndFrame(&order));
    world.Step();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(r.events.back(), "late") << "end-of-frame routines resume after the late updates";
}

TEST(Routines, AFailingRoutineIsLoggedAndEnds) {
    TestWorld world;
    Runner& r = world.MakeWith<Runner>();
    world.Step();
    r.StartRoutine(r.Fails());
    world.Step(2);
    EXPECT_TRUE(world.logs().Contains("routine failed"));
    EXPECT_EQ(r.RunningRoutineCount(), 0u);
}

TEST(TimedCalls, RunInGameTimeCancelByNameAndDieWithTheirOwner) {
    TestWorld world;
    Runner& r = world.MakeWith<Runner>();
    std::vector<std::string> fired;
    r.CallAfter(0.5f, "A", [&] { fired.push_back("A"); });
    r.CallAfter(0.5f, "B", [&] { fired.push_back("B"); });
    r.CallAfter(1.0f, "A", [&] { fired.push_back("A2"); });
    EXPECT_TRUE(r.IsCallPending("A"));
    r.CancelCalls("A");
    EXPECT_FALSE(r.IsCallPending("A"));
    r.SetEnabled(false);  // disabling does not cancel
    world.Advance(1.2);
    EXPECT_EQ(fired, (std::vector<std::string>{"B"}));

    r.CallAfter(0.1f, "C", [&] { fired.push_back("C"); });
    world.engine().DestroyImmediate(r.gameObject());
    world.Advance(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"B"}));
}

TEST(TimedCalls, SameFrameActionsRunInSchedulingOrderAndAThrowingOneStopsNoOther) {
    TestWorld world;
    Runner& r = world.MakeWith<Runner>();
    std::vector<int> fired;
    r.CallAfter(0.25f, "x", [&] { fired.push_back(1); });
    r.CallAfter(0.25f, "x", [&] { throw std::runtime_error("timer failed"); });
    r.CallAfter(0.24f, "x", [&] { fired.push_back(2); });
    world.Advance(0.5);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_TRUE(world.logs().Contains("timer failed"));
}

TEST(RandomDraws, RangesHoldTheirBoundsAndDegenerateRangesAreSafe) {
    TestWorld world;
    for (int i = 0; i < 2000; ++i) {
        const int k = platform::Random::Range(3, 7);
        EXPECT_GE(k, 3);
        EXPECT_LT(k, 7);
        const float f = platform::Random::Range(5.0f, 2.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 5.0f);
        const glm::vec3 in = platform::Random::InsideUnitSphere();
        EXPECT_LE(glm::dot(in, in), 1.0f + 1e-6f);
        const glm::vec3 on = platform::Random::OnUnitSphere();
        EXPECT_NEAR(glm::dot(on, on), 1.0f, 1e-4f);
    }
    EXPECT_EQ(platform::Random::Range(4, 4), 4);
    EXPECT_EQ(platform::Random::Range(9, 2), 9);
    EXPECT_EQ(platform::Random::Range(0, 2147483647) >= 0, true);

    // The same seed gives the same sequence.
    platform::Random::Seed(77);
    const int a = platform::Random::Range(0, 1000000);
    platform::Random::Seed(77);
    EXPECT_EQ(platform::Random::Range(0, 1000000), a);
}

namespace {
struct Waiter : platform::Behaviour {
    int resumed = 0;
    Routine WaitThrice(std::shared_ptr<platform::AsyncOperation> op) {
        for (int i = 0; i < 3; ++i) {
            co_await platform::WaitFor{op};
            ++resumed;
        }
    }
};
}  // namespace

TEST(Routines, AwaitedTemporariesAreDestroyedExactlyOnce) {
    TestWorld world;
    Waiter& w = world.MakeWith<Waiter>();
    world.Step();
    auto op = std::make_shared<platform::AsyncOperation>();
    w.StartRoutine(w.WaitThrice(op));
    op->Complete();
    world.Step(4);
    EXPECT_EQ(w.resumed, 3);
    EXPECT_EQ(op.use_count(), 1) << "every copy the routine took was released once";
}

namespace {
struct CountsUpdates : platform::Behaviour {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};
struct InheritsUpdates : CountsUpdates {};
struct HidesItsUpdate : platform::Behaviour {
    int updates = 0;

protected:
    void OnUpdate() override { ++updates; }

public:
    int Count() const { return updates; }
};
}  // namespace

TEST(FrameLoop, EveryDeclaredFrameCallbackIsCalledWhereverTheTypeDeclaresIt) {
    TestWorld world;
    auto& direct = world.MakeWith<CountsUpdates>();
    auto& inherited = world.MakeWith<InheritsUpdates>();
    auto& hidden = world.MakeWith<HidesItsUpdate>();
    world.Step(3);
    EXPECT_EQ(direct.updates, 3);
    EXPECT_EQ(inherited.updates, 3) << "declared by a base class";
    EXPECT_EQ(hidden.Count(), 3) << "declared where the engine cannot see it";
    EXPECT_EQ(platform::Behaviour::FrameCallbacksOf<CountsUpdates>(), platform::Behaviour::kUpdate);
}
