#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics.h"

using namespace platform;
using physicstest::PhysicsWorldFixture;
using physicstest::Recorder;

namespace {

std::vector<std::string> NewCalls(const Recorder& recorder, std::size_t& seen) {
    std::vector<std::string> out(recorder.calls.begin() + static_cast<std::ptrdiff_t>(seen), recorder.calls.end());
    seen = recorder.calls.size();
    return out;
}

using Calls = std::vector<std::string>;

}  // namespace

// The callbacks come at the very step the shapes start and stop overlapping, on both objects, with
// a stay at every step in between; the mover has no body and is moved by its transform.
TEST(Triggers, EnterStayAndExitReachBothObjectsOnTheStepsTheOverlapStartsAndEnds) {
    PhysicsWorldFixture f;
    SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
    SphereCollider& mover = f.Sphere("Mover", {5, 0, 0}, 0.5f);
    Recorder& zoneLog = PhysicsWorldFixture::RecorderOn(zone);
    Recorder& moverLog = PhysicsWorldFixture::RecorderOn(mover);
    // The spheres touch while |x| <= 1.5.
    const struct {
        float x;
        const char* call;  // what each side hears at that step ("" for nothing)
    } path[] = {{2.0f, ""},      {1.6f, ""},       {1.49f, "enter"}, {1.0f, "stay"}, {0.0f, "stay"},
                {-1.2f, "stay"}, {-1.49f, "stay"}, {-1.51f, "exit"}, {-3.0f, ""},    {-1.4f, "enter"}};
    std::size_t zoneSeen = 0, moverSeen = 0;
    for (const auto& at : path) {
        SCOPED_TRACE("x = " + std::to_string(at.x));
        mover.transform().SetPosition({at.x, 0, 0});
        f.FixedSteps(1);
        const std::string call = at.call;
        EXPECT_EQ(NewCalls(zoneLog, zoneSeen), call.empty() ? Calls{} : Calls{call + " Mover"});
        EXPECT_EQ(NewCalls(moverLog, moverSeen), call.empty() ? Calls{} : Calls{call + " Zone"});
    }
}

// A dynamic body is where the step left it when its trigger pairs are found: the enter comes at the
// step whose simulation brings it into the volume, not one later.
TEST(Triggers, AFallingBodyEntersOnTheStepItArrives) {
    PhysicsWorldFixture f;
    BoxCollider& zone = *f.Object("Zone", {0, 0, 0}).AddComponent<BoxCollider>();
    zone.size = {4, 1, 4};
    zone.isTrigger = true;
    Recorder& zoneLog = PhysicsWorldFixture::RecorderOn(zone);
    SphereCollider& ball = f.Sphere("Ball", {0, 3, 0}, 0.25f);
    Rigidbody& body = *ball.gameObject().AddComponent<Rigidbody>();
    (void)body;
    int enteredAt = -1;
    for (int step = 0; step < 100 && enteredAt < 0; ++step) {
        f.FixedSteps(1);
        const float bottom = ball.transform().position().y - 0.25f;
        if (zoneLog.Count("enter Ball") > 0) {
            enteredAt = step;
            EXPECT_LE(bottom, 0.5f) << "entered while still above the volume";
        } else {
            EXPECT_GT(bottom, 0.5f) << "inside the volume without an enter at step " << step;
        }
    }
    EXPECT_GE(enteredAt, 0);
}

namespace {

enum class When { InsideTheCall, AtTheFrameEnd, AtTheNextStep };

struct Ending {
    const char* name;
    bool zoneActs;  // the trigger changes; otherwise the visitor does
    When when;
    bool actorHears;  // the side that changed gets its exit too
    std::function<void(testsupport::TestWorld&, Collider&)> act;
};

}  // namespace

