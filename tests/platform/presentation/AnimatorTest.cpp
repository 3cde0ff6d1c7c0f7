/*
 * Drives Animator state machines frame by frame and checks states, parameters, events and logged
 * warnings after exact frame counts. A test builds an AnimatorController in code or loads one from
 * JSON, binds it to an Animator in a TestWorld, pokes parameters or calls Play, then steps the
 * world. A single Step advances 1/60 s, so the frame counts follow from the state lengths: a 0.5 s
 * state lasts 30 frames at speed 1. A controller has to be filled in before it is bound, because
 * binding already enters the default state and reports faulty transitions, before the first Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/objects/Handle.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/AnimatorController.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using platform::Animator;
using platform::AnimatorController;
using platform::Handle;
using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

namespace presentationtest {

// Receives animation events by name.
class EventSink : public platform::Behaviour {
public:
    int pings = 0;
    std::vector<double> pingTimes;
    // Optional hook that lets a test act from inside an event, for instance switch the animator's
    // state or destroy its object while the event is being delivered.
    std::function<void()> onPing;
    void Ping() {
        // The count goes up before the hook runs, so the hook can tell the first ping from later
        // ones. Nothing after the hook touches a member, because the hook may destroy the object
        // this component sits on.
        ++pings;
        if (onPing) onPing();
    }
};

// Both strings are used as data elsewhere: the template JSON names the component type
// "PresentationTestEventSink", and the states' events name the method "Ping". Renaming either one
// here means changing those too.
STRONDEL_REGISTER(EventSink, "PresentationTestEventSink", platform::TypeKind::Component)
    .Method("Ping", &EventSink::Ping);

}  // namespace presentationtest

using presentationtest::EventSink;

namespace {

// Length is in seconds. The defaults give a looping state of 60 frames.
AnimatorController::State MakeState(std::string name, float length = 1.0f, bool loop = true) {
    AnimatorController::State s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    return s;
}

// Builds a transition driven by conditions alone; it sets no exit time. An empty `from` makes it
// an any-state transition, and an empty `when` gives a transition that binding leaves out.
AnimatorController::Transition On(std::string from, std::string to, std::vector<AnimatorController::Condition> when) {
    AnimatorController::Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(when);
    return t;
}

// The exit time counts in lengths of the state, not in seconds, and may exceed 1 for a looping
// state: 2.5 on a 0.5 s state means 1.25 s.
AnimatorController::Transition AtExit(std::string from, std::string to, float exitTime = 1.0f) {
    AnimatorController::Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

// Leaves the default value alone; a test that needs another one sets it on the returned parameter
// before handing it to the controller.
AnimatorController::Parameter Param(std::string name, Type type) {
    AnimatorController::Parameter p;
    p.name = std::move(name);
    p.type = type;
    return p;
}

// An animator on its own object, bound to `controller`.
Animator& MakeAnimator(TestWorld& world, AnimatorController& controller, const std::string& name = "Model") {
    Animator& animator = world.MakeWith<Animator>(name);
    // The animator gets a handle, while the caller's unique_ptr goes on owning the controller, so
    // it must outlive the stepping. The default state is entered during this call.
    animator.SetController(Handle<AnimatorController>(controller));
    return animator;
}

}  // namespace

TEST(Animator, ATriggerIsTakenByOneTransitionAndConsumedAndOneNobodyTakesWaits) {
    TestWorld world;
    auto controller = std::make_unique<AnimatorController>();
    controller->parameters = {Param("Shoot", Type::Trigger)};
    // Both shoot states are one-shots of 0.5 s, so each is left 30 frames after it was entered.
    controller->states = {MakeState("Idle"), MakeState("ShootA", 0.5f, false), MakeState("ShootB", 0.5f, false)};
    // Two transitions out of Idle test the same trigger, so their order in this list decides which
    // one wins.
    controller->transitions = {On("Idle", "ShootA", {{"Shoot", Mode::If, 0}}),
                               On("Idle", "ShootB", {{"Shoot", Mode::If, 0}}), AtExit("ShootA", "Idle"),
                               AtExit("ShootB", "Idle")};
    Animator& animator = MakeAnimator(world, *controller);
    ASSERT_EQ(animator.CurrentState(), "Idle") << "the first state is the default";

    animator.SetTrigger("Shoot");
    EXPECT_TRUE(animator.GetBool("Shoot"));
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "ShootA") << "the first transition in authored order takes it";
    EXPECT_FALSE(animator.GetBool("Shoot")) << "taking the transition consumed the trigger";

    world.Step(30);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    world.Step(5);
    EXPECT_EQ(animator.CurrentState(), "Idle") << "a consumed trigger does not fire the second transition";

    // In ShootA nothing takes the trigger: it waits until the animator is back in Idle.
    animator.SetTrigger("Shoot");
    world.Step();
    ASSERT_EQ(animator.CurrentState(), "ShootA");
    animator.SetTrigger("Shoot");
    world.Step(10);
    EXPECT_EQ(animator.CurrentState(), "ShootA");
    EXPECT_TRUE(animator.GetBool("Shoot")) << "no transition of ShootA tests it";
    // ShootA has played 10 of its 30 frames. Frame 20 of these returns to Idle, and frame 21 takes
    // the waiting trigger, which shows that the return and the next shot need separate frames.
    world.Step(21);
    EXPECT_EQ(animator.CurrentState(), "ShootA") << "back in Idle, the waiting trigger was taken at once";
    EXPECT_FALSE(animator.GetBool("Shoot"));

    animator.SetTrigger("Shoot");
    animator.ResetTrigger("Shoot");
    // ShootA was entered on the last frame of the previous Step, so it ends after 30 of these 40
    // frames and Idle holds for the other 10. A trigger still set would have started ShootA again
    // on frame 31.
    world.Step(40);
    EXPECT_EQ(animator.CurrentState(), "Idle") << "a reset trigger fires nothing";
}

// Runs a table of single-condition transitions from Idle to Other. Each case sets the parameter
// before one Step and looks at where the animator ended up, so a condition is judged on the very
// next frame.
TEST(Animator, ConditionsOnBoolsFloatsAndIntsDecideTheTransition) {
    struct Case {
        const char* what;
        Type type;
        Mode mode;
        float threshold;
        std::function<void(Animator&)> set;
        bool taken;
    };
    // The equal cases pass the same float literal as value and threshold, so they compare exactly
    // equal and pin Greater and Less as strict. The last case sets nothing: an untouched float is
    // 0, which is not greater than 0.
    const std::vector<Case> cases = {
        {"bool true, If", Type::Bool, Mode::If, 0, [](Animator& a) { a.SetBool("p", true); }, true},
        {"bool false, If", Type::Bool, Mode::If, 0, [](Animator& a) { a.SetBool("p", false); }, false},
        {"bool false, IfNot", Type::Bool, Mode::IfNot, 0, [](Animator& a) { a.SetBool("p", false); }, true},
        {"bool true, IfNot", Type::Bool, Mode::IfNot, 0, [](Animator& a) { a.SetBool("p", true); }, false},
        {"float above, Greater", Type::Float, Mode::Greater, 0.5f, [](Animator& a) { a.SetFloat("p", 0.51f); }, true},
        {"float equal, Greater", Type::Float, Mode::Greater, 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
        {"float below, Less", Type::Float, Mode::Less, 0.1f, [](Animator& a) { a.SetFloat("p", 0.05f); }, true},
        {"float equal, Less", Type::Float, Mode::Less, 0.1f, [](Animator& a) { a.SetFloat("p", 0.1f); }, false},
        {"int equal, Equals", Type::Int, Mode::Equals, 3, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int other, Equals", Type::Int, Mode::Equals, 3, [](Animator& a) { a.SetInteger("p", 4); }, false},
        {"int other, NotEqual", Type::Int, Mode::NotEqual, 3, [](Animator& a) { a.SetInteger("p", 4); }, true},
        {"int above, Greater", Type::Int, Mode::Greater, 2, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"untouched float, Greater", Type::Float, Mode::Greater, 0, [](Animator&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world and controller per case keep parameter values and log entries from leaking
        // into the next one; the warning count below relies on that.
        TestWorld world;
        auto controller = std::make_unique<AnimatorController>();
        controller->parameters = {Param("p", c.type)};
        controller->states = {MakeState("Idle"), MakeState("Other")};
        controller->transitions = {On("Idle", "Other", {{"p", c.mode, c.threshold}})};
        Animator& animator = MakeAnimator(world, *controller);
        c.set(animator);
        world.Step();
        EXPECT_EQ(animator.CurrentState(), c.taken ? "Other" : "Idle");
        EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Warning), 0u) << world.logs().Text();
    }
}

TEST(Animator, ABoolHoldsItsTransitionUntilItChangesAndAllConditionsMustHold) {
    TestWorld world;
    auto controller = std::make_unique<AnimatorController>();
    controller->parameters = {Param("Turretmode", Type::Bool), Param("Speed", Type::Float),
                              Param("Hit", Type::Trigger)};
    controller->states = {MakeState("Walk"), MakeState("Turret"), MakeState("Run"), MakeState("Hit")};
    // The order of the two ways out of Walk does not matter here, since they test Turretmode in
    // opposite senses and can't both hold.
    controller->transitions = {On("Walk", "Turret", {{"Turretmode", Mode::If, 0}}),
                               On("Turret", "Walk", {{"Turretmode", Mode::IfNot, 0}}),
                               On("Walk", "Run", {{"Turretmode", Mode::IfNot, 0}, {"Speed", Mode::Greater, 1.0f}}),
                               On("", "Hit", {{"Hit", Mode::If, 0}}), AtExit("Hit", "Walk", 0.0f)};
    Animator& animator = MakeAnimator(world, *controller);

    animator.SetFloat("Speed", 0.5f);
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Walk") << "only one of two conditions holds";
    // Speed now satisfies its half of the Run transition, but the bool blocks the other half, so
    // Turret is the only state within reach.
    animator.SetBool("Turretmode", true);
    animator.SetFloat("Speed", 2.0f);
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Turret");
    world.Step(10);
    EXPECT_EQ(animator.CurrentState(), "Turret") << "a bool is not consumed, and Turret has no way out while it holds";
    EXPECT_TRUE(animator.GetBool("Turretmode"));
    // Clearing the bool frees Turret to Walk and, with Speed still at 2, Walk to Run as well. The
    // two steps below show them happening on successive frames.
    animator.SetBool("Turretmode", false);
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Walk") << "one transition per frame";
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Run");
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.0f);

    // Hit is reached from Run through the any-state transition. Its exit time of 0 is met on
    // entry, yet a frame ends after one transition, so Hit is visible for a frame.
    animator.SetTrigger("Hit");
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Hit") << "its way out is ready at once, but waits for the next frame";
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Walk");
}

// Exit times are checked from both sides of the boundary: one frame short the state still holds,
// and the next frame leaves it.
TEST(Animator, AnExitTimeTransitionLeavesWhenTheStateHasPlayedItsShare) {
    TestWorld world;
    auto controller = std::make_unique<AnimatorController>();
    controller->parameters = {Param("Die", Type::Trigger)};
    controller->states = {MakeState("Clap", 1.0f, false), MakeState("Idle"), MakeState("Spin", 0.5f, true),
                          MakeState("Dead")};
    controller->transitions = {AtExit("Clap", "Idle"), AtExit("Spin", "Idle", 2.5f),
                               On("", "Dead", {{"Die", Mode::If, 0}})};
    Animator& animator = MakeAnimator(world, *controller);

    world.Step(59);
    EXPECT_EQ(animator.CurrentState(), "Clap");
    // Normalized time is the share of the length played: 59 frames of a 60-frame state.
    EXPECT_NEAR(animator.NormalizedTime(), 59.0f / 60.0f, 1e-4);
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Idle") << "exit time 1 of a 1 s state: after 60 frames";

    animator.Play("Spin");
    // 2.5 lengths of 0.5 s are 1.25 s or 75 frames, so frame 74 is the last one in Spin. The count
    // starts at Play, which enters the state at time 0 without waiting for a Step.
    world.Step(74);
    EXPECT_EQ(animator.CurrentState(), "Spin");
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Idle") << "exit time 2.5 of a looping 0.5 s state: 1.25 s";

    animator.speed = 2.0f;
    animator.Play("Clap");
    // At speed 2 a frame plays 1/30 s, so the 1 s state reaches its end after 30 frames instead of
    // 60.
    world.Step(30);
    EXPECT_EQ(animator.CurrentState(), "Idle") << "the animator's speed plays the state twice as fast";

    animator.SetTrigger("Die");
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Dead") << "an any-state transition";
    animator.SetTrigger("Die");
    world.Step();
    EXPECT_TRUE(animator.GetBool("Die")) << "an any-state transition does not re-enter its own state by default";
    // The entry into the default state at binding counts, as do the entries made by Play. The
    // refused second Die adds none.
    EXPECT_EQ(animator.StateEntries(), 7u) << "Clap, Idle, Spin, Idle, Clap, Idle, Dead";
}

TEST(Animator, PlayEntersAStateByNameFromItsBeginning) {
    TestWorld world;
    auto controller = std::make_unique<AnimatorController>();
    controller->states = {MakeState("Idle"), MakeState("RunWalk", 2.0f), MakeState("Earn", 0.5f, false)};
    controller->defaultState = "Idle";
    controller->transitions = {AtExit("Earn", "Idle")};
    Animator& animator = MakeAnimator(world, *controller);

    animator.Play("RunWalk");
    EXPECT_EQ(animator.CurrentState(), "RunWalk");
    EXPECT_TRUE(animator.IsInState("RunWalk"));
    // StateTime is in seconds, not a share of the length: 30 frames give 0.5 although RunWalk is 2
    // s long.
    world.Step(30);
    EXPECT_NEAR(animator.StateTime(), 0.5f, 1e-4);
    const auto entries = animator.StateEntries();
    // Nothing is stepped between this call and the checks, so the restart and the extra entry are
    // the work of Play itself.
    animator.Play("RunWalk");
    EXPECT_EQ(animator.StateTime(), 0.0f) << "playing the current state restarts it";
    EXPECT_EQ(animator.StateEntries(), entries + 1);

    animator.Play("Earn");
    // Earn lasts 0.5 s, so its exit transition fires on the last of these 30 frames.
    world.Step(30);
    EXPECT_EQ(animator.CurrentState(), "Idle") << "a played state leaves by its own transitions";
}

TEST(Animator, UnknownNamesAreLoggedOncePerAnimatorAndChangeNothing) {
    TestWorld world;
    auto controller = std::make_unique<AnimatorController>();
    controller->parameters = {Param("Speed", Type::Float), Param("Shoot", Type::Trigger)};
    controller->states = {MakeState("Idle")};
    Animator& animator = MakeAnimator(world, *controller, "Player");
    Animator& other = MakeAnimator(world, *controller, "Fighter");

    // Repeats four different mistakes three times on one animator. Reporting each mistake once per
    // animator gives 4 warnings, plus 1 from the other animator, where reporting each call would
    // give 13.
    for (int i = 0; i < 3; ++i) {
        animator.SetTrigger("Shot");
        animator.Play("Nowhere");
        EXPECT_EQ(animator.GetFloat("Sped"), 0.0f);
        // The parameter exists but has another type, which gets its own message and leaves the
        // value as it was.
        animator.SetBool("Speed", true);
        world.Step();
    }
    // The same unknown state on a second animator is reported again, so the memory of what was
    // logged belongs to the animator and not to the shared controller.
    other.Play("Nowhere");
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f) << "a mistyped Set changes nothing";
    EXPECT_EQ(world.logs().Count("Animator of \"Player\": no parameter \"Shot\""), 1u) << world.logs().Text();
    EXPECT_EQ(world.logs().Count("Animator of \"Player\": no state \"Nowhere\""), 1u);
    EXPECT_EQ(world.logs().Count("Animator of \"Player\": no parameter \"Sped\""), 1u);
    EXPECT_EQ(world.logs().Count("Animator of \"Player\": parameter \"Speed\" is a Float, not a Bool"), 1u);
    EXPECT_EQ(world.logs().Count("Animator of \"Fighter\": no state \"Nowhere\""), 1u);
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Warning), 5u);
}

TEST(Animator, WithoutAControllerItKeepsAnyParameterAndStateName) {
    TestWorld world;
    Animator& animator = world.MakeWith<Animator>("Player");
    EXPECT_EQ(animator.CurrentState(), "");
    // Reading an unknown name gives 0 and does not create the parameter, as the HasParameter check
    // that follows shows.
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(animator.HasParameter("Speed"));
    // Without a controller the first Set creates the parameter and fixes its type. The trigger
    // also stays set through the steps, as there is no transition to consume it.
    animator.SetFloat("Speed", 2.5f);
    animator.SetBool("Turretmode", true);
    animator.SetTrigger("Shoot");
    animator.Play("RunWalk");
    world.Step(3);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(animator.GetBool("Turretmode"));
    EXPECT_TRUE(animator.GetBool("Shoot"));
    EXPECT_EQ(animator.CurrentState(), "RunWalk");
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Warning), 0u);
    // Turretmode became a Bool through its first Set, so a float write is refused with a warning
    // and the bool survives. This comes after the zero-warnings check on purpose of order: earlier
    // it would break that count.
    animator.SetFloat("Turretmode", 1.0f);
    EXPECT_TRUE(animator.GetBool("Turretmode"));
    EXPECT_TRUE(world.logs().Contains("parameter \"Turretmode\" is a Bool, not a Float"));
}

// Puts two animators on one controller through the same steps, differing only in
// keepStateOnDisable, so a difference at the end comes from that flag.
TEST(Animator, EnablingStartsFromTheDefaultStateAndValuesUnlessToldToKeepThem) {
    TestWorld world;
    auto controller = std::make_unique<AnimatorController>();
    AnimatorController::Parameter speed = Param("multi", Type::Float);
    speed.defaultFloat = 1.0f;
    controller->parameters = {speed, Param("Run", Type::Trigger)};
    controller->states = {MakeState("Idle"), MakeState("Run")};
    controller->transitions = {On("Idle", "Run", {{"Run", Mode::If, 0}})};
    Animator& fresh = MakeAnimator(world, *controller, "Fresh");
    Animator& keeper = MakeAnimator(world, *controller, "Keeper");
    keeper.keepStateOnDisable = true;
    EXPECT_FLOAT_EQ(fresh.GetFloat("multi"), 1.0f) << "the authored default";

    for (Animator* a : {&fresh, &keeper}) {
        a->SetFloat("multi", 0.25f);
        a->SetTrigger("Run");
    }
    // Both animators take the trigger and move to Run here, so going back to Idle is a visible
    // change.
    world.Step();
    for (Animator* a : {&fresh, &keeper}) a->gameObject().SetActive(false);
    world.Step(5);
    for (Animator* a : {&fresh, &keeper}) a->gameObject().SetActive(true);

    // No Step lies between reactivation and these checks: the reset to Idle and to the default 1.0
    // has happened by the time SetActive returns.
    EXPECT_EQ(fresh.CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(fresh.GetFloat("multi"), 1.0f);
    EXPECT_EQ(keeper.CurrentState(), "Run");
    EXPECT_FLOAT_EQ(keeper.GetFloat("multi"), 0.25f);

    keeper.SetEnabled(false);
    keeper.SetTrigger("Run");
    // Run was entered on the last frame the animator was active, with time 0. Neither the 5 frames
    // on an inactive object nor these 5 with the component disabled have added to it.
    world.Step(5);
    EXPECT_EQ(keeper.StateTime(), 0.0f) << "a disabled animator does not advance";
}

TEST(Animator, StateEventsCallTheirMethodOnTheObjectAtTheirTimeEveryLoop) {
    TestWorld world;
    auto controller = std::make_unique<AnimatorController>();
    AnimatorController::State shoot = MakeState("Shoot", 0.5f, true);
    // Event times are seconds from the start of the state: 0.25 s is frame 15, and with a 0.5 s
    // loop the event comes back every 30 frames.
    shoot.events = {{0.25f, "Ping"}};
    AnimatorController::State start = MakeState("Start", 1.0f, false);
    // No component here has a method named "Nobody", so that event can only end in the warning
    // checked at the end of the test.
    start.events = {{0.0f, "Ping"}, {0.5f, "Nobody"}};
    controller->states = {shoot, start};
    Animator& animator = MakeAnimator(world, *controller, "Barrel");
    EventSink& sink = *animator.gameObject().AddComponent<EventSink>();

    world.Step(14);
    EXPECT_EQ(sink.pings, 0);
    world.Step();
    EXPECT_EQ(sink.pings, 1) << "at 0.25 s";
    world.Step(30);
    EXPECT_EQ(sink.pings, 2) << "and once more each loop";
    // Fires on frames 75 and 105 counted from the start, following 15 and 45.
    world.Step(60);
    EXPECT_EQ(sink.pings, 4);

    sink.SetEnabled(false);
    // The next event falls due on frame 135, the last of these 30, so exactly one event passes
    // while the sink is disabled.
    world.Step(30);
    EXPECT_EQ(sink.pings, 4) << "a disabled behaviour receives nothing";
    EXPECT_EQ(world.logs().Count("animation event \"Ping\" of state \"Shoot\" has no receiver"), 1u);
    sink.SetEnabled(true);

    animator.Play("Start");
    world.Step();
    EXPECT_EQ(sink.pings, 5) << "an event at 0 fires on the first frame of the state";
    // Brings the total to 61 frames, past the 1 s length, so an event fired again by wrapping
    // round to 0 would show up as a sixth ping.
    world.Step(60);
    EXPECT_EQ(sink.pings, 5) << "a one-shot state fires its events once";
    // With speed 0 the state's time stays at 0, so the event at 0 is due on each of the 5 frames
    // and must still fire just once.
    animator.speed = 0.0f;
    animator.Play("Start");
    world.Step(5);
    EXPECT_EQ(sink.pings, 6) << "a state standing still fires its event at 0 once";
    EXPECT_EQ(world.logs().Count("animation event \"Nobody\" of state \"Start\" has no receiver"), 1u);
}

TEST(Animator, AnEventMayDestroyTheAnimatorOrMoveItToAnotherState) {
    TestWorld world;
    auto controller = std::make_unique<AnimatorController>();
    AnimatorController::State fire = MakeState("Fire", 1.0f, true);
    // Two events at the same time fall due in the same frame, so the first one's hook acts while
    // the second is still pending.
    fire.events = {{0.1f, "Ping"}, {0.1f, "Ping"}};
    AnimatorController::State calm = MakeState("Calm", 1.0f, true);
    calm.events = {{0.1f, "Ping"}, {0.1f, "Ping"}};
    controller->states = {fire, calm};

    Animator& mover = MakeAnimator(world, *controller, "Mover");
    EventSink& moverSink = *mover.gameObject().AddComponent<EventSink>();
    Handle<Animator> moverHandle(mover);
    moverSink.onPing = [moverHandle, &moverSink] {
        // Only the first ping switches the state. Without the test, the pings from Calm would call
        // Play again and restart it.
        if (moverSink.pings == 1) moverHandle->Play("Calm");
    };

    Animator& doomed = MakeAnimator(world, *controller, "Doomed");
    EventSink& doomedSink = *doomed.gameObject().AddComponent<EventSink>();
    Handle<SceneObject> doomedObject(doomed.gameObject());
    TestWorld* w = &world;
    // The hook runs within the sink's own Ping and destroys the object that holds both the sink
    // and the animator. The handle then tests false, which is how the test sees the destruction.
    doomedSink.onPing = [w, doomedObject] { w->engine().DestroyImmediate(*doomedObject); };

    // 0.1 s is 6 frames, so both animators reach their events on the last of these.
    world.Step(6);
    EXPECT_EQ(moverSink.pings, 1) << "no more events of that frame once the state changed";
    EXPECT_EQ(mover.CurrentState(), "Calm");
    EXPECT_FALSE(doomedObject) << "destroyed inside its own event";
    // Calm began on the frame of the first ping, so its two events come 6 frames later and raise
    // the count from 1 to 3.
    world.Step(6);
    EXPECT_EQ(moverSink.pings, 3) << "the new state's events, 0.1 s into it";
}

TEST(Animator, AControllerBuiltInCodeLeavesOutTransitionsThatNameWhatDoesNotExist) {
    TestWorld world;
    auto controller = std::make_unique<AnimatorController>();
    controller->SetName("Broken");
    controller->parameters = {Param("Go", Type::Trigger), Param("Level", Type::Float)};
    controller->states = {MakeState("Idle"), MakeState("Run")};
    // In order: an unknown target state, a Float tested with If, neither condition nor exit time,
    // and a sound one. The indices in the expected messages are positions in this list.
    controller->transitions = {On("Idle", "Runn", {{"Go", Mode::If, 0}}), On("Idle", "Run", {{"Level", Mode::If, 0}}),
                               On("Idle", "Run", {}), On("Idle", "Run", {{"Go", Mode::If, 0}})};
    Animator& animator = MakeAnimator(world, *controller);
    EXPECT_TRUE(
        world.logs().Contains("AnimatorController \"Broken\": $.fields.transitions[0].to: unknown state 'Runn'"))
        << world.logs().Text();
    EXPECT_TRUE(world.logs().Contains("$.fields.transitions[1].conditions[0].mode"));
    EXPECT_TRUE(world.logs().Contains("$.fields.transitions[2]: a transition needs a condition or an exit time"));
    // The third transition has nothing to wait for, so had it been kept, the first frame would
    // have moved to Run.
    world.Step(3);
    EXPECT_EQ(animator.CurrentState(), "Idle") << "the condition-less transition was left out";
    animator.SetTrigger("Go");
    world.Step();
    EXPECT_EQ(animator.CurrentState(), "Run") << "the sound transition still works";
}

// Loads a controller and a template from JSON and instantiates the template twice, so two
// animators share one controller asset.
TEST(Animator, AuthoredControllersLoadFromContentAndDriveTheAnimatorsThatNameThem) {
    TestWorld world;
    TempContent content;
    // Clap comes first in the states, so starting in Idle proves that defaultState overrides the
    // list order.
    content.Write("assets/animators/Fighter.json", R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Clap", "type": "Trigger"}, {"name": "Sit", "type": "Trigger"},
                       {"name": "multi", "type": "Float", "defaultFloat": 0.5}],
        "defaultState": "Idle",
        "states": [{"name": "Clap", "length": 0.5, "loop": false},
                   {"name": "Idle"},
                   {"name": "Sit", "events": [{"time": 0.5, "method": "Ping"}]}],
        "transitions": [{"from": "", "to": "Clap", "conditions": [{"parameter": "Clap", "mode": "If"}]},
                        {"from": "Clap", "to": "Idle", "hasExitTime": true, "exitTime": 1},
                        {"from": "Idle", "to": "Sit", "conditions": [{"parameter": "Sit", "mode": "If"}]}]}})");
    // The asset reference is the path below assets/ without the .json ending.
    content.Write("templates/Fighter.json", R"({"root": {"name": "Fighter", "components": [
        {"type": "Animator", "fields": {"controller": {"asset": "animators/Fighter"}, "speed": 1.0}},
        {"type": "PresentationTestEventSink"}]}})");
    platform::ContentLibrary& library = content.Load();
    library.Verify(content.check());
    // The streamed message is evaluated only when the assertion fails, so problems()[0] is not
    // read from an empty list.
    ASSERT_TRUE(content.check().ok()) << content.check().problems()[0].Text();

    SceneObject& a = *library.FindTemplate("Fighter")->Instantiate(&world.scene());
    SceneObject& b = *library.FindTemplate("Fighter")->Instantiate(&world.scene());
    Animator& first = *a.GetComponent<Animator>();
    Animator& second = *b.GetComponent<Animator>();
    EXPECT_EQ(first.CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(first.GetFloat("multi"), 0.5f);

    first.SetTrigger("Clap");
    second.SetTrigger("Sit");
    second.SetFloat("multi", 2.0f);
    world.Step();
    EXPECT_EQ(first.CurrentState(), "Clap");
    EXPECT_EQ(second.CurrentState(), "Sit") << "each animator has its own parameters and state";
    EXPECT_FLOAT_EQ(first.GetFloat("multi"), 0.5f);
    // 30 frames serve both animators: Clap reaches its 0.5 s end and returns to Idle, while Sit
    // reaches its event at 0.5 s and pings only the sink on its own object.
    world.Step(30);
    EXPECT_EQ(first.CurrentState(), "Idle");
    EXPECT_EQ(b.GetComponent<EventSink>()->pings, 1);
    EXPECT_EQ(a.GetComponent<EventSink>()->pings, 0);
}

TEST(Animator, TheContentCheckNamesEveryFaultOfAController) {
    struct Case {
        const char* what;
        const char* fields;
        const char* path;
        const char* fragment;
    };
    // Each fragment holds a single fault, as the loop demands exactly one problem. Leaving out
    // "from" gives an any-state transition, and a parameter without "type" is a Float, as the
    // expected message for 'Speed' shows.
    const std::vector<Case> cases = {
        {"transition to an unknown state",
         R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}])",
         "$.fields.transitions[0].to", "unknown state 'B'"},
        {"transition from an unknown state",
         R"("states": [{"name": "A"}], "transitions": [{"from": "Z", "to": "A", "hasExitTime": true}])",
         "$.fields.transitions[0].from", "unknown state 'Z'"},
        {"unknown parameter",
         R"("states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "Jump"}]}])",
         "$.fields.transitions[0].conditions[0].parameter", "unknown parameter 'Jump'"},
        {"mode that does not suit the parameter",
         R"("parameters": [{"name": "Speed"}], "states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "Speed", "mode": "If"}]}])",
         "$.fields.transitions[0].conditions[0].mode",
         "this mode tests a Bool or Trigger parameter; 'Speed' is a Float"},
        {"transition that would fire every frame",
         R"("states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}])",
         "$.fields.transitions[0]", "a transition needs a condition or an exit time"},
        {"unknown default state", R"("states": [{"name": "A"}], "defaultState": "Idle")", "$.fields.defaultState",
         "unknown state 'Idle'"},
        {"state declared twice", R"("states": [{"name": "A"}, {"name": "A"}])", "$.fields.states[1].name",
         "state 'A' is declared twice"},
        {"parameter declared twice", R"("parameters": [{"name": "P"}, {"name": "P", "type": "Bool"}])",
         "$.fields.parameters[1].name", "parameter 'P' is declared twice"},
        {"state of no length", R"("states": [{"name": "A", "length": 0}])", "$.fields.states[0].length",
         "length must be a number above 0"},
        {"event beyond the state's end",
         R"("states": [{"name": "A", "length": 0.5, "events": [{"time": 0.6, "method": "Shoot"}]}])",
         "$.fields.states[0].events[0].time", "time must lie within the state's length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        TempContent content;
        // The fragments are the inside of the "fields" object, so the braces around them are added
        // here.
        content.Write("assets/Anim.json",
                      std::string(R"({"type": "AnimatorController", "fields": {)") + c.fields + "}}");
        platform::ContentLibrary& library = content.Load();
        // Checked before Verify to show that the file loads without complaint, so the problem
        // found afterwards comes from Verify.
        ASSERT_TRUE(content.check().ok()) << content.check().problems()[0].Text();
        library.Verify(content.check());
        const auto& problems = content.check().problems();
        // Has to be an ASSERT because problems[0] is read next; a failure here ends the whole
        // test, including the cases still to come.
        ASSERT_EQ(problems.size(), 1u);
        // Compares the complete text, so file, JSON path and wording must all match, as in
        // "content/assets/Anim.json: $.fields.defaultState: unknown state 'Idle'".
        EXPECT_EQ(problems[0].Text(), std::string("content/assets/Anim.json: ") + c.path + ": " + c.fragment);
    }
}
