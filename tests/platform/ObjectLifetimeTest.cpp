/*
 * Pins down when behaviours get their callbacks, how long objects and components live, and what
 * handles read after a destroy. Recorder writes its callbacks into a vector owned by the test, and
 * the tests compare that journal as a whole, so the order of entries counts as much as their
 * content. Journals have to be declared before the TestWorld, because its teardown can still call
 * into them. Killer and SelfDestroyer destroy things from inside their own OnUpdate, to see what a
 * running frame pass withstands. Two tests stand apart and check transforms: reparenting and
 * viewing direction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "support/TestWorld.h"

using platform::Handle;
using platform::MissingReferenceError;
using platform::SceneObject;
using testsupport::TestWorld;

namespace {

// Records every callback it receives, in order, into a shared journal.
class Recorder : public platform::Behaviour {
public:
    // Keeps only the pointer, so the journal must outlive the component. The tag tells recorders
    // apart when several share one journal.
    explicit Recorder(std::vector<std::string>* journal, std::string tag = "R")
        : journal_(journal), tag_(std::move(tag)) {}
    // Journals list this callback as "create", not as "awake".
    void OnAwake() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // Entries read tag:callback, such as P:enable, so the interleaving of two recorders stays
    // visible in one list.
    void Note(const char* what) { journal_->push_back(tag_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

}  // namespace

TEST(ObjectLifetime, HandlesReadNoneOnceTheirTargetIsDestroyed) {
    std::vector<std::string> journal;
    TestWorld world;
    SceneObject& object = world.Make("Target");
    Recorder& recorder = *object.AddComponent<Recorder>(&journal);
    Handle<SceneObject> objectHandle(object);
    Handle<Recorder> componentHandle(recorder);

    world.engine().Destroy(object);
    // A normal destroy waits for the end of the frame.
    EXPECT_TRUE(objectHandle);
    // The queued destroy is carried out within this step and takes the component along with its
    // object.
    world.Step();
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(componentHandle.Get(), nullptr);
    // Get and the bool test answer a stale handle quietly with null or false, while the arrow and
    // star operators throw.
    EXPECT_THROW(componentHandle->enabled(), MissingReferenceError);
    EXPECT_THROW(*objectHandle, MissingReferenceError);

    // A new object in the freed slot is not reachable through the old handle.
    SceneObject& next = world.Make("Next");
    EXPECT_FALSE(objectHandle);
    // Equality must tell the two handles apart even when the new object took over the old one's
    // slot.
    EXPECT_NE(Handle<SceneObject>(next), objectHandle);
}

TEST(ObjectLifetime, DestroyingAComponentLeavesItsObject) {
    std::vector<std::string> journal;
    TestWorld world;
    SceneObject& object = world.Make();
    Handle<Recorder> recorder(object.AddComponent<Recorder>(&journal));
    // No Step follows, so the effect has to be complete when this call returns.
    world.engine().DestroyImmediate(*recorder);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    // The object is active, so AddComponent brought create and enable at once. There is no start
    // entry, because no frame ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"R:create", "R:enable", "R:disable", "R:destroy"}));
}

TEST(ObjectLifetime, SetActiveRunsCallbacksInsideTheCallForTheWholeSubtree) {
    std::vector<std::string> journal;  // outlives the world: shutdown still reports to it
    TestWorld world;
    SceneObject& parent = world.Make("Parent");
    // Switched off before the components are added, so that adding them wakes nothing. The child
    // is inactive only through its parent, which is why its activeSelf stays true.
    parent.SetActive(false);
    SceneObject& child = world.Make("Child", &parent);
    parent.AddComponent<Recorder>(&journal, "P");
    child.AddComponent<Recorder>(&journal, "C");
    EXPECT_TRUE(journal.empty()) << "an inactive object gets no callbacks yet";
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);
    // Each behaviour gets create and enable as a pair before the next one's turn, parent ahead of
    // child; the creates are not all run first.
    EXPECT_EQ(journal, (std::vector<std::string>{"P:create", "P:enable", "C:create", "C:enable"}));
    journal.clear();
    parent.SetActive(true);  // already active: nothing
    EXPECT_TRUE(journal.empty());

    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"P:disable", "C:disable"}));
    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"P:enable", "C:enable"})) << "created only once";
}

TEST(ObjectLifetime, StartRunsOnceBeforeTheFirstUpdateAndDisabledBehavioursGetNoFrames) {
    std::vector<std::string> journal;  // outlives the world: shutdown still reports to it
    TestWorld world;
    Recorder& r = world.MakeWith<Recorder>("R", &journal);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"R:create", "R:enable", "R:start", "R:update", "R:late"}));
    journal.clear();
    r.SetEnabled(false);
    // Three frames pass and the journal gains no update or late entry, only the single disable.
    world.Step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"R:disable"}));
    journal.clear();
    r.SetEnabled(true);
    world.Step();
    // There is no second start: it ran in the first frame, and enabling again does not repeat it.
    EXPECT_EQ(journal, (std::vector<std::string>{"R:enable", "R:update", "R:late"}));
}

TEST(ObjectLifetime, DestroyRunsDisableThenDestroyOnEveryBehaviourOfTheSubtree) {
    std::vector<std::string> journal;  // outlives the world: shutdown still reports to it
    TestWorld world;
    SceneObject& parent = world.Make("Parent");
    SceneObject& child = world.Make("Child", &parent);
    parent.AddComponent<Recorder>(&journal, "P");
    child.AddComponent<Recorder>(&journal, "C");
    Handle<SceneObject> childHandle(child);
    // Drops the entries from creation, so the comparison below covers the destroy alone.
    journal.clear();
    world.engine().DestroyImmediate(parent);
    // The subtree is gone through twice: C is already disabled when P gets its OnDestroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"P:disable", "C:disable", "P:destroy", "C:destroy"}));
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(world.scene().rootCount(), 0u);
}

TEST(ObjectLifetime, SetParentKeepsOrReplacesTheWorldPose) {
    TestWorld world;
    SceneObject& parent = world.Make("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    SceneObject& a = world.Make("A");
    a.transform().SetPosition({1, 2, 3});
    // With true the world pose is kept and the local one is solved from it: x is (1 - 10) / 2 =
    // -4.5, and the scale is 1 / 2 = 0.5.
    a.transform().SetParent(&parent.transform(), true);
    EXPECT_NEAR(a.transform().position().x, 1.0f, 1e-5);
    EXPECT_NEAR(a.transform().localPosition().x, -4.5f, 1e-5);
    EXPECT_NEAR(a.transform().localScale().x, 0.5f, 1e-5);

    SceneObject& b = world.Make("B");
    b.transform().SetPosition({1, 2, 3});
    // With false the local (1, 2, 3) is kept and now read under the parent, so the world x becomes
    // 10 + 2 * 1 = 12.
    b.transform().SetParent(&parent.transform(), false);
    EXPECT_NEAR(b.transform().position().x, 12.0f, 1e-5) << "local position kept, so the world one moves";

    // A cycle is refused.
    parent.transform().SetParent(&a.transform());
    // The refused call leaves the parent a root and reports through the log, not by throwing.
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_TRUE(world.logs().Contains("own descendant"));
}

TEST(ObjectLifetime, LookAtAndForwardAgree) {
    TestWorld world;
    SceneObject& o = world.Make();
    o.transform().LookAt(glm::vec3(5, 0, 0));
    EXPECT_NEAR(o.transform().forward().x, 1.0f, 1e-5);
    // Fixes the handedness of the axes: facing +x, right points to -z.
    EXPECT_NEAR(o.transform().right().z, -1.0f, 1e-5);
    // A yaw of 90 degrees has to reach the direction that LookAt gave, so positive yaw turns
    // forward towards +x.
    o.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(o.transform().forward().x, 1.0f, 1e-5);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 90.0f, 1e-3);
}

TEST(ObjectLifetime, FailingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Throws : platform::Behaviour {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    struct Counts : platform::Behaviour {
        int updates = 0;
        void OnUpdate() override { ++updates; }
    };
    TestWorld world;
    world.MakeWith<Throws>("Faulty");
    Counts& counts = world.MakeWith<Counts>("Healthy");
    // Healthy reaches two updates only if an exception ends just the callback that threw it and
    // not the whole frame.
    world.Step(2);
    EXPECT_EQ(counts.updates, 2);
    // Two frames give two log entries, so a behaviour that failed once is still called in the next
    // frame.
    EXPECT_EQ(world.logs().Count("boom"), 2u);
    EXPECT_TRUE(world.logs().Contains("Faulty"));
}

namespace {
// Destroys its victim, itself or both while the engine is still working through the frame's
// behaviours. The victim is held by a Handle, so once it is gone Get returns null and the destroy
// is not repeated.
struct Killer : platform::Behaviour {
    Handle<SceneObject> victim;
    bool self = false;
    int updates = 0;
    void OnUpdate() override {
        ++updates;
        if (SceneObject* v = victim.Get()) platform::Engine::Require().DestroyImmediate(*v);
        // Comes last because it takes down the object this callback is running on.
        if (self) platform::Engine::Require().DestroyImmediate(gameObject());
    }
};
}  // namespace

TEST(ObjectLifetime, ImmediateDestroysDuringAFramePassAreSafe) {
    TestWorld world;
    Killer& first = world.MakeWith<Killer>("first");
    Killer& second = world.MakeWith<Killer>("second");
    world.Step();  // both started
    first.victim = &second.gameObject();
    Handle<Killer> secondHandle(second);
    world.Step();
    EXPECT_FALSE(secondHandle) << "destroyed before its own update in that frame";
    // One update from the step before the victim was set and one from the step that destroyed it.
    EXPECT_EQ(first.updates, 2);
    first.self = true;
    Handle<Killer> firstHandle(first);
    world.Step();
    EXPECT_FALSE(firstHandle);
    world.Step(2);
    // Both objects are gone by now, so no behaviour may still be counted after further frames.
    EXPECT_EQ(world.engine().LiveBehaviourCount(), 0u);
}

TEST(ObjectLifetime, AStaleHandleNeverResolvesToTheObjectThatReusesItsSlot) {
    struct Plain : platform::Behaviour {};
    struct Other : platform::Behaviour {};
    // Immediate and queued destroys are tried separately, since either one frees slots for later
    // rounds.
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed at the end of the frame");
        TestWorld world;
        std::vector<Handle<SceneObject>> objects;
        std::vector<Handle<Plain>> components;
        std::vector<Handle<platform::Behaviour>> bases;
        int reused = 0;
        for (int round = 0; round < 50; ++round) {
            SceneObject& object = world.Make("Round" + std::to_string(round));
            // Alternate the types, so a stale handle would find an object of another type too.
            platform::Behaviour& behaviour = round % 2
                                                 ? static_cast<platform::Behaviour&>(*object.AddComponent<Other>())
                                                 : *object.AddComponent<Plain>();
            // Counts how often a new object got an index that an earlier one had. Without any
            // reuse the stale-handle checks below would prove nothing, which is why the test ends
            // by requiring at least one.
            for (const Handle<SceneObject>& old : objects) reused += old.Id().index == object.Id().index ? 1 : 0;
            for (const Handle<SceneObject>& old : objects) ASSERT_FALSE(old);
            // On odd rounds the new behaviour is an Other, so a handle to Plain that resolved by
            // slot alone would return a pointer of the wrong type.
            for (const Handle<Plain>& old : components) ASSERT_EQ(old.Get(), nullptr);
            for (const Handle<platform::Behaviour>& old : bases) {
                ASSERT_FALSE(old);
                ASSERT_NE(old, Handle<platform::Behaviour>(behaviour));
            }
            // Added only after the checks, and the object is destroyed before the round ends, so
            // every handle in the lists is stale when the next round reads them.
            objects.emplace_back(object);
            bases.emplace_back(behaviour);
            // The cast holds only on even rounds, where a Plain was made.
            if (round % 2 == 0) components.emplace_back(static_cast<Plain&>(behaviour));
            if (immediate) {
                world.engine().DestroyImmediate(object);
            } else {
                world.engine().Destroy(object);
                world.Step();
            }
        }
        EXPECT_GT(reused, 0) << "the registry did reuse slots";
    }
}

namespace {

// BehaviourAlone is the one case in which the object itself must survive, and the test's check on
// its handle depends on that.
enum class SelfDestroy { Object, BehaviourAlone, Parent };

// Destroys its own object, itself alone, or its parent from its own OnUpdate, then looks at what
// it still may: its fields, its object, its sibling. Its destructor says when its memory goes.
class SelfDestroyer : public platform::Behaviour {
public:
    // The flag and the journal belong to the test and must outlive the component, as the
    // destructor still writes through the flag.
    SelfDestroyer(SelfDestroy what, bool* freed, std::vector<std::string>* journal)
        : what_(what), freed_(freed), journal_(journal) {}
    ~SelfDestroyer() override { *freed_ = true; }
    void OnDisable() override { journal_->push_back("disable"); }
    void OnDestroy() override { journal_->push_back("destroy"); }
    void OnUpdate() override {
        if (!armed) return;
        // Cleared before the destroy, so the request is made only once.
        armed = false;
        platform::Engine& engine = platform::Engine::Require();
        switch (what_) {
            case SelfDestroy::Object:
                engine.DestroyImmediate(gameObject());
                break;
            case SelfDestroy::BehaviourAlone:
                // Passed as a Component, so this behaviour alone goes and its object and sibling
                // stay.
                engine.DestroyImmediate(static_cast<platform::Component&>(*this));
                break;
            case SelfDestroy::Parent:
                // Needs a parent, since the pointer is dereferenced unchecked; the test places the
                // object under one.
                engine.DestroyImmediate(*gameObject().parent());
                break;
        }
        // Runs after the destroy and still reads members, the object's name and the sibling, so
        // their memory has to be there. The flag reads "no" as long as the destructor has not run,
        // even though a new handle to this behaviour already reads none.
        journal_->push_back(std::string("after: freed ") + (*freed_ ? "yes" : "no") + ", handle " +
                            (Handle<SelfDestroyer>(*this) ? "live" : "none") + ", object " + gameObject().GetName() +
                            ", sibling " + (gameObject().GetComponent<Recorder>() ? "there" : "gone"));
    }
    bool armed = false;

private:
    SelfDestroy what_;
    bool* freed_;
    std::vector<std::string>* journal_;
};

}  // namespace

TEST(ObjectLifetime, ABehaviourThatDestroysItsOwnTreeKeepsItsMemoryUntilItsCallbackReturns) {
    for (const SelfDestroy what : {SelfDestroy::Object, SelfDestroy::BehaviourAlone, SelfDestroy::Parent}) {
        SCOPED_TRACE(static_cast<int>(what));
        std::vector<std::string> journal;
        std::vector<std::string> siblingJournal;
        bool freed = false;
        // Declared after the journals and the flag, so it is torn down before them.
        TestWorld world;
        SceneObject& parent = world.Make("Parent");
        SceneObject& object = world.Make("Self", &parent);
        object.AddComponent<Recorder>(&siblingJournal, "S");
        SelfDestroyer& self = *object.AddComponent<SelfDestroyer>(what, &freed, &journal);
        const Handle<SceneObject> objectHandle(object);
        // An unarmed step first, so that start and one ordinary update lie behind the behaviour
        // when it destroys something.
        world.Step();
        self.armed = true;
        world.Step();

        // The destroyed callbacks ran inside the call and every handle read none at once; the
        // memory stayed for the rest of the callback and went as it returned.
        const std::vector<std::string> expected = {
            "disable", "destroy", std::string("after: freed no, handle none, object Self, sibling there")};
        EXPECT_EQ(journal, expected);
        EXPECT_TRUE(freed);
        // The object goes with the behaviour when it or its parent is destroyed, and stays when
        // only the behaviour is.
        EXPECT_EQ(static_cast<bool>(objectHandle), what == SelfDestroy::BehaviourAlone);
        // Further frames would show a leftover entry for the freed behaviour, were it still being
        // called.
        world.Step(2);
        EXPECT_FALSE(world.logs().Contains(platform::LogLevel::Error, "")) << world.logs().Text();
    }
}

// A behaviour that never woke (its object was never active) gets no OnDestroy: nothing it would
// take down was ever set up. Destroying a woken one that is inactive now sends OnDestroy alone.
TEST(ObjectLifetime, ABehaviourThatNeverWokeGetsNoDestroyAndAnInactiveWokenOneGetsOnlyItsDestroy) {
    std::vector<std::string> journal;
    TestWorld world;
    SceneObject& asleep = world.Make("Asleep");
    // Has to come before AddComponent, which would otherwise wake the recorder at once.
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>(&journal, "A");
    SceneObject& woken = world.Make("Woken");
    woken.AddComponent<Recorder>(&journal, "W");
    // This recorder woke when it was added to an active object. The disable entry sent here is
    // cleared below.
    woken.SetActive(false);
    journal.clear();
    world.engine().DestroyImmediate(asleep);
    // The streamed text is evaluated only when the check fails, so front is not called on an empty
    // vector.
    EXPECT_TRUE(journal.empty()) << journal.front();
    world.engine().DestroyImmediate(woken);
    // The disable went out when the object was switched off, and the destroy must not send it
    // again.
    EXPECT_EQ(journal, std::vector<std::string>{"W:destroy"});
}