// Every way an overlap can end without anything moving: the other side always hears an exit,
// exactly once, at the moment the end takes effect; a side that went inactive or away hears
// nothing; and no stay follows.
TEST(Triggers, AnOverlapEndsWithOneExitWhateverEndsIt) {
    const Ending endings[] = {
        {"trigger turned solid", true, When::AtTheNextStep, true,
         [](testsupport::TestWorld&, Collider& c) { c.isTrigger = false; }},
        {"trigger disabled", true, When::InsideTheCall, true,
         [](testsupport::TestWorld&, Collider& c) { c.SetEnabled(false); }},
        {"visitor disabled", false, When::InsideTheCall, true,
         [](testsupport::TestWorld&, Collider& c) { c.SetEnabled(false); }},
        {"trigger's object deactivated", true, When::InsideTheCall, false,
         [](testsupport::TestWorld&, Collider& c) { c.gameObject().SetActive(false); }},
        {"visitor's object deactivated", false, When::InsideTheCall, false,
         [](testsupport::TestWorld&, Collider& c) { c.gameObject().SetActive(false); }},
        {"visitor's parent deactivated", false, When::InsideTheCall, false,
         [](testsupport::TestWorld&, Collider& c) { c.gameObject().parent()->SetActive(false); }},
        {"trigger's object destroyed", true, When::AtTheFrameEnd, false,
         [](testsupport::TestWorld& w, Collider& c) { w.engine().Destroy(c.gameObject()); }},
        {"visitor's object destroyed", false, When::AtTheFrameEnd, false,
         [](testsupport::TestWorld& w, Collider& c) { w.engine().Destroy(c.gameObject()); }},
        {"trigger's object destroyed at once", true, When::InsideTheCall, false,
         [](testsupport::TestWorld& w, Collider& c) { w.engine().DestroyImmediate(c.gameObject()); }},
        {"visitor's object destroyed at once", false, When::InsideTheCall, false,
         [](testsupport::TestWorld& w, Collider& c) { w.engine().DestroyImmediate(c.gameObject()); }},
        {"trigger collider destroyed", true, When::AtTheFrameEnd, true,
         [](testsupport::TestWorld& w, Collider& c) { w.engine().Destroy(c); }},
        {"visitor collider destroyed at once", false, When::InsideTheCall, true,
         [](testsupport::TestWorld& w, Collider& c) { w.engine().DestroyImmediate(c); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        PhysicsWorldFixture f;
        SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
        SceneObject& holder = f.Object("Holder", {0, 0, 0});
        SceneObject& visitorObject = f.world.Make("Visitor", &holder);
        visitorObject.AddComponent<Rigidbody>()->isKinematic = true;
        auto& visitor = *visitorObject.AddComponent<SphereCollider>();
        visitor.radius = 0.5f;
        // Recorders on both objects, plus one on a bystander that never overlaps.
        Recorder& zoneLog = PhysicsWorldFixture::RecorderOn(zone);
        Recorder& visitorLog = *visitorObject.AddComponent<Recorder>();
        Handle<Recorder> zoneHandle(zoneLog), visitorHandle(visitorLog);
        f.FixedSteps(2);
        ASSERT_EQ(zoneLog.Changes(), Calls{"enter Visitor"});
        ASSERT_EQ(visitorLog.Changes(), Calls{"enter Zone"});
        ASSERT_GE(zoneLog.Count("stay Visitor"), 1);
        zoneLog.Clear();
        visitorLog.Clear();

        const std::string actorHeard = ending.zoneActs ? "exit Visitor" : "exit Zone";
        const std::string otherHeard = ending.zoneActs ? "exit Zone" : "exit Visitor";
        Handle<Recorder> actorHandle = ending.zoneActs ? zoneHandle : visitorHandle;
        Handle<Recorder> otherHandle = ending.zoneActs ? visitorHandle : zoneHandle;
        ending.act(f.world, ending.zoneActs ? static_cast<Collider&>(zone) : static_cast<Collider&>(visitor));

        auto heard = [](const Handle<Recorder>& h) { return h ? h->Changes() : Calls{}; };
        if (ending.when == When::InsideTheCall) {
            EXPECT_EQ(heard(otherHandle), Calls{otherHeard}) << "inside the call";
        } else {
            EXPECT_EQ(heard(otherHandle), Calls{}) << "not before it takes effect";
            if (ending.when == When::AtTheFrameEnd) {
                f.world.Step();
            } else {
                f.FixedSteps(1);
            }
            EXPECT_EQ(heard(otherHandle), Calls{otherHeard});
        }
        if (actorHandle) {
            EXPECT_EQ(actorHandle->Changes(), ending.actorHears ? Calls{actorHeard} : Calls{});
            actorHandle->Clear();
        }
        if (otherHandle) otherHandle->Clear();
        f.FixedSteps(3);
        EXPECT_EQ(heard(otherHandle), Calls{}) << "nothing after the end";
        if (actorHandle) {
            EXPECT_EQ(actorHandle->calls, Calls{}) << "nothing after the end";
        }
        EXPECT_EQ(Physics::Stats().triggerPairs, 0u);
    }
}

// Switching the volume back on, or making the collider a trigger again, starts a new overlap.
TEST(Triggers, AnOverlapThatEndedByAStateChangeStartsAgainWhenTheStateReturns) {
    PhysicsWorldFixture f;
    SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
    SphereCollider& visitor = f.Sphere("Visitor", {0.5f, 0, 0}, 0.5f);
    Recorder& log = PhysicsWorldFixture::RecorderOn(visitor);
    f.FixedSteps(1);
    zone.isTrigger = false;
    f.FixedSteps(1);
    zone.isTrigger = true;
    f.FixedSteps(1);
    zone.SetEnabled(false);
    zone.SetEnabled(true);
    EXPECT_EQ(log.Changes(), (Calls{"enter Zone", "exit Zone", "enter Zone", "exit Zone"}));
    f.FixedSteps(1);
    EXPECT_EQ(log.Changes(), (Calls{"enter Zone", "exit Zone", "enter Zone", "exit Zone", "enter Zone"}));
}

// The trigger's handler destroys whatever entered: at once, the trigger hears the exit inside its
// own enter and the visitor, gone, hears nothing; deferred, the visitor still hears its enter and
// the trigger hears the exit when the frame ends.
TEST(Triggers, AHandlerThatDestroysTheOtherObject) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "at once" : "at the frame end");
        PhysicsWorldFixture f;
        SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
        Recorder& zoneLog = PhysicsWorldFixture::RecorderOn(zone);
        SphereCollider& visitor = f.Sphere("Visitor", {5, 0, 0}, 0.5f);
        Recorder& visitorLog = PhysicsWorldFixture::RecorderOn(visitor);
        Recorder& secondZoneHandler = *zone.gameObject().AddComponent<Recorder>();
        Handle<Recorder> visitorHandle(visitorLog);
        zoneLog.onCall = [&f, immediate](const char* kind, Collider& other) {
            if (std::string(kind) != "enter") return;
            if (immediate) {
                f.world.engine().DestroyImmediate(other.gameObject());
            } else {
                f.world.engine().Destroy(other.gameObject());
            }
        };
        f.FixedSteps(1);
        visitor.transform().SetPosition({0.5f, 0, 0});
        f.FixedSteps(1);
        if (immediate) {
            EXPECT_FALSE(visitorHandle);
            EXPECT_EQ(zoneLog.calls, (Calls{"enter Visitor", "exit Visitor"}));
            EXPECT_EQ(secondZoneHandler.calls, Calls{})
                << "the zone's second behaviour had not had the enter, so it hears no exit either";
        } else {
            EXPECT_FALSE(visitorHandle) << "destroyed at the end of that frame";
            EXPECT_EQ(zoneLog.calls, (Calls{"enter Visitor", "exit Visitor"}));
            EXPECT_EQ(secondZoneHandler.calls, (Calls{"enter Visitor", "exit Visitor"}));
        }
        f.FixedSteps(2);
        EXPECT_EQ(zoneLog.calls, (Calls{"enter Visitor", "exit Visitor"}));
        EXPECT_EQ(Physics::Stats().triggerPairs, 0u);
    }
}

