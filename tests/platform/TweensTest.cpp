/*
 * Runs tweens through a simulated world at a fixed 60 frames per second and checks values,
 * callbacks and handles frame by frame. A test makes a world, starts tweens on an owner, then
 * steps whole frames, so a duration turns into a frame count: 0.5 s is 30 frames. Setters and
 * completions write into locals or behaviour fields, which are read between steps. Tween handles
 * are kept only where a test must kill a tween or ask its state. Ownership ties the cases
 * together: a tween is dropped with its owner, and a new world begins with none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/PlatformError.h"
#include "platform/loop/Time.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Transform.h"
#include "platform/tweens/Ease.h"
#include "platform/tweens/Tween.h"
#include "platform/tweens/Tweens.h"
#include "support/TestWorld.h"

using platform::Ease;
using platform::Time;
using platform::TimeMode;
using platform::Tween;
using platform::Tweens;
using testsupport::TestWorld;

namespace {

// Adds nothing to a behaviour; it gives a tween an owner with an id and a lifetime that a test can
// end.
struct Keeper : platform::Behaviour {};

// Starts a 0.5 s tween from its first OnUpdate, and notes the frame of each step.
struct StartsInUpdate : platform::Behaviour {
    Tween tween;
    // Zero doubles as "not started yet", which works because the first frame counted is 1.
    std::uint64_t startFrame = 0;
    std::vector<std::uint64_t> stepFrames;
    std::uint64_t completeFrame = 0;
    void OnUpdate() override {
        // Without this guard a new tween would start in each frame, and the recorded steps of
        // several tweens would mix in one list.
        if (startFrame != 0) return;
        startFrame = Time::FrameCount();
        tween = Tweens::Value(*this, 0.0f, 1.0f, 0.5f, [this](float) {
                    stepFrames.push_back(Time::FrameCount());
                }).OnComplete([this] { completeFrame = Time::FrameCount(); });
    }
};

}  // namespace

TEST(Tweens, AHalfSecondTweenAtSixtyFramesPerSecondTakesThirtyFramesAndEndsExactlyOnItsEndValue) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    std::vector<float> values;
    int completions = 0;
    // Linear ease replaces the default so that values can be worked out by hand: step k gives 2 +
    // 2k/30, so the first is about 2.067 and the fifteenth is 3.
    Tween tween = Tweens::Value(owner, 2.0f, 4.0f, 0.5f, [&values](float v) { values.push_back(v); })
                      .SetEase(Ease::Linear)
                      .OnComplete([&completions] { ++completions; });
    ASSERT_TRUE(tween.IsActive());
    EXPECT_FLOAT_EQ(tween.Duration(), 0.5f);

    // Stops one frame short of the end: 29/60 s is about 0.483 s of the 0.5 s, so the tween must
    // still be active and not completed.
    world.Step(29);
    ASSERT_EQ(values.size(), 29u) << "one step per frame";
    EXPECT_NEAR(values.front(), 2.0f + 2.0f / 30.0f, 1e-5);
    EXPECT_NEAR(values[14], 3.0f, 1e-5) << "half-way after 15 frames";
    EXPECT_NEAR(tween.Elapsed(), 29.0f / 60.0f, 1e-5);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);

    world.Step();
    ASSERT_EQ(values.size(), 30u);
    EXPECT_EQ(values.back(), 4.0f) << "the end value exactly, not a rounding of it";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive()) << "the handle reads none once complete";
    EXPECT_FALSE(tween);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);

    // Ten frames past the end would show a setter or completion that ran again.
    world.Step(10);
    EXPECT_EQ(values.size(), 30u);
    EXPECT_EQ(completions, 1);
}

TEST(Tweens, ATweenStartedDuringAFrameCompletesThirtyFramesLaterOnItsFirstStepFromTheSameFrame) {
    TestWorld world;
    StartsInUpdate& s = world.MakeWith<StartsInUpdate>();
    // Nine frames more than the tween needs, so a step after completion would lengthen the list.
    world.Step(40);
    ASSERT_EQ(s.startFrame, 1u);
    ASSERT_FALSE(s.stepFrames.empty());
    EXPECT_EQ(s.stepFrames.front(), 1u) << "tweens advance after OnUpdate in the same frame";
    // Thirty steps of 1/60 s fill the 0.5 s. The step in the start frame is an extra one that
    // brings the tween no nearer its end, so there are 31 steps, in frames 1 to 31.
    EXPECT_EQ(s.completeFrame, 31u);
    EXPECT_EQ(s.stepFrames.back(), 31u);
    EXPECT_EQ(s.stepFrames.size(), 31u);
}

TEST(Tweens, TheDefaultEaseIsOutQuad) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    // The -1 lies outside the tweened range, so a setter that did not run cannot pass for a
    // result.
    float eased = -1.0f;
    float linear = -1.0f;
    Tweens::Value(owner, 0.0f, 1.0f, 0.5f, [&eased](float v) { eased = v; });
    Tweens::Value(owner, 0.0f, 1.0f, 0.5f, [&linear](float v) { linear = v; }).SetEase(Ease::Linear);
    world.Step(15);
    EXPECT_NEAR(eased, 0.75f, 1e-5) << "out-quad at half-way: 1 - 0.5^2";
    EXPECT_NEAR(linear, 0.5f, 1e-5);
}

TEST(Tweens, EaseValuesMatchTheirFormulas) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected values are worked out from the formulas. InOutQuad is checked in both halves: 2
    // * 0.25^2 = 0.125, and its mirror 1 - 0.125 = 0.875. OutExpo at half-way is 1 - 2^-5 =
    // 0.96875. The Back eases leave the range 0 to 1 on purpose, so an eased value must not be
    // clamped, only the progress.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},          {Ease::Linear, 0.8f, 0.8f},        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::OutQuad, 0.5f, 0.75f},          {Ease::OutQuad, 0.75f, 0.9375f},   {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::InQuad, 0.75f, 0.5625f},        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.25f, 0.0625f},    {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(platform::EaseValue(c.ease, c.t), c.expected, 1e-5) << platform::EaseName(c.ease) << " at " << c.t;
    }
    // Walks the enumerators from 0 up to Count, so it relies on their being consecutive with Count
    // last. A new ease placed before Count is tested here without further work, and needs a name
    // that parses back to it.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto ease = static_cast<Ease>(i);
        // Exact equality matters at both ends: a bare 2^(10(t - 1)) would give about 0.001 at 0,
        // and a tween would not start or finish on its given values.
        EXPECT_EQ(platform::EaseValue(ease, 0.0f), 0.0f) << platform::EaseName(ease);
        EXPECT_EQ(platform::EaseValue(ease, 1.0f), 1.0f) << platform::EaseName(ease);
        EXPECT_EQ(platform::EaseValue(ease, -2.0f), 0.0f) << "progress is clamped";
        // NAN fails ordinary comparisons, so a plain clamp may let it through; reading it as 1
        // makes a broken progress finish the tween.
        EXPECT_EQ(platform::EaseValue(ease, NAN), 1.0f) << "a non-finite progress reads as the end";
        EXPECT_EQ(platform::ParseEase(platform::EaseName(ease)), ease);
    }
    EXPECT_FALSE(platform::ParseEase("Bounce").has_value());
}

TEST(Tweens, KillWithoutCompletingStopsWhereItIsAndRunsNoCompletion) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    float value = 0.0f;
    int updates = 0;
    int completions = 0;
    Tween tween = Tweens::Value(owner, 0.0f, 10.0f, 1.0f, [&value](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .OnUpdate([&updates] { ++updates; })
                      .OnComplete([&completions] { ++completions; });
    // Half of the 60 frames, so linear progress from 0 to 10 stands at 5 when the kill comes.
    world.Step(30);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_NEAR(value, 5.0f, 1e-4);
    // Goes well past the frame in which the tween would have ended, so a late completion would be
    // counted.
    world.Step(60);
    EXPECT_NEAR(value, 5.0f, 1e-4) << "no step after the kill";
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(completions, 0);
    tween.Kill(true);
    EXPECT_EQ(completions, 0) << "killing a dead tween does nothing";
}

TEST(Tweens, KillWithCompletingAppliesTheEndValueAndCompletesInsideTheCall) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    platform::Transform& moved = world.Make("Moved").transform();
    float value = 0.0f;
    int completions = 0;
    Tween tween =
        Tweens::Value(owner, 0.0f, 10.0f, 1.0f, [&value](float v) { value = v; }).OnComplete([&] { ++completions; });
    Tween move = Tweens::Move(moved, {3.0f, 0.0f, 0.0f}, 1.0f);
    world.Step(10);
    // No frame is stepped between these kills and the checks below, so the end values and the
    // completion can only come from inside the calls.
    tween.Kill(true);
    move.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(moved.position(), glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tween.IsActive());
    world.Step(60);
    EXPECT_EQ(completions, 1);
}

TEST(Tweens, ATweenWhoseOwnerIsDestroyedIsDroppedWithoutAnyCallback) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>("Owner");
    platform::SceneObject& target = world.Make("Target");
    Keeper& binder = world.MakeWith<Keeper>("Binder");
    // The callbacks add different amounts, so a wrong total tells which kind ran: 1 for a value
    // step, 100 for a completion, 1000 for the delayed call, 10000 for an update of the bound
    // tween.
    int calls = 0;
    Tween value =
        Tweens::Value(owner, 0.0f, 1.0f, 0.5f, [&calls](float) { ++calls; }).OnComplete([&calls] { calls += 100; });
    Tween delayed = Tweens::DelayedCall(owner, 0.2f, [&calls] { calls += 1000; });
    Tween move = Tweens::Move(target.transform(), {1.0f, 2.0f, 3.0f}, 0.5f).OnComplete([&calls] { calls += 100; });
    // BindTo makes the binder the owner whose end drops this tween. The scaled object stays alive,
    // so only the loss of the binder can stop it.
    Tween bound = Tweens::Scale(world.Make("Other").transform(), glm::vec3(2.0f), 0.5f).BindTo(binder).OnUpdate([&] {
        calls += 10000;
    });
    // Five frames give 5 value steps and 5 bound updates, 50005 in all. The delayed call is due at
    // frame 12 and the completions at frame 30, so they are still pending when the owners go.
    world.Step(5);
    const int before = calls;
    // Three ways to lose an owner follow: destroying the object that holds the owning component,
    // the object whose transform is tweened, and the bound component alone.
    world.engine().Destroy(*owner.Owner());
    world.engine().Destroy(target);
    world.engine().Destroy(binder);  // the component only: its object stays
    world.Step();                    // destroys take effect at the end of this frame
    const int atDestroyFrame = calls;
    EXPECT_GT(atDestroyFrame, before) << "alive until the end of the frame the destroy was asked in";
    world.Step(60);
    EXPECT_EQ(calls, atDestroyFrame) << "no update, completion or delayed call after the owner is gone";
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 0u);
}

TEST(Tweens, ATweenAskedForWithAGoneOwnerNeverStarts) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    // The id is taken while the owner is alive, because the reference must not be used after the
    // immediate destroy below.
    const platform::ObjectId id = owner.Id();
    world.engine().DestroyImmediate(*owner.Owner());
    int calls = 0;
    // A delay of 0 would fire on the first step if the call were accepted, so five quiet frames
    // are enough proof.
    Tween tween = Tweens::DelayedCall(id, 0.0f, [&calls] { ++calls; });
    Tween none = Tweens::Value(platform::ObjectId{}, 0.0f, 1.0f, 1.0f, [&calls](float) { ++calls; });
    EXPECT_FALSE(tween);
    EXPECT_FALSE(none);
    // Setters on an empty handle can still be chained, and even a completing kill runs nothing, so
    // callers need not test the handle first.
    tween.SetEase(Ease::Linear).OnComplete([&calls] { ++calls; }).Kill(true);
    world.Step(5);
    EXPECT_EQ(calls, 0);
}

TEST(Tweens, RealTimeDelayedCallsAndRealTimeTweensRunAtTimeScaleZero) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    Time::SetTimeScale(0.0f);
    std::uint64_t firedAt = 0;
    float gameValue = 0.0f;
    float realValue = 0.0f;
    // Delayed calls run in real time unless told otherwise, while value tweens run in game time;
    // the two SetTimeMode calls below swap those defaults.
    Tweens::DelayedCall(owner, 0.2f, [&firedAt] { firedAt = Time::FrameCount(); });
    Tween game = Tweens::Value(owner, 0.0f, 1.0f, 0.5f, [&gameValue](float v) { gameValue = v; });
    Tweens::Value(owner, 0.0f, 1.0f, 0.5f, [&realValue](float v) { realValue = v; }).SetTimeMode(TimeMode::Real);
    int gameDelayed = 0;
    Tweens::DelayedCall(owner, 0.2f, [&gameDelayed] { ++gameDelayed; }).SetTimeMode(TimeMode::Game);
    // Eleven frames are about 0.183 s, just short of the 0.2 s delay; the twelfth reaches it.
    world.Step(11);
    EXPECT_EQ(firedAt, 0u);
    world.Step();
    EXPECT_EQ(firedAt, 12u) << "0.2 s of real time at 60 frames per second";
    world.Step(60);
    EXPECT_EQ(realValue, 1.0f);
    EXPECT_EQ(gameValue, 0.0f) << "a game-time tween stands still while the time scale is 0";
    EXPECT_TRUE(game.IsActive());
    EXPECT_EQ(gameDelayed, 0);

    Time::SetTimeScale(1.0f);
    // The game-time tween gained nothing during the 72 frames at scale 0, so it needs its full 30
    // frames now. The game-time delayed call comes due after 12 of them.
    world.Step(30);
    EXPECT_EQ(gameValue, 1.0f);
    EXPECT_EQ(gameDelayed, 1);
}

TEST(Tweens, ADurationOfZeroOrNotFiniteCompletesAtTheFirstStep) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    std::vector<float> values;
    int delayed = 0;
    Tweens::Value(owner, 0.0f, 1.0f, 0.0f, [&values](float v) { values.push_back(v); });
    Tweens::Value(owner, 0.0f, 2.0f, NAN, [&values](float v) { values.push_back(v); });
    Tweens::Value(owner, 0.0f, 3.0f, -1.0f, [&values](float v) { values.push_back(v); });
    // An infinite delay fires on the next step instead of waiting for ever.
    Tweens::DelayedCall(owner, INFINITY, [&delayed] { ++delayed; });
    EXPECT_TRUE(values.empty()) << "nothing runs inside the call that starts a tween";
    world.Step();
    // One value per tween, the end value, in the order the tweens were started.
    EXPECT_EQ(values, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(delayed, 1);
}

namespace {

// A tween whose update kills a later tween and itself, and starts new ones; the new ones grow the
// pool past its size while the step is walking it.
struct Juggler : platform::Behaviour {
    Tween first;
    Tween victim;
    std::vector<Tween> started;
    std::vector<std::string> journal;
    // The first tween must be started before the victim: steps follow the starting order, so the
    // victim has not yet moved in this frame when it is killed.
    void Begin() {
        first = Tweens::Value(*this, 0.0f, 1.0f, 1.0f, [this](float) {
                    journal.push_back("first");
                    victim.Kill();
                    // Killing the tween from its own setter must also suppress its update and
                    // completion callbacks for this step, while the setter itself runs on and
                    // starts the 200 tweens.
                    first.Kill();
                    for (int i = 0; i < 200; ++i) {
                        started.push_back(
                            Tweens::Value(*this, 0.0f, 1.0f, 0.1f, [this](float) { journal.push_back("new"); }));
                    }
                }).OnUpdate([this] {
                      journal.push_back("first update");
                  }).OnComplete([this] { journal.push_back("first complete"); });
        victim = Tweens::Value(*this, 0.0f, 1.0f, 1.0f, [this](float) { journal.push_back("victim"); });
    }
};

}  // namespace

TEST(Tweens, AnUpdateThatKillsTweensAndStartsNewOnesIsSafe) {
    TestWorld world;
    // A capacity of 4 makes the 200 tweens outgrow the pool in the middle of a step.
    Tweens::SetCapacity(4, 0);
    Juggler& j = world.MakeWith<Juggler>();
    j.Begin();
    world.Step();
    EXPECT_EQ(j.journal, (std::vector<std::string>{"first"}))
        << "the killed tweens take no further step, and new ones wait for the next frame";
    EXPECT_FALSE(j.first.IsActive());
    EXPECT_FALSE(j.victim.IsActive());
    ASSERT_EQ(j.started.size(), 200u);
    EXPECT_TRUE(j.started.back().IsActive());

    j.journal.clear();
    world.Step();
    EXPECT_EQ(j.journal.size(), 200u);
    for (const auto& line : j.journal) EXPECT_EQ(line, "new");
    // The new tweens last 0.1 s, 6 frames, so they have all ended by now.
    world.Step(10);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_GE(Tweens::Capacity(), 200u) << "the capacity is a hint, not a cap";
}

TEST(Tweens, ACompletionThatDestroysAnotherTweensOwnerDropsThatTweenAndMayChainANewOne) {
    TestWorld world;
    Keeper& a = world.MakeWith<Keeper>("A");
    // Held as a handle, not a reference, because the object is destroyed during the test and the
    // handle can then be asked whether it is gone.
    platform::Handle<Keeper> b = world.MakeWith<Keeper>("B");
    std::vector<std::string> journal;
    Tween chained;
    Tweens::DelayedCall(a, 0.1f, [&] {
        journal.push_back("a fires");
        // An immediate destroy is needed here: a deferred one would leave the owner alive until
        // the end of the frame, and its own call, due later in this same step, would still fire.
        world.engine().DestroyImmediate(*b->Owner());
        chained = Tweens::DelayedCall(a, 0.1f, [&journal] { journal.push_back("chained fires"); });
    });
    // Due in the same frame, after the first one.
    Tweens::DelayedCall(*b, 0.1f, [&journal] { journal.push_back("b fires"); });
    world.Step(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"a fires"}));
    EXPECT_FALSE(b);
    EXPECT_TRUE(chained.IsActive());
    // The chained call was started at frame 6, so its 0.1 s runs out at frame 12.
    world.Step(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"a fires", "chained fires"}));
}

TEST(Tweens, ACompletionCanKillItsOwnFinishedTweenAndAFailingCallbackIsContained) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    Tween current;
    int completions = 0;
    int other = 0;
    // The completion captures the handle by reference and reads it only when it runs, by which
    // time the assignment has been made.
    current = Tweens::Value(owner, 0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] {
        ++completions;
        current.Kill(true);  // already finished: does nothing
        throw platform::NullReferenceError("boom");
    });
    // This setter throws on its steps, yet the tween must keep advancing to its end at 0.2 s and
    // complete.
    Tweens::Value(owner, 0.0f, 1.0f, 0.2f, [](float) {
        throw platform::MissingReferenceError("bad update");
    }).OnComplete([&other] { ++other; });
    world.Step(20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other, 1) << "a failing value setter abandons only that call";
    EXPECT_TRUE(world.logs().Contains("boom"));
    EXPECT_TRUE(world.logs().Contains("bad update"));
}

TEST(Tweens, KillAllKillsOnlyThatOwnersTweensAndDelayedCalls) {
    TestWorld world;
    Keeper& camera = world.MakeWith<Keeper>("Camera");
    Keeper& turret = world.MakeWith<Keeper>("Turret");
    platform::SceneObject& carried = world.Make("Carried");
    int cameraCalls = 0;
    int turretCalls = 0;
    int completions = 0;
    // 3.56 s comes due at frame 214, within the 240 frames stepped below, so a call that survived
    // the kill would be seen.
    Tweens::DelayedCall(camera, 3.56f, [&cameraCalls] { ++cameraCalls; });
    Tweens::Value(camera, 0.0f, 1.0f, 1.0f, [&cameraCalls](float) { ++cameraCalls; });
    Tweens::LocalMove(carried.transform(), glm::vec3(1.0f), 1.0f).BindTo(camera).OnComplete([&completions] {
        ++completions;
    });
    Tweens::DelayedCall(turret, 0.5f, [&turretCalls] { ++turretCalls; });
    Tweens::Scale(carried.transform(), glm::vec3(2.0f), 1.0f);

    // Counts the delayed call, the value tween and the move bound to the camera. The scale tween
    // on the same carried object is not bound to it, so it lives on and reaches 2.
    EXPECT_EQ(Tweens::KillAll(camera), 3);
    world.Step(240);
    EXPECT_EQ(cameraCalls, 0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(turretCalls, 1);
    EXPECT_EQ(carried.transform().localScale(), glm::vec3(2.0f));

    // A scene object also matches the tweens of its transform.
    Tweens::Scale(carried.transform(), glm::vec3(3.0f), 1.0f).OnComplete([&completions] { ++completions; });
    // The earlier scale tween has finished, so only the new one matches; passing true applies its
    // end value and completion inside the call.
    EXPECT_EQ(Tweens::KillAll(carried, true), 1);
    EXPECT_EQ(carried.transform().localScale(), glm::vec3(3.0f));
    EXPECT_EQ(completions, 1);
}

TEST(Tweens, TransformTweensMoveRotateScaleAndLookAt) {
    TestWorld world;
    platform::SceneObject& parent = world.Make("Parent");
    // The offset parent keeps world and local positions apart: the child starts at world x 10,
    // local 0, and half-way to world 20 it is at world 15, local 5.
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    platform::SceneObject& child = world.Make("Child", &parent);
    platform::Transform& t = child.transform();

    Tweens::Move(t, {20.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(t, glm::vec3(3.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::LocalRotate(t, {0.0f, 90.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    world.Step(30);
    EXPECT_NEAR(t.position().x, 15.0f, 1e-4) << "world position";
    EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-4);
    EXPECT_NEAR(t.localScale().y, 2.0f, 1e-4);
    EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-2);
    world.Step(30);
    EXPECT_EQ(t.position(), glm::vec3(20.0f, 0.0f, 0.0f));
    EXPECT_EQ(t.localScale(), glm::vec3(3.0f));
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3);

    Tweens::LocalMove(t, {0.0f, 0.0f, 0.0f}, 0.5f);
    world.Step(30);
    EXPECT_EQ(t.localPosition(), glm::vec3(0.0f));

    platform::Transform& turret = world.Make("Turret").transform();
    const glm::vec3 point(0.0f, 0.0f, -5.0f);  // straight behind: a half turn
    bool faced = false;
    Tweens::LookAt(turret, point, 0.5f).SetEase(Ease::Linear).OnComplete([&] { faced = true; });
    world.Step(15);
    // A half turn may go round either side, so the absolute value accepts facing along +x or -x at
    // the middle.
    EXPECT_NEAR(std::abs(glm::dot(turret.forward(), glm::vec3(1.0f, 0.0f, 0.0f))), 1.0f, 1e-3)
        << "a quarter turn half-way";
    world.Step(15);
    EXPECT_TRUE(faced);
    EXPECT_NEAR(glm::dot(turret.forward(), glm::vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4);
}

TEST(Tweens, APunchSwellsToTheFullPunchAndSwingsBackToWhereItStarted) {
    TestWorld world;
    platform::Transform& text = world.Make("Text").transform();
    int completions = 0;
    // The arguments after the punch are the duration, 2 s or 120 frames, then the vibrato and the
    // elasticity. After 30 frames t is 0.25, and the swell adds sin(pi/4), about 0.707.
    Tweens::PunchScale(text, glm::vec3(1.0f), 2.0f, 0, 0.3f).OnComplete([&completions] { ++completions; });
    world.Step(30);
    EXPECT_NEAR(text.localScale().x, 1.0f + std::sin(3.14159265f * 0.25f), 1e-4);
    world.Step(30);
    EXPECT_NEAR(text.localScale().x, 2.0f, 1e-4) << "vibrato 0: one swell peaking at the full punch half-way";
    world.Step(60);
    EXPECT_EQ(text.localScale(), glm::vec3(1.0f));
    EXPECT_EQ(completions, 1);

    // Vibrato 1: a swell, then a swing below the start of half the size, scaled by the elasticity.
    Tweens::PunchScale(text, glm::vec3(1.0f), 1.0f, 1, 0.3f);
    world.Step(45);  // t = 0.75: the middle of the second swing
    // The swing below is half the punch times the elasticity, 0.5 * 0.3 = 0.15, which leaves a
    // scale of 0.85.
    EXPECT_NEAR(text.localScale().x, 1.0f - 0.5f * 0.3f, 1e-4);
    world.Step(15);
    EXPECT_EQ(text.localScale(), glm::vec3(1.0f));
}

// From any starting scale, not only 1: the punch is added to it and ends back on it exactly.
TEST(Tweens, APunchEndsBackOnTheScaleItStartedFrom) {
    TestWorld world;
    platform::Transform& badge = world.Make("Badge").transform();
    // The axes differ, so ending on a fixed scale or copying one axis to the others would fail.
    const glm::vec3 start(2.0f, 0.5f, 3.0f);
    badge.SetLocalScale(start);
    Tweens::PunchScale(badge, glm::vec3(0.4f), 1.0f, 3, 0.5f);
    world.Step(7);
    EXPECT_GT(badge.localScale().x, start.x) << "it swells from where it was";
    world.Step(53);
    EXPECT_EQ(badge.localScale(), start);
}

TEST(Tweens, ValueTweensOfVectorsAndColours) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    glm::vec3 v(0.0f);
    glm::vec4 colour(0.0f);
    Tweens::Value(owner, glm::vec3(0.0f), glm::vec3(2.0f, 4.0f, 6.0f), 1.0f, [&v](const glm::vec3& x) {
        v = x;
    }).SetEase(Ease::Linear);
    // Only the first channel changes, from 1 to 0; the other three must hold 1 throughout.
    Tweens::Value(owner, glm::vec4(1.0f), glm::vec4(0.0f, 1.0f, 1.0f, 1.0f), 5.0f,
                  [&colour](const glm::vec4& c) { colour = c; });
    world.Step(30);
    EXPECT_NEAR(v.y, 2.0f, 1e-4);
    // Five more seconds after the first half second take both tweens past their ends, at 1 s and 5
    // s, so exact end values are expected.
    world.Advance(5.0);
    EXPECT_EQ(v, glm::vec3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(colour, glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
}

TEST(Tweens, ThePoolIsReusedSoSteadyPlayNeedsNoNewRecords) {
    TestWorld world;
    Keeper& owner = world.MakeWith<Keeper>();
    Tweens::SetCapacity(500, 1000);
    // Read after SetCapacity, whose two amounts must both be covered: 500 + 1000 = 1500.
    const std::size_t capacity = Tweens::Capacity();
    EXPECT_GE(capacity, 1500u);
    // One new 0.3 s tween every frame, none stopped: about 18 run at once.
    for (int frame = 0; frame < 600; ++frame) {
        Tweens::Value(owner, 1.0f, 0.0f, 0.3f, [](float) {});
        world.Step();
    }
    // 0.3 s is 18 frames; the limit of 19 leaves room for one tween whose summed frame times fall
    // just short.
    EXPECT_LE(Tweens::ActiveCount(), 19u);
    EXPECT_EQ(Tweens::Capacity(), capacity);
}

TEST(Tweens, ANewEngineStartsWithNoTweensAndOldHandlesReadNone) {
    // Declared outside the block so that the handle outlives the world its tween belonged to.
    Tween old;
    {
        TestWorld world;
        Keeper& owner = world.MakeWith<Keeper>();
        old = Tweens::DelayedCall(owner, 10.0f, [] {});
        EXPECT_TRUE(old.IsActive());
    }
    TestWorld world;
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    Keeper& owner = world.MakeWith<Keeper>();
    Tween fresh = Tweens::DelayedCall(owner, 10.0f, [] {});
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old.IsActive());
    // Both handles name the first tween of their own world, started with the same arguments, and
    // must still compare as different.
    EXPECT_FALSE(old == fresh);
}
