/*
 * Pins down the engine's frame loop: the order of the steps in a frame, the number of fixed steps,
 * when routines and timed calls run, and what stops them, along with the bounds of the random
 * draws. Small behaviours write strings or counters from their callbacks; a test steps a world by
 * frames of 1/60 s, or an engine with its own frame length, and compares what was written.
 * Journals that belong to the test are declared before the world, so they outlive the behaviours
 * that hold pointers to them. Time is static state, and the tests set its scale after the world or
 * engine has been built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/tweens/Tweens.h"
#include "support/TestWorld.h"

using platform::Routine;
using platform::RoutineId;
using platform::Time;
using testsupport::TestWorld;

namespace {

// The journal belongs to the test and must be set before the first step, because the update
// callbacks dereference it without a check.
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
    // A fixed step is 0.02 s of game time, so one second owes 1.0 / 0.02 = 50 of them, spread over
    // 60 frames.
    EXPECT_EQ(p.fixedSteps, 50);
    ASSERT_GE(journal.size(), 2u);
    // The entries are read in pairs, one pair per frame: even positions hold the update and odd
    // ones the late update.
    for (std::size_t i = 0; i + 1 < journal.size(); i += 2) {
        EXPECT_EQ(journal[i], "update");
        EXPECT_EQ(journal[i + 1], "late");
    }
    EXPECT_EQ(Time::FrameCount(), 60u);

    // Half speed: half the fixed steps per real second.
    Time::SetTimeScale(0.5f);
    p.fixedSteps = 0;
    world.Advance(1.0);
    // One real second at scale 0.5 is 0.5 s of game time, and 0.5 / 0.02 = 25.
    EXPECT_EQ(p.fixedSteps, 25);
}

TEST(FrameLoop, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    TestWorld world;
    world.Advance(0.5);
    // Both clocks are read before the scale changes, so the checks below measure just the two
    // frozen seconds.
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
    // The second config value is the frame length in seconds. This frame lasts 2 s, but game time
    // may move by no more than a third of a second in one frame.
    platform::Engine engine(platform::EngineConfig{true, 2.0, 1});
    engine.Step();
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(Time::GameTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(Time::RealTime(), 2.0f, 1e-6) << "real time still tells the truth";
}

namespace {

// Its routines cover the kinds of wait, and the "late" entry from OnLateUpdate closes each frame
// in the events, which shows on which side of the late update a routine resumed.
struct Runner : platform::Behaviour {
    std::vector<std::string> events;
    // Has no end of its own: it runs until it is stopped. The entry comes before the wait, so
    // "tick0" is written inside StartRoutine itself.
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
        // The condition captures the pointer, not the value, so a later change of the caller's
        // flag is seen. The flag must outlive the wait.
        co_await platform::WaitUntil{[flag] { return *flag; }};
        events.push_back("until");
    }
    Routine EndFrame(std::vector<std::string>* order) {
        co_await platform::EndOfFrame{};
        order->push_back("endofframe");
    }
    Routine Fails() {
        // The wait comes first so that the exception is thrown while the engine is resuming the
        // routine in a frame, not inside StartRoutine.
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
    // "tick0" comes from StartRoutine, before any frame. Each of the two steps then resumes the
    // routine once, ahead of that frame's late update.
    EXPECT_EQ(r.events, (std::vector<std::string>{"tick0", "tick1", "late", "tick2", "late"}));
}

TEST(Routines, StopWhenTheirObjectIsDeactivatedOrTheBehaviourDestroyed) {
    TestWorld world;
    Runner& r = world.MakeWith<Runner>();
    world.Step();
    r.StartRoutine(r.Ticks());
    EXPECT_EQ(r.RunningRoutineCount(), 1u);
    r.gameObject().SetActive(false);
    // Deactivation takes effect at once, without waiting for a step.
    EXPECT_EQ(r.RunningRoutineCount(), 0u);
    r.gameObject().SetActive(true);
    r.events.clear();
    world.Step(3);
    // "tick0" was written before the events were cleared, so "tick1" is the entry that a resumed
    // routine would write next.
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
    // Further frames run after the destruction, so an entry left behind in the routine list would
    // be resumed here.
    world.Step(2);
}

TEST(Routines, WaitsInGameTimeRealTimeConditionsAndEndOfFrame) {
    TestWorld world;
    Runner& r = world.MakeWith<Runner>();
    world.Step();
    r.events.clear();
    bool flag = false;
    // With game time frozen, the three waits come apart: the real-time one can end, the game-time
    // one cannot, and the condition depends on the flag alone.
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
    // Game time stood still until now, so the whole 0.5 s is still to be waited for. The extra
    // 0.01 s keeps the check clear of the exact due time.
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
    // The first step resumes the routine, which throws; the second shows that the loop goes on
    // after the failure.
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
    // Cancelling goes by name and takes both calls named "A", the one due at 0.5 s and the one due
    // at 1.0 s. The 1.2 s below passes both due times, so a survivor would show up in fired.
    r.CancelCalls("A");
    EXPECT_FALSE(r.IsCallPending("A"));
    r.SetEnabled(false);  // disabling does not cancel
    world.Advance(1.2);
    EXPECT_EQ(fired, (std::vector<std::string>{"B"}));

    r.CallAfter(0.1f, "C", [&] { fired.push_back("C"); });
    // The call "C" is still pending here, and the 0.5 s that follow go well past its 0.1 s. Its
    // owner's destruction is what keeps it from firing.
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
    // At 60 frames a second, 0.25 s is exactly 15 frames and 0.24 s is 14.4, so all three fall due
    // in frame 15. Inside one frame the order of scheduling counts, not the exact due time, hence
    // 1 before 2. The shared name does not make one call replace another.
    r.CallAfter(0.24f, "x", [&] { fired.push_back(2); });
    world.Advance(0.5);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_TRUE(world.logs().Contains("timer failed"));
}

TEST(RandomDraws, RangesHoldTheirBoundsAndDegenerateRangesAreSafe) {
    TestWorld world;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound: 3 to 6 can come up, 7 cannot.
        const int k = platform::Random::Range(3, 7);
        EXPECT_GE(k, 3);
        EXPECT_LT(k, 7);
        // The float range accepts its bounds in either order, and both ends may come up.
        const float f = platform::Random::Range(5.0f, 2.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 5.0f);
        const glm::vec3 in = platform::Random::InsideUnitSphere();
        // The dot product of a vector with itself is its squared length, so no square root is
        // needed. The small margin allows for rounding.
        EXPECT_LE(glm::dot(in, in), 1.0f + 1e-6f);
        const glm::vec3 on = platform::Random::OnUnitSphere();
        EXPECT_NEAR(glm::dot(on, on), 1.0f, 1e-4f);
    }
    // An integer range that is empty or reversed has nothing to draw from and gives back its first
    // argument.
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
    // The operation is taken by value, so the coroutine frame holds one reference to it, and the
    // awaited WaitFor temporary is built from that copy on every pass of the loop.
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
    // The routine is already suspended in its first wait when the operation completes; the two
    // later waits meet an operation that is already complete.
    op->Complete();
    world.Step(4);
    EXPECT_EQ(w.resumed, 3);
    // The count falls back to the test's own pointer once the coroutine frame and its awaited
    // temporaries are gone. A missed release would leave it higher, and a double one would drop it
    // too far.
    EXPECT_EQ(op.use_count(), 1) << "every copy the routine took was released once";
}

namespace {
struct CountsUpdates : platform::Behaviour {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};
struct InheritsUpdates : CountsUpdates {};
// The override is protected, so it cannot be named from outside the class; the virtual call
// through Behaviour still reaches it.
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
    // The result must be exactly the update flag: a type that overrides one callback is not listed
    // for the others.
    EXPECT_EQ(platform::Behaviour::FrameCallbacksOf<CountsUpdates>(), platform::Behaviour::kUpdate);
}

// ---- the order of a frame ----

namespace {

using Journal = std::vector<std::string>;

// Notes its frame callbacks and routine steps as "tag:what"; `hook` runs after each note.
class Noter : public platform::Behaviour {
public:
    Journal* journal = nullptr;
    std::string tag;
    std::function<void(Noter&, const std::string&)> hook;

    void Note(const std::string& what) {
        // The entry is written before the hook runs, so anything the hook causes to be noted lands
        // after it in the journal.
        journal->push_back(tag + ":" + what);
        if (hook) hook(*this, what);
    }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnFixedUpdate() override { Note("fixed"); }

    // Notes before it waits, so the first "routine" entry is written inside StartRoutine and the
    // later ones when a frame resumes it.
    Routine Steps() {
        for (;;) {
            Note("routine");
            co_await platform::NextFrame{};
        }
    }
    // Waits before it notes, so unlike Steps it writes nothing inside StartRoutine.
    Routine EndSteps() {
        for (;;) {
            co_await platform::EndOfFrame{};
            Note("end");
        }
    }
};

Noter& MakeNoter(TestWorld& world, Journal& journal, const std::string& tag) {
    // The journal is set after the behaviour has been made, which works because OnStart waits for
    // a frame step. Note would otherwise dereference a null pointer.
    Noter& n = world.MakeWith<Noter>(tag);
    n.journal = &journal;
    n.tag = tag;
    return n;
}

// Frame markers at the start of every frame, so a journal can be cut into frames.
void MarkFrames(TestWorld& world, Journal& journal) {
    // The Input step comes after Time in a frame, so the count is already that of the frame now
    // running: the first marker is "frame 1". The probe keeps a reference to the journal, which
    // must outlive its use.
    world.engine().SetFrameStepProbe([&journal](platform::FrameStep step) {
        if (step == platform::FrameStep::Input) journal.push_back("frame " + std::to_string(Time::FrameCount()));
    });
}

// Drops what was noted before the first marker and keeps a frame without entries as an empty
// journal. For example, "A:start", "frame 1", "A:update", "frame 2" gives two frames, the first
// holding "A:update" and the second empty.
std::vector<Journal> Frames(const Journal& journal) {
    std::vector<Journal> frames;
    for (const std::string& line : journal) {
        if (line.rfind("frame ", 0) == 0) {
            frames.emplace_back();
        } else if (!frames.empty()) {
            frames.back().push_back(line);
        }
    }
    return frames;
}

// Picks the entries of one tag and strips it: with tag "A", "A:update" becomes "update". The colon
// is part of the prefix, so a longer tag that merely begins with the same letters does not match.
std::vector<std::string> Of(const Journal& journal, const std::string& tag) {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        if (line.rfind(tag + ":", 0) == 0) out.push_back(line.substr(tag.size() + 1));
    }
    return out;
}

}  // namespace

TEST(FrameOrder, ABehaviourThatGoesLiveDuringAFrameStartsBeforeAnyOfItsFrameCallbacks) {
    // Each case brings "N" to life from inside a callback of "A", in A's second frame.
    struct Case {
        const char* name;
        const char* trigger;  // the callback of A that does it
        bool fromInactive;    // N exists, on an inactive object, instead of being created
        bool fromDisabled;    // N exists, disabled, instead of being created
    };
    const Case cases[] = {
        {"created in OnUpdate", "update", false, false},
        {"created in OnFixedUpdate", "fixed", false, false},
        {"created in OnLateUpdate", "late", false, false},
        {"created in a routine step", "routine", false, false},
        {"created in an end-of-frame routine", "end", false, false},
        {"activated in OnUpdate", "update", true, false},
        {"activated in OnLateUpdate", "late", true, false},
        {"enabled in OnUpdate", "update", false, true},
        {"enabled in OnFixedUpdate", "fixed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        TestWorld world;
        MarkFrames(world, journal);
        Noter& a = MakeNoter(world, journal, "A");
        Noter* dormant = nullptr;
        if (c.fromInactive || c.fromDisabled) {
            // Made and switched off before the first step, so it has not started by the time the
            // hook brings it to life.
            dormant = &MakeNoter(world, journal, "N");
            if (c.fromInactive) dormant->gameObject().SetActive(false);
            if (c.fromDisabled) dormant->SetEnabled(false);
        }
        world.Step(2);  // A started, and has its fixed steps going
        a.StartRoutine(a.Steps());
        a.StartRoutine(a.EndSteps());
        bool done = false;
        // The hook is set after the two routines have started, so the "routine" note written
        // inside StartRoutine cannot trigger it; the trigger has to come from a frame. The done
        // flag keeps it to one use, since the callback returns in later frames.
        a.hook = [&](Noter&, const std::string& what) {
            if (done || what != c.trigger) return;
            done = true;
            if (c.fromInactive) {
                dormant->gameObject().SetActive(true);
            } else if (c.fromDisabled) {
                dormant->SetEnabled(true);
            } else {
                MakeNoter(world, journal, "N");
            }
        };
        world.Step(4);
        ASSERT_TRUE(done);
        const std::vector<std::string> n = Of(journal, "N");
        ASSERT_FALSE(n.empty());
        EXPECT_EQ(n.front(), "start") << "N's first callback, before any fixed, update or late one";
        EXPECT_EQ(std::count(n.begin(), n.end(), "start"), 1);
        // From the frame it starts in on, N gets every frame callback A gets, fixed steps included.
        const auto frameCallbacks = [](const Journal& frame, const std::string& tag) {
            std::vector<std::string> out;
            for (const std::string& what : Of(frame, tag)) {
                if (what == "fixed" || what == "update" || what == "late") out.push_back(what);
            }
            return out;
        };
        bool started = false;
        int fixedSteps = 0;
        // Frames before N's first entry are skipped. From then on the two lists must match entry
        // for entry, which also catches a start that comes too late in a frame for N to share A's
        // fixed steps.
        for (const Journal& frame : Frames(journal)) {
            const std::vector<std::string> mine = Of(frame, "N");
            if (!started && !mine.empty()) {
                started = true;
                EXPECT_EQ(mine.front(), "start") << "at the start of its first frame";
            }
            if (!started) continue;
            EXPECT_EQ(frameCallbacks(frame, "N"), frameCallbacks(frame, "A"));
            fixedSteps += static_cast<int>(std::count(mine.begin(), mine.end(), "fixed"));
        }
        // Without this, the comparison could pass on frames that owed no fixed step at all.
        EXPECT_GT(fixedSteps, 0);
    }
}

TEST(FrameOrder, RoutinesResumeAfterTheUpdatesAndBeforeTheLateUpdates) {
    Journal journal;
    TestWorld world;
    MarkFrames(world, journal);
    Noter& a = MakeNoter(world, journal, "A");
    MakeNoter(world, journal, "B");
    world.Step();
    a.StartRoutine(a.Steps());
    journal.clear();
    world.Step(3);
    for (const Journal& frame : Frames(journal)) {
        // An entry that is absent gives the size of the frame, one past its last index. If A's
        // routine did not run, its position would not be less than that of a late update, and the
        // check would fail.
        const auto at = [&frame](const char* line) {
            return std::find(frame.begin(), frame.end(), line) - frame.begin();
        };
        EXPECT_LT(at("A:update"), at("A:routine"));
        EXPECT_LT(at("B:update"), at("A:routine")) << "after every behaviour's update, not only its own";
        EXPECT_LT(at("A:routine"), at("A:late"));
        EXPECT_LT(at("A:routine"), at("B:late"));
    }
}

TEST(FrameOrder, ARoutineResumesAtMostOncePerFrameWhereverItWasStarted) {
    const char* starters[] = {"start", "update", "fixed", "late", "timed call"};
    for (const char* starter : starters) {
        SCOPED_TRACE(starter);
        Journal journal;
        TestWorld world;
        MarkFrames(world, journal);
        Noter& a = MakeNoter(world, journal, "A");
        bool started = false;
        // Callbacks such as "update" return every frame, so the flag lets just the first one start
        // the routine.
        auto start = [&](Noter& n) {
            if (started) return;
            started = true;
            n.StartRoutine(n.Steps());
        };
        a.hook = [&](Noter& n, const std::string& what) {
            if (what == starter) start(n);
        };
        // No note carries the text "timed call", so the hook stays silent for this starter and a
        // call with zero delay starts the routine instead.
        if (std::string(starter) == "timed call") a.CallAfter(0.0f, "start", [&] { start(a); });
        world.Step(4);
        ASSERT_TRUE(started);
        bool seen = false;
        for (const Journal& frame : Frames(journal)) {
            const auto steps = std::count(frame.begin(), frame.end(), "A:routine");
            if (steps > 0) seen = true;
            // StartRoutine already runs the first step. When that happens before the routine pass,
            // as from OnStart or OnUpdate, the pass of the same frame must not resume the routine
            // again, or this count would be 2.
            EXPECT_EQ(steps, seen ? 1 : 0) << "one step in the frame it started in, then one per frame";
        }
    }
}

namespace {

class SelfStopper : public platform::Behaviour {
public:
    std::vector<std::string> journal;
    RoutineId id;
    // The stop action runs after the first wait because the test stores the id once StartRoutine
    // has returned; before that wait the id would not be set. The flag picks the pass that resumes
    // the routine, and so the pass that is running when it stops itself.
    Routine StopsWith(std::function<void(SelfStopper&)> stop, bool atEndOfFrame) {
        journal.push_back("first");
        if (atEndOfFrame) {
            co_await platform::EndOfFrame{};
        } else {
            co_await platform::NextFrame{};
        }
        journal.push_back("second");
        // The routine is stopped while its own code is still executing, so its frame has to stay
        // alive until the next co_await suspends it.
        stop(*this);
        co_await platform::NextFrame{};
        journal.push_back("resumed after stopping");
        co_await platform::EndOfFrame{};
        journal.push_back("resumed after stopping");
    }
};

}  // namespace

TEST(FrameOrder, ARoutineThatStopsItselfIsNeverResumed) {
    struct Case {
        const char* name;
        std::function<void(SelfStopper&)> stop;
    };
    const Case stops[] = {
        {"StopRoutine on its own id", [](SelfStopper& s) { s.StopRoutine(s.id); }},
        {"StopAllRoutines", [](SelfStopper& s) { s.StopAllRoutines(); }},
        {"deactivating its object, which comes back at once",
         [](SelfStopper& s) {
             // Deactivating has already stopped the routine, and reactivating in the next line
             // must not bring it back.
             s.gameObject().SetActive(false);
             s.gameObject().SetActive(true);
         }},
    };
    for (const Case& c : stops) {
        for (bool atEndOfFrame : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (atEndOfFrame ? ", in the end-of-frame pass" : ""));
            TestWorld world;
            SelfStopper& s = world.MakeWith<SelfStopper>();
            world.Step();
            s.id = s.StartRoutine(s.StopsWith(c.stop, atEndOfFrame));
            // The first step reaches "second" and stops the routine; the two others give it the
            // chance to be resumed by mistake.
            world.Step(3);
            EXPECT_EQ(s.journal, (std::vector<std::string>{"first", "second"}));
            EXPECT_FALSE(s.IsRoutineRunning(s.id));
            EXPECT_EQ(s.RunningRoutineCount(), 0u);
        }
    }
}

// ---- fixed steps ----

namespace {

struct FixedCounter : platform::Behaviour {
    int steps = 0;
    void OnFixedUpdate() override { ++steps; }
};

}  // namespace

TEST(FrameLoop, ALongFrameCatchesUpInFixedStepsUpToTheCapAndDropsTheRest) {
    struct Case {
        const char* name;
        double frameStep;
        float timeScale;
        std::vector<int> stepsPerFrame;
    };
    // At 0.02 s a step, 0.25 s owes 12.5: 12 run and the half carries over, so the next frame runs
    // 13. The 2 s stall counts as a third of a second, 16.67 steps, and the carried fractions give
    // 16, 17, 17. The last two rows have short frames, but scaling makes them owe 20 and about 83
    // steps, and each frame stops at 17.
    const Case cases[] = {
        {"a tenth of a second", 0.1, 1.0f, {5, 5, 5}},
        {"a quarter of a second", 0.25, 1.0f, {12, 13, 12}},
        {"a stall, capped at a third of a second", 2.0, 1.0f, {16, 17, 17}},
        {"four times faster", 0.1, 4.0f, {17, 17, 17}},
        {"a hundred times faster", 1.0 / 60.0, 100.0f, {17, 17, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine engine(platform::EngineConfig{true, c.frameStep, 1});
        platform::Scene& scene = engine.scenes().CreateScene("scenes/Fixed");
        FixedCounter& counter = *platform::SceneObject::Create("Counter", &scene).AddComponent<FixedCounter>();
        Time::SetTimeScale(c.timeScale);
        std::vector<int> steps;
        for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
            // Cleared before every step, so the list holds the count of each frame and not a
            // running total.
            counter.steps = 0;
            engine.Step();
            steps.push_back(counter.steps);
        }
        EXPECT_EQ(steps, c.stepsPerFrame);
    }
}

TEST(FrameLoop, TheFixedStepsDroppedByTheCapAreNotCaughtUpLater) {
    TestWorld world;
    FixedCounter& counter = world.MakeWith<FixedCounter>();
    Time::SetTimeScale(100.0f);
    // Each of these frames owes 1.67 s of game time, about 83 steps, and runs 17. Were the rest
    // kept as a debt, the frames at normal speed below would still be working it off.
    world.Step(10);
    Time::SetTimeScale(1.0f);
    counter.steps = 0;
    world.Step();
    EXPECT_LE(counter.steps, 1) << "back at normal speed, a frame of 1/60 s has at most one step";
    counter.steps = 0;
    world.Advance(1.0);
    // The tolerance of one allows for the fraction of a step carried over from the frames before.
    EXPECT_NEAR(counter.steps, 50, 1);
}

// ---- timers ----

TEST(TimedCalls, FireInTheFrameWhoseGameTimeReachesTheirEndAsWritten) {
    struct Case {
        float seconds;
        float timeScale;
        std::uint64_t frame;  // at 60 frames per second from t = 0
    };
    // The frame is seconds * 60 / timeScale: 0.1 s gives frame 6, and 1 s at half speed gives
    // frame 120. As floats, 0.1f, 0.2f and 0.3f lie slightly above the decimals written, so
    // comparing them bare with the game time could put the call one frame late.
    const Case cases[] = {{0.1f, 1.0f, 6},  {0.2f, 1.0f, 12}, {0.25f, 1.0f, 15}, {0.3f, 1.0f, 18},
                          {0.5f, 1.0f, 30}, {1.0f, 1.0f, 60}, {3.0f, 1.0f, 180}, {1.0f, 0.5f, 120}};
    struct Timed : platform::Behaviour {
        std::uint64_t resumedIn = 0;
        Routine Wait(float seconds) {
            co_await platform::WaitSeconds{seconds};
            resumedIn = Time::FrameCount();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at time scale " << c.timeScale);
        TestWorld world;
        Time::SetTimeScale(c.timeScale);
        Timed& t = world.MakeWith<Timed>();
        std::uint64_t calledIn = 0;
        // Both are scheduled before the first step, so their delays count from t = 0.
        t.CallAfter(c.seconds, "call", [&calledIn] { calledIn = Time::FrameCount(); });
        t.StartRoutine(t.Wait(c.seconds));
        while (Time::FrameCount() < c.frame + 2) world.Step();
        // The loop ran two frames past the expected one, so a call that came slightly late shows
        // its real frame here and not 0.
        EXPECT_EQ(calledIn, c.frame) << "timed call";
        EXPECT_EQ(t.resumedIn, c.frame) << "WaitSeconds";
    }
}

TEST(TimedCalls, AnInfiniteDelayNeverEndsAndANegativeOrUndefinedOneEndsInTheNextFrame) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float seconds;
        bool ends;
    };
    // Negative infinity, NaN and -1 count as no delay and end in the next frame. 1e30 is finite,
    // but its end lies far beyond the time that the test runs.
    const Case cases[] = {{inf, false}, {-inf, true}, {nan, true}, {-1.0f, true}, {1e30f, false}};
    struct Timed : platform::Behaviour {
        bool resumed = false;
        Routine Wait(float seconds) {
            co_await platform::WaitSeconds{seconds};
            resumed = true;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        TestWorld world;
        Timed& t = world.MakeWith<Timed>();
        bool called = false;
        bool scheduled = false;
        t.CallAfter(c.seconds, "call", [&called] { called = true; });
        // The same delay goes straight to the engine as a double; the cast keeps infinity and NaN,
        // so this path has to deal with them as well.
        const platform::TimerId id = world.engine().Schedule(static_cast<double>(c.seconds), platform::TimeMode::Game,
                                                             t.Id(), [&scheduled] { scheduled = true; });
        t.StartRoutine(t.Wait(c.seconds));
        world.Step();
        EXPECT_EQ(called, c.ends) << "timed call";
        EXPECT_EQ(scheduled, c.ends) << "Engine::Schedule";
        EXPECT_EQ(t.resumed, c.ends) << "WaitSeconds";
        world.Advance(100.0);
        EXPECT_EQ(called, c.ends);
        EXPECT_EQ(scheduled, c.ends);
        EXPECT_EQ(t.resumed, c.ends);
        EXPECT_EQ(t.IsCallPending("call"), !c.ends) << "one that never ends stays pending, and cancellable";
        // This timer has no name on the behaviour, so it is cancelled by its id, and CancelCalls
        // below takes the named one. In the rows that end, the timer has already fired and
        // cancelling it must do no harm.
        world.engine().timers().Cancel(id);
        t.CancelCalls();
        EXPECT_EQ(world.engine().timers().PendingCount(), 0u);
    }
}

TEST(TimedCalls, ACancelledTimerGivesItsSlotBackBeforeItsDueTime) {
    for (platform::TimeMode mode : {platform::TimeMode::Game, platform::TimeMode::Real}) {
        SCOPED_TRACE(mode == platform::TimeMode::Game ? "game time, standing still" : "real time, a long delay");
        TestWorld world;
        // Frozen game time never reaches the due time, and 2000 frames are about 33 s of real
        // time, far short of 1000 s. In both modes a slot can therefore come back through Cancel
        // alone.
        Time::SetTimeScale(0.0f);
        platform::SceneObject& owner = world.Make();
        std::uint32_t highestEarly = 0;
        std::uint32_t highestLate = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            const platform::TimerId id = world.engine().Schedule(1000.0, mode, owner.Id(), [] {});
            world.engine().timers().Cancel(id);
            // Frames 0 to 999 feed the first maximum and the rest the second, so growth in the
            // later half shows up as a higher index.
            std::uint32_t& highest = frame < 1000 ? highestEarly : highestLate;
            highest = std::max(highest, id.index);
            world.Step();
        }
        EXPECT_LE(highestLate, highestEarly) << "the queue stopped growing";
        EXPECT_LT(highestEarly, 1000u) << "slots are reused";
    }
}

namespace {

// Notes every frame step as it begins and what runs inside it: a behaviour's frame callbacks, a
// timed call, a routine and a tween's update.
struct StepNoter : platform::Behaviour {
    // The entries written in the callbacks are indented by two spaces, which sets them apart from
    // the step names written by the probe.
    Journal* journal = nullptr;
    void OnFixedUpdate() override { journal->push_back("  fixed update"); }
    void OnUpdate() override { journal->push_back("  update"); }
    void OnLateUpdate() override { journal->push_back("  late update"); }
    Routine EveryFrame() {
        for (;;) {
            journal->push_back("  routine");
            co_await platform::NextFrame{};
        }
    }
};

}  // namespace

TEST(FrameOrder, EveryFrameRunsItsStepsInOneFixedOrderAndEachCallbackInsideItsStep) {
    Journal journal;
    TestWorld world;
    StepNoter& noter = world.MakeWith<StepNoter>();
    noter.journal = &journal;
    world.Step();  // started; one sixtieth of a second owes no fixed step yet
    noter.StartRoutine(noter.EveryFrame());
    noter.CallAfter(0.0f, "note", [&journal] { journal.push_back("  timed call"); });
    // The tween lasts 10 s, so it is still updating in all the frames that the test looks at.
    platform::Tweens::Value(noter, 0.0f, 1.0f, 10.0f, [&journal](float) { journal.push_back("  tween"); });
    world.engine().SetFrameStepProbe(
        [&journal](platform::FrameStep step) { journal.push_back(platform::FrameStepName(step)); });
    // Drops the "routine" entry that StartRoutine has just written, so the journal holds one whole
    // frame and nothing else.
    journal.clear();
    world.Step();  // two sixtieths owe one fixed step

    // Each indented entry must stand directly after the step that runs it. The timed call has zero
    // delay and so falls due in this very frame.
    const Journal expected = {
        "Time",     "Input",    "Scenes",       "OnStart",   "OnFixedUpdate",    "  fixed update", "Physics",
        "OnUpdate", "  update", "Routines",     "  routine", "Timers",           "  timed call",   "Tweens",
        "  tween",  "UI",       "Navigation",   "Animators", "Particles",        "OnLateUpdate",   "  late update",
        "Cameras",  "Render",   "End of frame", "Destroys",  "Preferences flush"};
    EXPECT_EQ(journal, expected);

    // In a frame that owes no fixed step (one in six at 60 frames a second), the fixed-step pair
    // is left out and the rest keep their order.
    const auto owesFixedStep = [&journal] {
        return std::find(journal.begin(), journal.end(), "OnFixedUpdate") != journal.end();
    };
    // Steps until a frame has no "OnFixedUpdate" entry, clearing the journal each time so that it
    // ends up holding that frame alone. The limit of six stops the loop if no such frame comes.
    for (int frame = 0; frame < 6 && (journal.empty() || owesFixedStep()); ++frame) {
        journal.clear();
        world.Step();
    }
    Journal withoutFixed = expected;
    // Positions 4 to 6 are "OnFixedUpdate", its indented entry and "Physics", which appear
    // together or not at all.
    withoutFixed.erase(withoutFixed.begin() + 4, withoutFixed.begin() + 7);
    // The timed call fires once and was used up in the frame checked above; the routine and the
    // tween keep running, so their entries stay.
    withoutFixed.erase(std::find(withoutFixed.begin(), withoutFixed.end(), "  timed call"));
    EXPECT_EQ(journal, withoutFixed);
}

namespace {

// Takes no frame callback: sits in the live set between the ones that do.
struct Idle : platform::Behaviour {};

}  // namespace

// A behaviour that leaves the live set inside another's OnUpdate gets no callback after that in
// the frame, the others each get theirs once and in order, and one that comes back meanwhile
// joins at the end of each list, from the first pass that begins after it came back.
TEST(FrameOrder, ABehaviourLeavingOrRejoiningDuringAnUpdateKeepsEveryPassExactOnce) {
    struct Case {
        const char* name;
        std::function<void(Noter& self, Noter& c)> act;  // run in A's OnUpdate of the third frame
        // Who is called, in order, in the third and fourth frames. The last list serves for both
        // the update and the late pass of the fourth frame, since nothing changes by then.
        std::vector<std::string> updates3, lates3, updates4;
    };
    const Case cases[] = {
        {"C disabled",
         [](Noter&, Noter& c) { c.SetEnabled(false); },
         {"A", "B", "D"},
         {"A", "B", "D"},
         {"A", "B", "D"}},
        {"C destroyed at once",
         [](Noter&, Noter& c) { platform::Engine::Require().DestroyImmediate(c); },
         {"A", "B", "D"},
         {"A", "B", "D"},
         {"A", "B", "D"}},
        {"C's object deactivated",
         [](Noter&, Noter& c) { c.gameObject().SetActive(false); },
         {"A", "B", "D"},
         {"A", "B", "D"},
         {"A", "B", "D"}},
        {"C disabled and enabled again",
         [](Noter&, Noter& c) {
             // Leaving and rejoining moves C to the end of the lists. The update pass that is
             // running does not take it in again, so it misses that update, but the late pass
             // begins afterwards and calls it last, after D.
             c.SetEnabled(false);
             c.SetEnabled(true);
         },
         {"A", "B", "D"},
         {"A", "B", "D", "C"},
         {"A", "B", "D", "C"}},
        {"A destroys its own object",
         [](Noter& self, Noter&) { platform::Engine::Require().DestroyImmediate(self.gameObject()); },
         {"A", "B", "C", "D"},
         {"B", "C", "D"},
         {"B", "C", "D"}},
        {"A disables itself and C",
         [](Noter& self, Noter& c) {
             // A has already noted its update when the hook runs, so it still appears in that pass
             // and is missing from the late one. C has not had its turn yet and misses both.
             self.SetEnabled(false);
             c.SetEnabled(false);
         },
         {"A", "B", "D"},
         {"B", "D"},
         {"B", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        TestWorld world;
        MarkFrames(world, journal);
        Noter& a = MakeNoter(world, journal, "A");
        // Idle behaviours sit between the noters, so a noter's place among the live behaviours
        // differs from its place in the list of a pass.
        world.MakeWith<Idle>("idle 1");
        MakeNoter(world, journal, "B");
        world.MakeWith<Idle>("idle 2");
        Noter& target = MakeNoter(world, journal, "C");
        MakeNoter(world, journal, "D");
        const platform::Handle<Noter> targetHandle(target);
        // A was made first, so its update comes before those of B, C and D, and the action hits a
        // pass that still has them ahead. The frame check keeps the handle from being used in the
        // fourth frame, when C may be destroyed.
        a.hook = [&](Noter& self, const std::string& what) {
            if (what == "update" && Time::FrameCount() == 3) c.act(self, *targetHandle.Get());
        };
        world.Step(4);
        const std::vector<Journal> frames = Frames(journal);
        ASSERT_EQ(frames.size(), 4u);
        // The reverse of Of: it picks the entries of one callback and returns their tags, so
        // "C:late" asked for "late" gives "C".
        const auto who = [](const Journal& frame, const std::string& what) {
            std::vector<std::string> out;
            for (const std::string& line : frame) {
                if (line.substr(line.find(':') + 1) == what) out.push_back(line.substr(0, line.find(':')));
            }
            return out;
        };
        // The second frame is the baseline before the action: all four are called in the order
        // they were made.
        EXPECT_EQ(who(frames[1], "update"), (std::vector<std::string>{"A", "B", "C", "D"}));
        EXPECT_EQ(who(frames[2], "update"), c.updates3);
        EXPECT_EQ(who(frames[2], "late"), c.lates3);
        EXPECT_EQ(who(frames[3], "update"), c.updates4);
        EXPECT_EQ(who(frames[3], "late"), c.updates4);
    }
}

// However many named calls a behaviour has pending (a few are kept inline, more spill to a list),
// cancelling one name leaves exactly the others, and the behaviour takes new calls afterwards.
TEST(TimedCalls, CancellingOneNameLeavesEveryOtherPendingCallHoweverMany) {
    for (int calls = 1; calls <= 5; ++calls) {
        SCOPED_TRACE(calls);
        TestWorld world;
        Runner& r = world.MakeWith<Runner>();
        std::vector<int> fired;
        for (int i = 0; i < calls; ++i) {
            // Even indices get the name "even" and odd ones "odd", with due times 0.1 s apart.
            // With five calls, 0, 2 and 4 survive the cancel, which is (5 + 1) / 2 = 3; with one
            // call, cancelling "odd" finds nothing to remove.
            r.CallAfter(0.1f * static_cast<float>(i + 1), i % 2 == 0 ? "even" : "odd",
                        [&fired, i] { fired.push_back(i); });
        }
        EXPECT_EQ(r.PendingCallCount(), static_cast<std::size_t>(calls));
        r.CancelCalls("odd");
        EXPECT_EQ(r.PendingCallCount(), static_cast<std::size_t>((calls + 1) / 2));
        EXPECT_FALSE(r.IsCallPending("odd"));
        EXPECT_TRUE(r.IsCallPending("even"));
        world.Advance(1.0);
        std::vector<int> expected;
        // The survivors must also fire in the order of their due times, whichever of their
        // neighbours were removed.
        for (int i = 0; i < calls; i += 2) expected.push_back(i);
        EXPECT_EQ(fired, expected);
        EXPECT_EQ(r.PendingCallCount(), 0u);

        r.CallAfter(0.1f, "again", [&fired] { fired.push_back(99); });
        // Without a name, CancelCalls takes every pending call. The same name is then used again,
        // and just the new call may fire: 100 is added, 99 is not.
        r.CancelCalls();
        r.CallAfter(0.1f, "again", [&fired] { fired.push_back(100); });
        world.Advance(0.5);
        EXPECT_EQ(fired.back(), 100);
        EXPECT_EQ(std::count(fired.begin(), fired.end(), 99), 0);
    }
}