// A handler that disables its own collider while the step's enters are being delivered ends the
// pair: its own side hears the exit, and the other side, which had not had the enter yet, hears
// neither.
TEST(Triggers, NobodyHearsAnExitWithoutItsEnter) {
    PhysicsWorldFixture f;
    SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
    Recorder& zoneLog = PhysicsWorldFixture::RecorderOn(zone);
    SphereCollider& visitor = f.Sphere("Visitor", {0.5f, 0, 0}, 0.5f);
    Recorder& visitorLog = PhysicsWorldFixture::RecorderOn(visitor);
    // The zone's object was made first, so its slot is lower and it hears first.
    zoneLog.onCall = [&zone](const char* kind, Collider&) {
        if (std::string(kind) == "enter") zone.SetEnabled(false);
    };
    f.FixedSteps(3);
    EXPECT_EQ(zoneLog.calls, (Calls{"enter Visitor", "exit Visitor"}));
    EXPECT_EQ(visitorLog.calls, Calls{});
}

// Callbacks that destroy, deactivate, disable and flip colliders of other overlapping pairs, in the
// middle of a step's delivery: the engine holds together, and every object's calls about every
// other collider still read enter, stays, exit, enter, ...
TEST(Triggers, HandlersThatWreckOtherPairsLeaveEveryObjectsCallsWellFormed) {
    PhysicsWorldFixture f;
    Random::Seed(7);
    std::vector<Handle<Collider>> colliders;
    std::vector<Handle<Recorder>> recorders;
    for (int i = 0; i < 24; ++i) {
        const glm::vec3 at(Random::Range(-1.5f, 1.5f), 0.0f, Random::Range(-1.5f, 1.5f));
        SphereCollider& c = f.Sphere("C" + std::to_string(i), at, 0.8f, i % 3 == 0);
        if (i % 4 == 1) c.gameObject().AddComponent<Rigidbody>()->isKinematic = true;
        Recorder& r = PhysicsWorldFixture::RecorderOn(c);
        colliders.emplace_back(&c);
        recorders.emplace_back(&r);
    }
    std::map<std::string, std::vector<std::string>> history;  // "receiver|other" -> kinds
    for (std::size_t i = 0; i < recorders.size(); ++i) {
        Handle<Recorder> self = recorders[i];
        const std::string name = self->gameObject().GetName();
        self->onCall = [&, name](const char* kind, Collider& other) {
            history[name + "|" + other.gameObject().GetName()].push_back(kind);
            const int roll = Random::Range(0, 10);
            Handle<Collider> victim = colliders[static_cast<std::size_t>(Random::Range(0, 24))];
            if (!victim) return;
            switch (roll) {
                case 0:
                    f.world.engine().DestroyImmediate(victim->gameObject());
                    break;
                case 1:
                    f.world.engine().Destroy(victim->gameObject());
                    break;
                case 2:
                    victim->SetEnabled(!victim->enabled());
                    break;
                case 3:
                    victim->isTrigger = !victim->isTrigger;
                    break;
                case 4:
                    victim->gameObject().SetActive(false);
                    break;
                case 5:
                    victim->transform().SetPosition({Random::Range(-2.0f, 2.0f), 0, 0});
                    break;
                default:
                    break;
            }
        };
    }
    for (int step = 0; step < 40; ++step) {
        for (auto& c : colliders) {
            if (c && Random::Range(0, 4) == 0) c->transform().SetPosition({Random::Range(-2.0f, 2.0f), 0, 0});
        }
        f.FixedSteps(1);
    }
    int pairsSeen = 0;
    for (const auto& [who, kinds] : history) {
        SCOPED_TRACE(who);
        bool inside = false;
        for (const std::string& kind : kinds) {
            if (kind == "enter") {
                EXPECT_FALSE(inside) << "two enters without an exit";
                inside = true;
            } else {
                EXPECT_TRUE(inside) << kind << " outside an overlap";
                if (kind == "exit") inside = false;
            }
        }
        ++pairsSeen;
    }
    EXPECT_GT(pairsSeen, 20);
}

