/*
 * Runs small scenes through a TestWorld while behaviours destroy their object, stop their routine,
 * throw, quit or step the engine from inside a callback, then judges the outcome from handles,
 * journals and captured log lines. The larger tests are table driven: a case supplies the callback
 * or predicate, and one loop applies the same expectations to each in a new world. Since a
 * callback may free what called it, a Handle is taken before the risky step and consulted before
 * any reference is used again. Behaviours report through state that outlives them, such as
 * journals declared before the world and file-level flags.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/timers/Delayer.h"
#include "platform/loop/AsyncOperation.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/reflection/EventList.h"
#include "platform/reflection/TypeBuilder.h"
#include "support/TestWorld.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature. The test for it is nested, because a
// preprocessor without __has_feature could not parse the call in the same condition.
#define STRONDEL_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC's way of announcing the sanitizer. Should both branches apply, the two definitions are
// identical, which the preprocessor accepts.
#define STRONDEL_TEST_ASAN 1
#endif
#ifdef STRONDEL_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

using platform::Handle;
using platform::Routine;
using platform::RoutineId;
using platform::SceneObject;
using testsupport::TestWorld;

// Callbacks re-enter the engine: each case below has a callback destroy, stop or shut down
// something the engine is walking, and checks the engine neither reads freed memory (the
// sanitizer build would stop) nor loses the log line.

namespace reentry {

// Destroys its own object at once in the callback named `when`, then throws.
class SelfDestroyer : public platform::Behaviour {
public:
    // Compared as text in Maybe. The cases that build the behaviour without a name call Explode
    // themselves.
    std::string when;
    SelfDestroyer() = default;
    explicit SelfDestroyer(std::string callback) : when(std::move(callback)) {}

    // After the destroy nothing here may touch a member, as the object may be gone. The message is
    // therefore built from the parameter, which lives with the caller; passing the member `when`
    // as `where` would break that.
    [[noreturn]] void Explode(const std::string& where) {
        platform::Engine::Require().DestroyImmediate(gameObject());
        throw std::runtime_error("boom in " + where);
    }
    // Takes no arguments, so that it can be registered below and reached by name from an
    // EventList.
    void ExplodeOnCall() { Explode("event call"); }

    void OnAwake() override { Maybe("OnAwake"); }
    void OnEnable() override { Maybe("OnEnable"); }
    void OnStart() override { Maybe("OnStart"); }
    void OnUpdate() override { Maybe("OnUpdate"); }
    void OnLateUpdate() override { Maybe("OnLateUpdate"); }
    void OnFixedUpdate() override { Maybe("OnFixedUpdate"); }
    void OnDisable() override { Maybe("OnDisable"); }
    void OnParentChanged() override { Maybe("OnParentChanged"); }

    // Suspends once first, so the explosion happens in a step made by the scheduler and not inside
    // StartRoutine.
    Routine ExplodeNextFrame() {
        co_await platform::NextFrame{};
        Explode("routine");
    }

private:
    // Passes on the callback literal and not the equal member `when`, because Explode reads the
    // text after the object is destroyed.
    void Maybe(const char* callback) {
        if (when == callback) Explode(callback);
    }
};

// The method name here must match the text that the EventList case gives to Add.
STRONDEL_REGISTER(SelfDestroyer, "TestSelfDestroyer", platform::TypeKind::Component)
    .Method("ExplodeOnCall", &SelfDestroyer::ExplodeOnCall);

}  // namespace reentry

using reentry::SelfDestroyer;

namespace {

// `run` plays the whole scenario and returns a handle to the victim, which the test expects to be
// empty. `expectedWhere` can differ from the thrown text: the timed call throws "boom in timed
// call" but must be logged with "explode", the name given to CallAfter.
struct SelfDestroyCase {
    const char* name;
    const char* expectedWhere;  // the failure names the callback, or the engine part, it ran in
    std::function<Handle<SceneObject>(TestWorld&)> run;
};

// An object under a parent, so deactivating or moving the parent reaches the object's behaviour.
SelfDestroyer& UnderParent(TestWorld& world, const char* when, SceneObject*& parent) {
    // Handed back through the reference so the caller can act on the parent, which stays alive
    // when the child is destroyed.
    parent = &world.Make("Parent");
    SceneObject& child = world.Make("Victim", parent);
    return *child.AddComponent<SelfDestroyer>(when);
}

std::vector<SelfDestroyCase> SelfDestroyCases() {
    // Builds a runner for a callback that comes during a frame. The lambda keeps a bare pointer,
    // which is fine for the string literals passed below but not for a temporary string.
    auto frame = [](const char* callback) {
        return [callback](TestWorld& world) {
            SceneObject& victim = world.Make("Victim");
            victim.AddComponent<SelfDestroyer>(callback);
            Handle<SceneObject> handle(victim);
            // Steps past the frame of the explosion; as the test wants exactly one error, a
            // callback repeated on the dead object would show.
            world.Step(3);
            return handle;
        };
    };
    return {
        {"OnAwake inside AddComponent", "OnAwake",
         [](TestWorld& world) {
             SceneObject& victim = world.Make("Victim");
             // Taken before AddComponent, since OnAwake destroys the object inside that call and
             // `victim` dangles afterwards. For the same reason the returned component is ignored.
             Handle<SceneObject> handle(victim);
             victim.AddComponent<SelfDestroyer>("OnAwake");
             return handle;
         }},
        {"OnEnable inside AddComponent", "OnEnable",
         [](TestWorld& world) {
             SceneObject& victim = world.Make("Victim");
             Handle<SceneObject> handle(victim);
             victim.AddComponent<SelfDestroyer>("OnEnable");
             return handle;
         }},
        {"OnStart", "OnStart", frame("OnStart")},
        {"OnUpdate", "OnUpdate", frame("OnUpdate")},
        {"OnLateUpdate", "OnLateUpdate", frame("OnLateUpdate")},
        {"OnFixedUpdate", "OnFixedUpdate", frame("OnFixedUpdate")},
        {"OnDisable inside SetActive", "OnDisable",
         [](TestWorld& world) {
             SceneObject* parent = nullptr;
             Handle<SceneObject> handle(UnderParent(world, "OnDisable", parent).gameObject());
             // Deactivates the parent, not the victim, so OnDisable arrives while the engine is
             // passing the change down the hierarchy.
             parent->SetActive(false);
             return handle;
         }},
        {"OnParentChanged inside SetParent", "OnParentChanged",
         [](TestWorld& world) {
             SceneObject* parent = nullptr;
             Handle<SceneObject> handle(UnderParent(world, "OnParentChanged", parent).gameObject());
             SceneObject& other = world.Make("Other");
             // Moves the parent; the child keeps its direct parent and is still expected to get
             // OnParentChanged.
             parent->transform().SetParent(&other.transform());
             return handle;
         }},
        {"zero-delay Delayer action", "Delayer",
         [](TestWorld& world) {
             SelfDestroyer& victim = world.MakeWith<SelfDestroyer>("Victim");
             Handle<SelfDestroyer> self(victim);
             Handle<SceneObject> handle(victim.gameObject());
             // No step follows, yet the returned handle must be empty, so the action has to run
             // inside Delay itself.
             Orbek::Utility::Delayer::Delay(victim, 0.0f, [self] { self->Explode("Delayer"); });
             return handle;
         }},
        {"EventList call", "ExplodeOnCall",
         [](TestWorld& world) {
             SelfDestroyer& victim = world.MakeWith<SelfDestroyer>("Victim");
             Handle<SceneObject> handle(victim.gameObject());
             // The list is a local outside the victim, so it survives while Invoke is still
             // working through it.
             platform::EventList list;
             list.Add(victim, "ExplodeOnCall");
             list.Invoke();
             return handle;
         }},
        {"timed call", "explode",
         [](TestWorld& world) {
             SelfDestroyer& victim = world.MakeWith<SelfDestroyer>("Victim");
             Handle<SelfDestroyer> self(victim);
             Handle<SceneObject> handle(victim.gameObject());
             victim.CallAfter(0.05f, "explode", [self] { self->Explode("timed call"); });
             // The steps together must cover the 0.05 delay; a shorter frame time in TestWorld
             // would need more of them.
             world.Step(5);
             return handle;
         }},
        {"routine step", "Routine",
         [](TestWorld& world) {
             SelfDestroyer& victim = world.MakeWith<SelfDestroyer>("Victim");
             Handle<SceneObject> handle(victim.gameObject());
             victim.StartRoutine(victim.ExplodeNextFrame());
             world.Step(2);
             return handle;
         }},
    };
}

}  // namespace

TEST(Reentrancy, ACallbackThatDestroysItsObjectAndThrowsIsLoggedByTheTypeAndIdTakenBeforeTheCall) {
    for (const SelfDestroyCase& c : SelfDestroyCases()) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        const Handle<SceneObject> victim = c.run(world);
        EXPECT_FALSE(victim) << "the callback destroyed its object";
        // Asserted, not just expected, because back() on an empty list is undefined. One error
        // means the failure was neither lost nor logged twice.
        ASSERT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 1u) << world.logs().Text();
        // Takes the last line of any level, so nothing may be logged after the failure.
        const std::string line = world.logs().Lines().back().text;
        EXPECT_NE(line.find("boom in "), std::string::npos) << line;
        EXPECT_NE(line.find("reentry.SelfDestroyer"), std::string::npos) << "the type, captured before: " << line;
        EXPECT_NE(line.find("destroyed"), std::string::npos) << line;
        EXPECT_NE(line.find(c.expectedWhere), std::string::npos) << line;
        world.Step(2);  // and the loop goes on
    }
}

// The counterpart of the test above: with the object still alive, the line carries its name and
// must not call it destroyed.
TEST(Reentrancy, AFailingCallbackWhoseObjectLivesOnIsLoggedByItsDescription) {
    struct Throws : platform::Behaviour {
        void OnUpdate() override { throw std::runtime_error("plain failure"); }
    };
    TestWorld world;
    world.MakeWith<Throws>("Survivor");
    world.Step();
    ASSERT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 1u);
    const std::string line = world.logs().Lines().back().text;
    EXPECT_NE(line.find("Survivor ("), std::string::npos) << line;
    EXPECT_NE(line.find(".OnUpdate: plain failure"), std::string::npos) << line;
    EXPECT_EQ(line.find("destroyed"), std::string::npos) << line;
}

// ---- wait predicates ----

namespace {

// Its routine waits on a predicate that the test can swap while the routine is suspended. `id` has
// to be set before a predicate that stops the routine runs.
class Predicated : public platform::Behaviour {
public:
    std::vector<std::string> journal;
    RoutineId id;
    std::function<bool(Predicated&)> predicate;

    Routine Wait() {
        journal.push_back("waiting");
        // Without a predicate the wait goes on. The check comes first because calling an empty
        // std::function throws bad_function_call.
        co_await platform::WaitUntil{[this] { return predicate && predicate(*this); }};
        journal.push_back("resumed");
    }
    Routine Other() {
        journal.push_back("other");
        co_await platform::NextFrame{};
    }
};

// `resumes` says whether the routine gets past its wait. It is not consulted when the owner was
// destroyed, as the journal went with it.
struct PredicateCase {
    const char* name;
    std::function<bool(Predicated&)> predicate;
    bool resumes;
};

}  // namespace

TEST(Reentrancy, AWaitPredicateMayStopItsRoutineDestroyItsOwnerOrThrowAnything) {
    const std::vector<PredicateCase> cases = {
        {"stops its own routine and holds",
         [](Predicated& p) {
             p.StopRoutine(p.id);
             return true;
         },
         false},
        {"stops its own routine and does not hold",
         [](Predicated& p) {
             p.StopRoutine(p.id);
             return false;
         },
         false},
        {"stops every routine of its behaviour",
         [](Predicated& p) {
             p.StopAllRoutines();
             return true;
         },
         false},
        {"deactivates its object",
         [](Predicated& p) {
             // The predicate holds, yet the routine must not resume: deactivating the object has
             // stopped it.
             p.gameObject().SetActive(false);
             return true;
         },
         false},
        {"destroys its owner at once",
         [](Predicated& p) {
             platform::Engine::Require().DestroyImmediate(p);
             return true;
         },
         false},
        {"destroys its owner's object at once",
         [](Predicated& p) {
             platform::Engine::Require().DestroyImmediate(p.gameObject());
             return true;
         },
         false},
        {"starts more routines than the scheduler has slots for",
         [](Predicated& p) {
             // The one case that must resume. The new routines are added while the scheduler is
             // inside this predicate, and it must still find the waiting routine afterwards.
             for (int i = 0; i < 64; ++i) p.StartRoutine(p.Other());
             return true;
         },
         true},
        {"throws a standard exception", [](Predicated&) -> bool { throw std::runtime_error("predicate failed"); },
         false},
        {"throws something else", [](Predicated&) -> bool { throw 42; }, false},
    };
    for (const PredicateCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Predicated& p = world.MakeWith<Predicated>("Waiter");
        Handle<Predicated> handle(p);
        world.Step();
        // The id is stored before the predicate is installed. With the predicate in place earlier,
        // the test made inside StartRoutine would call StopRoutine with an id not yet assigned.
        p.id = p.StartRoutine(p.Wait());
        p.predicate = c.predicate;  // from the scheduler's test on, not the first one inside the start
        world.Step(3);
        if (!handle) continue;  // gone with its routine: nothing was resumed on freed memory
        const bool resumed = std::find(p.journal.begin(), p.journal.end(), "resumed") != p.journal.end();
        EXPECT_EQ(resumed, c.resumes);
        // Holds for both outcomes: a resumed routine has run to its end, the others were stopped
        // or failed.
        EXPECT_FALSE(p.IsRoutineRunning(p.id));
    }
}

TEST(Reentrancy, AnythingThrownByAWaitPredicateOrACompletionIsLoggedAndTheFrameGoesOn) {
    struct Counter : platform::Behaviour {
        int updates = 0;
        void OnLateUpdate() override { ++updates; }
    };
    TestWorld world;
    Predicated& p = world.MakeWith<Predicated>("Waiter");
    Counter& counter = world.MakeWith<Counter>("Counter");
    world.Step();
    p.id = p.StartRoutine(p.Wait());
    p.predicate = [](Predicated&) -> bool { throw 42; };
    auto operation = std::make_shared<platform::AsyncOperation>();
    bool secondRan = false;
    // Registered ahead of the completion that sets `secondRan`, so the throw comes while another
    // one is still waiting its turn.
    operation->OnCompleted([] { throw 7; });
    operation->OnCompleted([&] { secondRan = true; });
    EXPECT_NO_THROW(world.Step());
    EXPECT_NO_THROW(operation->Complete());
    EXPECT_TRUE(secondRan) << "one failing completion does not keep the others from running";
    EXPECT_NO_THROW(operation->OnCompleted([] { throw std::string("late"); }))
        << "already done: runs at once, contained";
    // One late update from the step before the routine started and one from the step whose
    // predicate threw: 1 + 1 = 2.
    EXPECT_EQ(counter.updates, 2);
    EXPECT_FALSE(p.IsRoutineRunning(p.id));
    // The three are the predicate's 42, the first completion's 7 and the late completion's string.
    // None derives from std::exception, so there is no what() to log.
    EXPECT_EQ(world.logs().Count("unknown exception"), 3u) << world.logs().Text();
    EXPECT_TRUE(world.logs().Contains("Waiter ("));
}

// ---- shutting down from inside a frame ----

namespace {

// Asks for a shutdown from the one place named by `when`. It sets up every kind of call in
// OnStart, so one class serves all the cases.
class Quitter : public platform::Behaviour {
public:
    std::string when;
    explicit Quitter(std::string callback) : when(std::move(callback)) {}
    void Quit(const char* where) {
        if (when == where) platform::Engine::Require().Shutdown();
    }
    void OnStart() override {
        // The shutdown waits for the end of the frame, so the lines below still run on a live
        // behaviour even when this call asks for it.
        Quit("OnStart");
        CallAfter(0.0f, "quit", [this] { Quit("timed call"); });
        StartRoutine(Steps());
        StartRoutine(EndSteps());
        StartRoutine(Predicate());
    }
    void OnUpdate() override { Quit("OnUpdate"); }
    void OnLateUpdate() override { Quit("OnLateUpdate"); }
    void OnFixedUpdate() override { Quit("OnFixedUpdate"); }

private:
    Routine Steps() {
        // Loops without end, so the routine is still there in whichever frame the shutdown comes.
        for (;;) {
            co_await platform::NextFrame{};
            Quit("routine");
        }
    }
    Routine EndSteps() {
        for (;;) {
            co_await platform::EndOfFrame{};
            Quit("end-of-frame routine");
        }
    }
    Routine Predicate() {
        co_await platform::WaitUntil{[this] {
            Quit("wait predicate");
            // Never holds, so the predicate is tested again and again and the routine stays
            // suspended until it is torn down.
            return false;
        }};
    }
};

// Notes the frame callbacks it gets after the quitter, and its quit callback.
class Bystander : public platform::Behaviour {
public:
    // Used without a null check, so it must be set before the first step. The vector must also
    // outlive the world, whose shutdown still writes to it.
    std::vector<std::string>* journal = nullptr;
    void OnUpdate() override { journal->push_back("update"); }
    void OnLateUpdate() override { journal->push_back("late"); }
    void OnAppQuit() override { journal->push_back("quit"); }
    void OnDestroy() override { journal->push_back("destroy"); }
};

}  // namespace

TEST(Reentrancy, ShutdownCalledInsideAFrameRunsWhenTheFrameEnds) {
    const char* callbacks[] = {"OnStart", "OnUpdate",   "OnLateUpdate",         "OnFixedUpdate",
                               "routine", "timed call", "end-of-frame routine", "wait predicate"};
    for (const char* when : callbacks) {
        SCOPED_TRACE(when);
        // Declared before the world and so destroyed after it.
        std::vector<std::string> journal;
        TestWorld world;
        world.Step();
        world.MakeWith<Quitter>("Quitter", when);
        world.MakeWith<Bystander>("Bystander").journal = &journal;
        // Some callbacks, such as the timed call, may need more than one frame to come round. The
        // limit of five ends the loop if the shutdown never happens.
        for (int frame = 0; frame < 5 && !world.engine().IsShuttingDown(); ++frame) {
            // Leaves the journal holding just the latest frame. For the frame that shuts down,
            // that means one "late", one "quit" and "destroy" at the end.
            journal.clear();
            world.Step();
        }
        EXPECT_TRUE(world.engine().IsShuttingDown());
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.back(), "destroy") << "shut down once the frame was over";
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "quit"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "late"), 1) << "the rest of the frame ran";
        const auto frames = platform::Time::FrameCount();
        world.Step(3);
        EXPECT_EQ(platform::Time::FrameCount(), frames) << "no frame runs after the shutdown";
    }
}

TEST(Reentrancy, AFrameStartedFromInsideAFrameIsRefused) {
    struct Nester : platform::Behaviour {
        int updates = 0;
        void OnUpdate() override {
            // Counted before the nested step, so a nested frame that did run would push the total
            // above the two outer frames.
            ++updates;
            platform::Engine::Require().Step();
        }
    };
    TestWorld world;
    Nester& nester = world.MakeWith<Nester>("Nester");
    world.Step(2);
    EXPECT_EQ(nester.updates, 2);
    EXPECT_EQ(platform::Time::FrameCount(), 2u);
    // One refusal for each of the two outer frames.
    EXPECT_EQ(world.logs().Count("inside a frame"), 2u) << world.logs().Text();
}

// ---- routine frames ----

namespace {

// Kept outside the objects, because the test reads both flags after the objects are freed.
bool g_ownerDestructorRan = false;
bool g_frameSawItsOwnerWhole = false;

// A routine local that still reads its behaviour when the routine's frame is destroyed.
struct ReadsOwnerOnExit {
    const std::vector<int>* samples;
    // The flag is tested first, so `samples` is not read once the owner's destructor has begun.
    ~ReadsOwnerOnExit() { g_frameSawItsOwnerWhole = !g_ownerDestructorRan && samples->size() == 3; }
};

class SampleKeeper : public platform::Behaviour {
public:
    std::vector<int> samples{1, 2, 3};
    // A destructor's body runs before the members are destroyed, so the flag marks the last moment
    // at which `samples` is whole. Freeing the routine's frame from a base class destructor would
    // be too late.
    ~SampleKeeper() override { g_ownerDestructorRan = true; }
    Routine Hold() {
        // Lives in the coroutine frame. As the loop below never ends, the guard's destructor runs
        // when the frame itself is destroyed.
        ReadsOwnerOnExit guard{&samples};
        for (;;) co_await platform::NextFrame{};
    }
};

// Parents a new object with a running routine under its own object while that is being destroyed.
class Adopter : public platform::Behaviour {
public:
    void OnDestroy() override {
        SceneObject& late = SceneObject::Create("Late", gameObject().scene());
        SampleKeeper& keeper = *late.AddComponent<SampleKeeper>();
        keeper.StartRoutine(keeper.Hold());
        // Done last, so the object joins the dying tree with its routine already running.
        late.transform().SetParent(&transform());
    }
};

}  // namespace

TEST(Reentrancy, ARoutineFreedWithItsObjectIsDestroyedBeforeItsBehavioursMembers) {
    TestWorld world;
    // A keeper on an object that is freed as a whole, without being destroyed first.
    g_ownerDestructorRan = false;
    // Reset because the flags outlast a test run. The expectation below can then pass only if the
    // guard's destructor ran here.
    g_frameSawItsOwnerWhole = false;
    SceneObject& parent = world.Make("Parent");
    parent.AddComponent<Adopter>();
    world.Step();
    world.engine().DestroyImmediate(parent);
    world.Step();
    EXPECT_TRUE(g_ownerDestructorRan);
    EXPECT_TRUE(g_frameSawItsOwnerWhole) << "the routine's frame went first";
}

TEST(Reentrancy, RecycledRoutineFramesArePoisonedForTheAddressSanitizer) {
#ifndef STRONDEL_TEST_ASAN
    GTEST_SKIP() << "needs the address sanitizer (make asan)";
#else
    struct Idle : platform::Behaviour {
        Routine Once() { co_await platform::NextFrame{}; }
    };
    TestWorld world;
    Idle& idle = world.MakeWith<Idle>();
    Routine routine = idle.Once();
    // Release gives up ownership, so `routine` no longer destroys the frame and the block below
    // decides when that happens.
    Routine::Handle handle = routine.Release();
    void* frame = handle.address();
    EXPECT_FALSE(__asan_address_is_poisoned(frame));
    { Routine owner(handle); }  // destroys the frame: it goes back to the free list
    // Asks the sanitizer about the address without reading the memory, which would itself be
    // reported.
    EXPECT_TRUE(__asan_address_is_poisoned(frame)) << "a frame back in the free list is poisoned";
    // The same coroutine needs a frame of the same size, so the free list can hand back the one
    // just returned.
    Routine again = idle.Once();
    Routine::Handle reused = again.Release();
    EXPECT_EQ(reused.address(), frame) << "the same frame came back";
    EXPECT_FALSE(__asan_address_is_poisoned(frame)) << "and is usable again";
    // Gives the released handle an owner again; otherwise the frame would leak. The steps then
    // carry the routine past its single wait to its end.
    idle.StartRoutine(Routine(reused));
    world.Step(2);
#endif
}
