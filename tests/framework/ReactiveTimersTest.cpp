/*
 * Runs one-shot and repeating timers against simulated time: Advance and Step move the clock of a
 * TestWorld, and due actions run inside those calls. Delay and Interval return a TimerDisposable,
 * through which a timer can be ended and its state read. Besides Dispose, a timer ends when its
 * delay has fired, when its action throws, or when the object it is bound to is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "framework/timers/ReactiveTimers.h"
#include "platform/loop/Time.h"
#include "support/TestWorld.h"

using Orbek::Utility::ReactiveTimers;
using Orbek::Utility::TimerDisposable;
using testsupport::TestWorld;

TEST(ReactiveTimers, DelayRunsOnceAndDisposingBeforehandStopsIt) {
    TestWorld world;
    int fired = 0, stopped = 0;
    TimerDisposable once = ReactiveTimers::Delay(0.5f, [&] { ++fired; });
    TimerDisposable cancelled = ReactiveTimers::Delay(0.5f, [&] { ++stopped; });
    world.Advance(0.25);
    // Cancelled at 0.25 s, halfway to its due time, so the later advance finds nothing to fire.
    cancelled.Dispose();
    EXPECT_FALSE(once.IsDisposed());
    world.Advance(2.0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(once.IsDisposed());
    EXPECT_TRUE(cancelled.IsDisposed());
}

TEST(ReactiveTimers, IntervalTicksEveryPeriodOfGameTimeUntilDisposed) {
    TestWorld world;
    int ticks = 0;
    TimerDisposable interval = ReactiveTimers::Interval(1.0f, [&] { ++ticks; });
    // Ticks fall at 1, 2 and 3 s; the last half second is an unfinished period.
    world.Advance(3.5);
    EXPECT_EQ(ticks, 3);
    // At time scale 0 the next five seconds add no game time, so the interval stands still.
    platform::Time::SetTimeScale(0.0f);
    world.Advance(5.0);
    EXPECT_EQ(ticks, 3);
    platform::Time::SetTimeScale(1.0f);
    interval.Dispose();
    world.Advance(5.0);
    EXPECT_EQ(ticks, 3);

    // An action may dispose its own handle.
    int selfTicks = 0;
    // Declared before the timer starts so that the action can capture it by reference. By the
    // first tick, the assignment below has filled it.
    TimerDisposable self;
    self = ReactiveTimers::Interval(0.5f, [&] {
        if (++selfTicks == 2) self.Dispose();
    });
    // Five seconds hold ten periods of 0.5 s, but the second tick ends the timer.
    world.Advance(5.0);
    EXPECT_EQ(selfTicks, 2);
}

TEST(ReactiveTimers, ATimerBoundToAnObjectStopsWhenTheObjectIsDestroyed) {
    TestWorld world;
    platform::SceneObject& holder = world.Make("Holder");
    int ticks = 0, later = 0;
    TimerDisposable interval = ReactiveTimers::Interval(
        0.5f, [&] { ++ticks; }, holder);
    TimerDisposable once = ReactiveTimers::Delay(
        3.0f, [&] { ++later; }, holder);
    // Passes the ticks at 0.5 and 1.0 s but not the 3 s delay, so both timers are still pending
    // when the holder is destroyed.
    world.Advance(1.1);
    ASSERT_EQ(ticks, 2);
    world.engine().Destroy(holder);
    world.Advance(5.0);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(interval.IsDisposed());
    EXPECT_TRUE(once.IsDisposed());
}

TEST(ReactiveTimers, AThrowingActionIsLoggedAndEndsItsTimer) {
    TestWorld world;
    int ticks = 0;
    TimerDisposable interval = ReactiveTimers::Interval(0.5f, [&] {
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    // Six periods pass, but the exception ends the timer at the first one. It is logged instead of
    // leaving Advance.
    world.Advance(3.0);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(interval.IsDisposed());
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "ReactiveTimers: tick failed"));
}

TEST(ReactiveTimers, AnIntervalKeepsItsPeriodWithoutDrift) {
    // Ten seconds at 60 frames per second; each tick is due a whole number of periods after the
    // start, however late in its frame the previous one came.
    const struct {
        // The expected ticks are the whole periods in ten seconds: 10 / 0.3 = 33.3 gives 33. If a
        // tick that came one frame late also delayed those after it, 0.1 s would take 7 frames
        // instead of 6 and yield 85 ticks, not 100.
        float period;
        int ticks;
    } cases[] = {{0.1f, 100}, {0.2f, 50}, {0.25f, 40}, {0.3f, 33}, {0.7f, 14}, {1.0f, 10}, {3.0f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        TestWorld world;
        int ticks = 0;
        TimerDisposable interval = ReactiveTimers::Interval(c.period, [&] { ++ticks; });
        world.Step(600);
        EXPECT_EQ(ticks, c.ticks);
        // The action refers to this pass's ticks, so the timer is ended before that variable goes
        // away.
        interval.Dispose();
    }
}

TEST(ReactiveTimers, AnIntervalStartedMidFrameTicksInTheFramesItsPeriodsReach) {
    TestWorld world;
    world.Step(7);  // starts at 7/60 s
    std::vector<std::uint64_t> frames;
    TimerDisposable interval = ReactiveTimers::Interval(0.1f, [&] { frames.push_back(platform::Time::FrameCount()); });
    world.Step(60);
    // A period of 0.1 s is 6 frames, counted from the start at frame 7: the first tick comes at 7
    // + 6 = 13, and the tenth at 67, the last frame stepped.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{13, 19, 25, 31, 37, 43, 49, 55, 61, 67}));
}