// Trigger callbacks go only to live behaviours; the object's other behaviours still hear them.
TEST(Triggers, ADisabledBehaviourHearsNothing) {
    PhysicsWorldFixture f;
    SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
    Recorder& off = PhysicsWorldFixture::RecorderOn(zone);
    Recorder& on = PhysicsWorldFixture::RecorderOn(zone);
    off.SetEnabled(false);
    f.Sphere("Visitor", {0, 0, 0}, 0.5f);
    f.FixedSteps(1);
    EXPECT_EQ(off.calls, Calls{});
    EXPECT_EQ(on.calls, Calls{"enter Visitor"});
}

// What never pairs: colliders of one object, colliders under one body, layers that ignore each
// other, and two solid colliders without a simulated body between them.
TEST(Triggers, PairsThatNeverForm) {
    PhysicsWorldFixture f;
    // One object, a trigger and a solid collider.
    SceneObject& both = f.Object("Both", {0, 0, 0});
    both.AddComponent<SphereCollider>()->isTrigger = true;
    both.AddComponent<BoxCollider>();
    Recorder& bothLog = *both.AddComponent<Recorder>();
    // A body whose child carries a trigger that overlaps the body's own collider.
    SceneObject& player = f.Object("Player", {10, 0, 0});
    player.AddComponent<Rigidbody>()->isKinematic = true;
    player.AddComponent<CapsuleCollider>();
    SceneObject& sensor = f.world.Make("Sensor", &player);
    sensor.AddComponent<SphereCollider>()->isTrigger = true;
    Recorder& playerLog = *player.AddComponent<Recorder>();
    Recorder& sensorLog = *sensor.AddComponent<Recorder>();
    f.FixedSteps(2);
    EXPECT_EQ(bothLog.calls, Calls{});
    EXPECT_EQ(playerLog.calls, Calls{});
    EXPECT_EQ(sensorLog.calls, Calls{});

    // Layers 8 and 9 ignore each other; 8 and 10 do not.
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10));
    SphereCollider& zone = f.Sphere("Zone", {20, 0, 0}, 1.0f, true);
    zone.gameObject().SetLayer(8);
    SphereCollider& visitor = f.Sphere("Visitor", {20, 0, 0}, 0.5f);
    visitor.gameObject().SetLayer(9);
    Recorder& zoneLog = PhysicsWorldFixture::RecorderOn(zone);
    f.FixedSteps(1);
    EXPECT_EQ(zoneLog.calls, Calls{});
    visitor.gameObject().SetLayer(10);
    f.FixedSteps(1);
    EXPECT_EQ(zoneLog.calls, Calls{"enter Visitor"}) << "a layer change takes effect at the next step";
    visitor.gameObject().SetLayer(9);
    f.FixedSteps(1);
    EXPECT_EQ(zoneLog.calls, (Calls{"enter Visitor", "exit Visitor"}));
    Physics::IgnoreLayerCollision(8, 9, false);
    f.FixedSteps(1);
    EXPECT_EQ(zoneLog.Changes(), (Calls{"enter Visitor", "exit Visitor", "enter Visitor"}));
}

