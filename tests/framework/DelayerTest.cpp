/*
 * Exercises one-shot timers that run an action once game time reaches the start plus a duration.
 * Delay returns an id and can also keep it in a caller's list while the timer is pending;
 * CancelDelay only notes the id in a shared static list, and the timer consults it when its end
 * time comes. The tests step a simulated world at 60 frames per second, so the firing frame can be
 * counted exactly. They also cover paused time, owners that die first, throwing actions and state
 * carried from one world to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "framework/timers/Delayer.h"
#include "platform/base/Random.h"
#include "platform/loop/Time.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "support/TestWorld.h"

using Orbek::Utility::Delayer;
using platform::Time;
using testsupport::TestWorld;

namespace {

// Reads the shared static list directly, which lets a test tell a cancel that is still waiting
// from one that has been used up.
bool Cancelled(int id) {
    const auto& list = Delayer::cancelledDelays;
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Serves as a timer owner. Its pending list is a member, so a timer given that list depends on the
// owner's lifetime twice: through the action and through the list.
struct Caster : platform::Behaviour {
    std::vector<int> pending;
    int casts = 0;
    void Cast() { ++casts; }
};

}  // namespace

TEST(Delayer, FiresInTheFrameWhereItsEndTimeIsReachedAndLeavesTheDedicatedList) {
    TestWorld world;
    // Starting at frame 3 rather than 0 shows that the end time counts from the call: 3 + 60 = 63,
    // so 59 more steps reach frame 62 and nothing has fired yet.
    world.Step(3);
    std::vector<int> list;
    double firedAt = -1.0;
    const int id = Delayer::Delay(
        1.0f, [&] { firedAt = Time::GameTimePrecise(); }, &list);
    EXPECT_TRUE(Holds(list, id));
    world.Step(59);
    EXPECT_LT(firedAt, 0.0);
    EXPECT_TRUE(Holds(list, id));
    world.Step(1);
    EXPECT_NEAR(firedAt, 63.0 / 60.0, 1e-9) << "the frame that reaches start + 1 s";
    EXPECT_TRUE(list.empty());
}

TEST(Delayer, ADelayCancelledBeforeItsEndNeverRunsAndItsIdLeavesTheCancelledList) {
    TestWorld world;
    bool ran = false;
    const int id = Delayer::Delay(0.5f, [&] { ran = true; });
    world.Advance(0.2);
    Delayer::CancelDelay(id);
    Delayer::CancelDelay(id);
    EXPECT_EQ(std::count(Delayer::cancelledDelays.begin(), Delayer::cancelledDelays.end(), id), 1)
        << "cancelling twice lists the id once";
    // 0.2 + 0.25 = 0.45 s is still short of the 0.5 s end, so the id stays listed; the next 0.1 s
    // passes the end and clears it.
    world.Advance(0.25);
    EXPECT_TRUE(Cancelled(id)) << "cancelling takes effect at the end time";
    world.Advance(0.1);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(Cancelled(id));
}

TEST(Delayer, ADelayOfZeroOrLessRunsInsideTheCallAfterLeavingTheDedicatedList) {
    TestWorld world;
    // NaN compares false with everything, so a plain test for duration <= 0 would miss it and
    // leave a timer whose end time is never reached.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        std::vector<int> list;
        bool ran = false;
        bool listEmptyWhenRun = false;
        const int id = Delayer::Delay(
            duration,
            [&] {
                ran = true;
                // Looks at the list from inside the action, since checking after Delay returns
                // could not show which came first, the removal or the run.
                listEmptyWhenRun = list.empty();
            },
            &list);
        EXPECT_TRUE(ran) << "ran before Delay returned";
        EXPECT_TRUE(listEmptyWhenRun);
        EXPECT_FALSE(Holds(list, id));
    }
}

TEST(Delayer, TimersStandStillWhileTheTimeScaleIsZero) {
    TestWorld world;
    int fired = 0;
    Delayer::Delay(1.0f, [&] { ++fired; });
    world.Step(30);
    Time::SetTimeScale(0.0f);
    // Thirty seconds pass without adding game time. The 30 frames before the pause and the 30
    // after it make up the full second.
    world.Advance(30.0);
    EXPECT_EQ(fired, 0);
    Time::SetTimeScale(1.0f);
    world.Step(29);
    EXPECT_EQ(fired, 0) << "half a second of game time is still to come";
    world.Step(1);
    EXPECT_EQ(fired, 1);
}

TEST(Delayer, ACallerCancelsAllItsPendingTimersThroughItsDedicatedList) {
    TestWorld world;
    std::vector<int> list;
    int fired = 0;
    Delayer::Delay(
        0.1f, [&] { ++fired; }, &list);
    Delayer::Delay(
        1.0f, [&] { ++fired; }, &list);
    Delayer::Delay(
        2.0f, [&] { ++fired; }, &list);
    world.Advance(0.2);
    ASSERT_EQ(fired, 1);
    ASSERT_EQ(list.size(), 2u) << "only pending timers are listed";
    // Copied because the loop below empties the list, and the ids are needed again at the end.
    const std::vector<int> cancelled = list;
    while (!list.empty()) {
        Delayer::CancelDelay(list.back());
        list.pop_back();
    }
    // Goes past the longest end time, 2 s, so that both cancelled timers have come due and dropped
    // their ids.
    world.Advance(3.0);
    EXPECT_EQ(fired, 1);
    for (int id : cancelled) EXPECT_FALSE(Cancelled(id));
}

TEST(Delayer, AnIdThatIsStillCancelledIsNeverDrawnAgain) {
    TestWorld world;
    platform::Random::Seed(99);
    const int firstDraw = platform::Random::Range(0, std::numeric_limits<int>::max());
    Delayer::CancelDelay(firstDraw);  // no such timer: stays listed for the run
    // Seeding again with the same value makes the first draw repeat, so Delay meets the id that
    // was just cancelled. Taking it would let the old cancel silence the new timer.
    platform::Random::Seed(99);
    const int id = Delayer::Delay(1.0f, [] {});
    EXPECT_NE(id, firstDraw);
    EXPECT_GE(id, 0);
    world.Advance(5.0);
    EXPECT_TRUE(Cancelled(firstDraw));
}

TEST(Delayer, AThrowingActionIsLoggedAndDoesNotStopOtherTimers) {
    TestWorld world;
    int fired = 0;
    Delayer::Delay(0.5f, [] { throw std::runtime_error("action failed"); });
    // Due at the same moment as the throwing timer, so an exception that escaped the firing loop
    // would keep this one from running in that frame.
    Delayer::Delay(0.5f, [&] { ++fired; });
    Delayer::Delay(1.0f, [&] { ++fired; });
    const int inlineId = Delayer::Delay(0.0f, [] { throw std::runtime_error("inline failed"); });
    EXPECT_GE(inlineId, 0);
    world.Advance(1.1);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "Delayer: action failed"));
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "Delayer: inline failed"));
}

TEST(Delayer, ATimerWithAnOwnerIsDroppedSilentlyOnceTheOwnerIsDestroyed) {
    TestWorld world;
    Caster& caster = world.MakeWith<Caster>("Caster");
    Caster* raw = &caster;
    // The action holds a raw pointer, which must not be used once the object is gone. Passing the
    // caster as first argument ties the timer to it, so the action is dropped instead of run.
    Delayer::Delay(
        caster, 0.5f, [raw] { raw->Cast(); }, &caster.pending);
    const int cancelledId = Delayer::Delay(
        caster, 0.5f, [raw] { raw->Cast(); }, &caster.pending);
    // This timer is both cancelled and left without an owner. The drop must still take its id off
    // the cancelled list, or the id would stay blocked for the rest of the run.
    Delayer::CancelDelay(cancelledId);
    world.Step(10);
    world.engine().Destroy(caster.gameObject());
    world.Advance(1.0);
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 0u) << world.logs().Text();
    EXPECT_FALSE(Cancelled(cancelledId)) << "the cancelled id still leaves the list";

    // An owner that lives on gets its action.
    Caster& alive = world.MakeWith<Caster>("Alive");
    Delayer::Delay(
        alive, 0.5f, [&alive] { alive.Cast(); }, &alive.pending);
    world.Advance(0.6);
    EXPECT_EQ(alive.casts, 1);
    EXPECT_TRUE(alive.pending.empty());
}

TEST(Delayer, WithoutAnOwnerTheActionStillRunsAndATouchOfTheDestroyedObjectIsLogged) {
    TestWorld world;
    Caster& caster = world.MakeWith<Caster>("Caster");
    // A handle, unlike the raw pointer in the previous test, notices that its object was
    // destroyed, so the late call ends in a logged error. The second timer shows that the error
    // stays with its own action.
    platform::Handle<Caster> handle(caster);
    bool after = false;
    Delayer::Delay(0.5f, [handle] { handle->Cast(); });
    Delayer::Delay(0.5f, [&] { after = true; });
    world.engine().Destroy(caster.gameObject());
    world.Advance(1.0);
    EXPECT_TRUE(after);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "has been destroyed"));
}

TEST(Delayer, CancelledIdsDoNotOutliveTheirRun) {
    {
        TestWorld world;
        // No timer has this id, so no end time will ever remove it; only the change of world can.
        Delayer::CancelDelay(12345);
        ASSERT_TRUE(Cancelled(12345));
    }
    TestWorld next;
    EXPECT_TRUE(Delayer::cancelledDelays.empty());
}

TEST(Delayer, FiresInTheFrameWhoseGameTimeReachesTheEndTimeAsWritten) {
    struct Case {
        float seconds;
        float timeScale;
        std::uint64_t frame;  // at 60 frames per second from t = 0
    };
    // The frame is seconds / time scale * 60, as in 1 / 0.5 * 60 = 120. Values such as 0.1f are a
    // trap: as a double it is slightly above 0.1, so a direct comparison with 6 / 60 would fire in
    // frame 7 instead of 6.
    const Case cases[] = {{0.1f, 1.0f, 6},  {0.2f, 1.0f, 12}, {0.25f, 1.0f, 15}, {0.3f, 1.0f, 18},
                          {0.5f, 1.0f, 30}, {1.0f, 1.0f, 60}, {3.0f, 1.0f, 180}, {1.0f, 0.5f, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at time scale " << c.timeScale);
        TestWorld world;
        Time::SetTimeScale(c.timeScale);
        std::uint64_t firedIn = 0;
        Delayer::Delay(c.seconds, [&firedIn] { firedIn = Time::FrameCount(); });
        while (Time::FrameCount() < c.frame + 2) world.Step();
        EXPECT_EQ(firedIn, c.frame);
    }
}

// Timers keep their records in reused slots: an action that starts many timers while it runs (the
// slots grow under it) still has each fire once, in the order they were started.
TEST(Delayer, TimersStartedByAFiringActionEachFireOnceInOrder) {
    TestWorld world;
    std::vector<int> fired;
    int outer = 0;
    // The outer action runs at frame 30 and its hundred timers are due at frame 60, inside the
    // first 70 steps. The second 70 would expose a repeat.
    Delayer::Delay(0.5f, [&] {
        ++outer;
        for (int i = 0; i < 100; ++i) Delayer::Delay(0.5f, [&fired, i] { fired.push_back(i); });
    });
    world.Step(70);
    EXPECT_EQ(outer, 1);
    ASSERT_EQ(fired.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(fired[static_cast<std::size_t>(i)], i);
    world.Step(70);
    EXPECT_EQ(fired.size(), 100u) << "nothing fires twice";
}

// A timer still pending when its run ends never fires, and its record does not reach the timer
// that takes its place in the next run.
TEST(Delayer, ATimerPendingWhenItsRunEndsNeverFires) {
    int stale = 0;
    {
        TestWorld world;
        Delayer::Delay(1.0f, [&stale] { ++stale; });
        world.Step(10);
    }
    TestWorld next;
    int fresh = 0;
    Delayer::Delay(1.0f, [&fresh] { ++fresh; });
    // Ninety steps go beyond the 1 s of both timers, so a record left from the first world would
    // have time to fire here.
    next.Step(90);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(fresh, 1);
}

// Many cancels waiting at once (a crowd of enemies each cancelling its last react timer): each
// cancelled timer stays silent, every other fires, and the list holds exactly the ids still waiting.
TEST(Delayer, ManyCancelsWaitingAtOnceEachSilenceOnlyTheirOwnTimer) {
    TestWorld world;
    constexpr int kTimers = 600;
    std::vector<int> ids;
    std::vector<int> fired(kTimers, 0);
    for (int i = 0; i < kTimers; ++i) {
        // Durations run from 0.10 to 0.59 s in 50 values, so 12 timers share each end time and
        // cancelled ones come due beside live ones. The 60 steps below cover them all.
        ids.push_back(Delayer::Delay(0.1f + 0.01f * static_cast<float>(i % 50), [&fired, i] { ++fired[i]; }));
    }
    for (int i = 0; i < kTimers; ++i) {
        // Spares the indexes 1, 4, 7 and so on: 200 timers fire and 400 are cancelled.
        if (i % 3 != 1) Delayer::CancelDelay(ids[static_cast<std::size_t>(i)]);
    }
    const int neverDue = 7;
    Delayer::CancelDelay(neverDue);
    for (int step = 0; step < 60; ++step) {
        world.Step();
        // Every id still listed belongs to a cancelled timer that has not reached its end yet.
        for (int id : Delayer::cancelledDelays) {
            if (id == neverDue) continue;
            const auto at = std::find(ids.begin(), ids.end(), id);
            ASSERT_NE(at, ids.end());
            EXPECT_NE((at - ids.begin()) % 3, 1);
        }
    }
    for (int i = 0; i < kTimers; ++i) EXPECT_EQ(fired[static_cast<std::size_t>(i)], i % 3 == 1 ? 1 : 0) << i;
    ASSERT_EQ(Delayer::cancelledDelays.size(), 1u);
    EXPECT_TRUE(Cancelled(neverDue));
}