// Two triggers pair with each other; the physics of a trigger pair is only its callbacks.
TEST(Triggers, TwoTriggersPair) {
    PhysicsWorldFixture f;
    SphereCollider& a = f.Sphere("A", {0, 0, 0}, 1.0f, true);
    SphereCollider& b = f.Sphere("B", {1.5f, 0, 0}, 1.0f, true);
    Recorder& aLog = PhysicsWorldFixture::RecorderOn(a);
    Recorder& bLog = PhysicsWorldFixture::RecorderOn(b);
    f.FixedSteps(1);
    EXPECT_EQ(aLog.calls, Calls{"enter B"});
    EXPECT_EQ(bLog.calls, Calls{"enter A"});
    EXPECT_EQ(Physics::Stats().contacts, 0u);
}

// A trigger on a child object follows its parent's moves; so does a trigger on a dynamic body's
// object, carried by the body.
TEST(Triggers, ATriggerFollowsItsObjectWhereverItIsMoved) {
    PhysicsWorldFixture f;
    SceneObject& carrier = f.Object("Carrier", {0, 0, 0});
    SceneObject& child = f.world.Make("Sensor", &carrier);
    child.transform().SetLocalPosition({0, 0, 2});
    child.AddComponent<SphereCollider>()->isTrigger = true;
    Recorder& log = *child.AddComponent<Recorder>();
    f.Sphere("Post", {10, 0, 2}, 0.5f);
    f.FixedSteps(1);
    EXPECT_EQ(log.calls, Calls{});
    carrier.transform().SetPosition({10, 0, 0});
    f.FixedSteps(1);
    EXPECT_EQ(log.calls, Calls{"enter Post"});
    carrier.transform().SetEulerAngles({0, 90, 0});  // the child swings to (12, 0, 0)
    f.FixedSteps(1);
    EXPECT_EQ(log.Changes(), (Calls{"enter Post", "exit Post"}));
}

namespace {

// Hears only the stays, and writes them down.
struct StayListener : platform::Behaviour {
    std::vector<std::string> calls;
    void OnTriggerStay(Collider& other) override { calls.push_back("stay " + other.gameObject().GetName()); }
};

// Hears only the exits.
struct ExitListener : platform::Behaviour {
    std::vector<std::string> calls;
    void OnTriggerExit(Collider& other) override { calls.push_back("exit " + other.gameObject().GetName()); }
};

// Handles no physics message at all.
struct Deaf : platform::Behaviour {};

}  // namespace

// Who hears an overlap follows the behaviours its objects have at each step: one added while the
// overlap goes on hears the stays from the next step and then the exit; one removed hears nothing
// more; an object whose behaviours handle none of the messages still lets the other side hear.
TEST(Triggers, BehavioursAddedOrRemovedMidOverlapHearFromTheNextStep) {
    PhysicsWorldFixture f;
    SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
    SphereCollider& visitor = f.Sphere("Visitor", {0.5f, 0, 0}, 0.5f);
    visitor.gameObject().AddComponent<Deaf>();
    Recorder& zoneLog = PhysicsWorldFixture::RecorderOn(zone);
    f.FixedSteps(2);
    EXPECT_EQ(zoneLog.calls, (Calls{"enter Visitor", "stay Visitor"}));

    // Added to the object that had no listener at all.
    StayListener& stays = *visitor.gameObject().AddComponent<StayListener>();
    ExitListener& exits = *visitor.gameObject().AddComponent<ExitListener>();
    f.FixedSteps(2);
    EXPECT_EQ(stays.calls, (Calls{"stay Zone", "stay Zone"}));

    // Removed: the stays stop on this side only.
    f.world.engine().DestroyImmediate(stays);
    f.FixedSteps(1);
    EXPECT_EQ(zoneLog.Count("stay Visitor"), 4);

    visitor.transform().SetPosition({5, 0, 0});
    f.FixedSteps(1);
    EXPECT_EQ(exits.calls, Calls{"exit Zone"});
    EXPECT_EQ(zoneLog.Changes(), (Calls{"enter Visitor", "exit Visitor"}));
}

// A behaviour added from inside a stay callback, to the other side, hears that side's next stay.
TEST(Triggers, ABehaviourAddedFromACallbackHearsTheNextStay) {
    PhysicsWorldFixture f;
    SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
    f.Sphere("Visitor", {0.5f, 0, 0}, 0.5f);
    Recorder& zoneLog = PhysicsWorldFixture::RecorderOn(zone);
    Handle<StayListener> added;
    zoneLog.onCall = [&](const char* kind, Collider& other) {
        if (std::string(kind) == "stay" && !added) added = other.gameObject().AddComponent<StayListener>();
    };
    f.FixedSteps(2);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->calls, Calls{"stay Zone"}) << "the stay being delivered reaches it";
    f.FixedSteps(1);
    EXPECT_EQ(added->calls, (Calls{"stay Zone", "stay Zone"}));
}

// A still collider whose own fields change overlaps, or stops, at the next step: its shape is
// read again though its transform did not move.
TEST(Triggers, EditingAStillCollidersFieldsTakesEffectAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<Collider&(PhysicsWorldFixture&)> make;  // at (3, 0, 0), clear of the zone
        std::function<void(Collider&)> grow;                  // now reaches the zone
    };
    const std::vector<Case> cases = {
        {"sphere radius",
         [](PhysicsWorldFixture& f) -> Collider& {
             return f.Sphere("Edited", {3, 0, 0}, 0.5f);
         },
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2.5f; }},
        {"box size",
         [](PhysicsWorldFixture& f) -> Collider& {
             return *f.Object("Edited", {3, 0, 0}).AddComponent<BoxCollider>();
         },
         [](Collider& c) {
             static_cast<BoxCollider&>(c).size = {5, 1, 1};
         }},
        {"capsule height",
         [](PhysicsWorldFixture& f) -> Collider& {
             auto& capsule = *f.Object("Edited", {3, 0, 0}).AddComponent<CapsuleCollider>();
             capsule.direction = 0;
             return capsule;
         },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 6.0f; }},
        {"capsule direction",
         [](PhysicsWorldFixture& f) -> Collider& {
             auto& capsule = *f.Object("Edited", {3, 0, 0}).AddComponent<CapsuleCollider>();
             capsule.height = 6.0f;
             return capsule;
         },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 0; }},
        {"centre",
         [](PhysicsWorldFixture& f) -> Collider& {
             return f.Sphere("Edited", {3, 0, 0}, 0.5f);
         },
         [](Collider& c) {
             c.center = {-2.5f, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorldFixture f;
        SphereCollider& zone = f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
        Recorder& log = PhysicsWorldFixture::RecorderOn(zone);
        Collider& edited = c.make(f);
        f.FixedSteps(2);
        EXPECT_EQ(log.calls, Calls{});
        c.grow(edited);
        f.FixedSteps(1);
        EXPECT_EQ(log.calls, Calls{"enter Edited"});
    }
}
