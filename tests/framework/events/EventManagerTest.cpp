/*
 * Tests the event bus: listeners are registered per event type, InvokeEvent calls them in
 * registration order, and registrations marked with true are removed when LevelFinish or
 * LevelRestart is raised. The Ear types write their names into a shared journal, so comparing it
 * with an expected list checks who was called, in what order and how often. Several tests change
 * the list or destroy a listener in the middle of a dispatch. Further tests cover invalid event
 * values, typed access to event arguments, and the separate on-stationary channel. A bus needs
 * Initialize before use, which the fixture does for its own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/BoolArgs.h"
#include "framework/events/EventArgsAs.h"
#include "framework/events/EventManager.h"
#include "framework/events/IntArgs.h"
#include "framework/events/Vector3Args.h"
#include "platform/base/LogCapture.h"
#include "platform/objects/Behaviour.h"
#include "support/TestWorld.h"

using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventArgsAs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::IntArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Managers::Events::Vector3Args;
using testsupport::TestWorld;

namespace {

using Journal = std::vector<std::string>;

// A listener that is not an engine object.
struct Ear {
    // Not owned. Several listeners point at the same journal, so their calls end up in one
    // sequence.
    Journal* journal = nullptr;
    std::string name;
    void Hear(EventArgs*) { journal->push_back(name); }
    // A second method with the same signature, needed to show that a listener is identified by its
    // method as well as its object.
    void HearOther(EventArgs*) { journal->push_back(name + ".other"); }
};

// A listener that is a behaviour, so it can be destroyed.
struct EarBehaviour : platform::Behaviour {
    Journal* journal = nullptr;
    std::string name;
    // Optional work to do inside the dispatch, such as unregistering or destroying listeners. The
    // name is journaled before it runs, so the call is on record whatever it changes.
    std::function<void()> onHear;
    void Hear(EventArgs*) {
        journal->push_back(name);
        if (onHear) onHear();
    }
};

// A free function has no object that could hold a journal, so its calls are counted here. The
// count is set back to 0 before each use.
int g_freeCalls = 0;
void FreeListener(EventArgs*) { ++g_freeCalls; }

// Builds a new Listener at each call. Register and Unregister therefore receive separate objects,
// and removal works because these compare equal.
Listener L(Ear& ear) { return Listener::Of<&Ear::Hear>(&ear); }
Listener L(EarBehaviour& ear) { return Listener::Of<&EarBehaviour::Hear>(&ear); }

// gtest builds a new fixture for each test, so no registration or journal entry carries over from
// one test to the next.
struct EventBus : ::testing::Test {
    EventBus() { bus.Initialize(); }
    Ear Make(const char* name) { return Ear{&journal, name}; }
    // Clears the journal first, so the result holds this one dispatch. The journal itself stays
    // filled until something clears it, which matters to tests that call InvokeEvent directly.
    Journal Raise(EventTypes type, EventArgs* args = nullptr) {
        journal.clear();
        bus.InvokeEvent(type, args);
        return journal;
    }
    Journal journal;
    EventManager bus;
};

}  // namespace

TEST_F(EventBus, ListenersRunInRegistrationOrderWithRepeatsAndUnregisterTakesTheLastEqual) {
    Ear a = Make("A"), b = Make("B");
    bus.Register(EventTypes::Shoot, L(a), false);
    bus.Register(EventTypes::Shoot, L(b), false);
    // Registering the same listener again adds a second entry, so it is called twice per dispatch.
    bus.Register(EventTypes::Shoot, L(a), false);
    EXPECT_EQ(Raise(EventTypes::Shoot), (Journal{"A", "B", "A"}));

    bus.Unregister(EventTypes::Shoot, L(a));
    // Removing the first A would have left B, A. The result A, B shows that the last equal entry
    // went.
    EXPECT_EQ(Raise(EventTypes::Shoot), (Journal{"A", "B"}));

    // This listener was never registered, and the removal after it names a known listener under an
    // event it does not listen to. Neither finds an entry.
    Ear stranger = Make("C");
    bus.Unregister(EventTypes::Shoot, L(stranger));
    bus.Unregister(EventTypes::Load, L(a));
    EXPECT_EQ(Raise(EventTypes::Shoot), (Journal{"A", "B"})) << "unregistering what is not there changes nothing";
    EXPECT_TRUE(Raise(EventTypes::Load).empty());
}

TEST_F(EventBus, AListenerBuiltAnewForTheSameObjectAndMethodIsTheSameListener) {
    Ear a = Make("A"), b = Make("B");
    struct Case {
        const char* what;
        // One listener goes into the bus and the other is used to take it out; equal says whether
        // that removal should find its entry.
        Listener registered;
        Listener removal;
        bool equal;
    };
    const Case cases[] = {
        {"same object, same method", Listener::Of<&Ear::Hear>(&a), Listener::Of<&Ear::Hear>(&a), true},
        {"same object, other method", Listener::Of<&Ear::Hear>(&a), Listener::Of<&Ear::HearOther>(&a), false},
        {"other object, same method", Listener::Of<&Ear::Hear>(&a), Listener::Of<&Ear::Hear>(&b), false},
        {"the same free function", Listener::Of<&FreeListener>(), Listener::Of<&FreeListener>(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.registered == c.removal, c.equal);
        // A new bus for each case, so an entry that stays behind cannot be called in the next one.
        EventManager fresh;
        fresh.Initialize();
        fresh.Register(EventTypes::Save, c.registered, false);
        fresh.Unregister(EventTypes::Save, c.removal);
        journal.clear();
        g_freeCalls = 0;
        fresh.InvokeEvent(EventTypes::Save, nullptr);
        // Nothing may be called exactly when the removal matched. In the two unequal cases the
        // entry stays, and its name lands in the journal.
        EXPECT_EQ(journal.empty() && g_freeCalls == 0, c.equal);
    }
}

TEST_F(EventBus, TheSweepAtLevelEndRemovesOnlyMarkedListenersAndStillCallsTheMarkedEndListeners) {
    // Both events end a level and trigger the same sweep, so the whole scenario runs once for each
    // on its own bus.
    for (EventTypes end : {EventTypes::LevelFinish, EventTypes::LevelRestart}) {
        SCOPED_TRACE(static_cast<int>(end));
        EventManager level;
        level.Initialize();
        Ear marked = Make("marked"), kept = Make("kept"), endMarked = Make("endMarked");
        // Registered twice with the mark, so the sweep has two equal entries to remove, not just
        // one.
        level.Register(EventTypes::LevelStart, L(marked), true);
        level.Register(EventTypes::LevelStart, L(marked), true);
        level.Register(EventTypes::LevelStart, L(kept), false);
        // Marked and listening to the very event that triggers the sweep, which makes the order of
        // sweeping and calling matter.
        level.Register(end, L(endMarked), true);

        journal.clear();
        level.InvokeEvent(EventTypes::LevelStart, nullptr);
        EXPECT_EQ(journal, (Journal{"marked", "marked", "kept"}));

        journal.clear();
        level.InvokeEvent(end, nullptr);
        EXPECT_EQ(journal, (Journal{"endMarked"})) << "the dispatch that sweeps it still calls it";
        // Holds the record of marked registrations. The sweep has used it up, so the next end
        // event has nothing left to remove.
        EXPECT_TRUE(level.autoUnregisterEvents.empty());

        journal.clear();
        level.InvokeEvent(EventTypes::LevelStart, nullptr);
        // Raised again to show that endMarked is gone for good after its one call.
        level.InvokeEvent(end, nullptr);
        EXPECT_EQ(journal, (Journal{"kept"}));
    }
    // Other events do not sweep.
    Ear marked = Make("marked");
    bus.Register(EventTypes::Save, L(marked), true);
    // Success and failure do not count as the end of a level here, so the marked listener survives
    // both.
    bus.InvokeEvent(EventTypes::LevelSuccess, nullptr);
    bus.InvokeEvent(EventTypes::LevelFail, nullptr);
    EXPECT_EQ(Raise(EventTypes::Save), (Journal{"marked"}));
}

TEST_F(EventBus, ChangesMadeDuringADispatchApplyFromTheNextDispatch) {
    TestWorld world;
    EarBehaviour& self = world.MakeWith<EarBehaviour>("self");
    EarBehaviour& later = world.MakeWith<EarBehaviour>("later");
    EarBehaviour& last = world.MakeWith<EarBehaviour>("last");
    EarBehaviour& added = world.MakeWith<EarBehaviour>("added");
    // The names come from the scene objects, so the journal entries match the names given to
    // MakeWith.
    for (EarBehaviour* e : {&self, &later, &last, &added}) {
        e->journal = &journal;
        e->name = e->gameObject().GetName();
    }
    // `self` unregisters itself and `later`, and registers `added`, all while being called.
    self.onHear = [&] {
        bus.Unregister(EventTypes::OpenRails, L(self));
        bus.Unregister(EventTypes::OpenRails, L(later));
        bus.Register(EventTypes::OpenRails, L(added), false);
    };
    bus.Register(EventTypes::OpenRails, L(self), false);
    bus.Register(EventTypes::OpenRails, L(later), false);
    bus.Register(EventTypes::OpenRails, L(last), false);

    // The dispatch still calls later, although it was unregistered before its turn, and does not
    // yet call added.
    EXPECT_EQ(Raise(EventTypes::OpenRails), (Journal{"self", "later", "last"}));
    // This dispatch starts from the changed list: self and later are gone, and added comes after
    // last.
    EXPECT_EQ(Raise(EventTypes::OpenRails), (Journal{"last", "added"}));
}

// A dispatch walks its own copy of the list: removing a listener already called does not make it
// skip the next one, and a listener registered again is not called twice by the same dispatch.
TEST_F(EventBus, RemovingAnEarlierListenerOrRegisteringAgainDuringADispatchSkipsAndRepeatsNone) {
    TestWorld world;
    EarBehaviour& first = world.MakeWith<EarBehaviour>("first");
    EarBehaviour& middle = world.MakeWith<EarBehaviour>("middle");
    EarBehaviour& last = world.MakeWith<EarBehaviour>("last");
    for (EarBehaviour* e : {&first, &middle, &last}) {
        e->journal = &journal;
        e->name = e->gameObject().GetName();
    }
    bool once = true;
    middle.onHear = [&] {
        // After the first dispatch middle is in the list twice. Without this guard its later calls
        // would try to remove first and register both listeners again.
        if (!once) return;
        once = false;
        bus.Unregister(EventTypes::OpenRails, L(first));
        // Both middle and last are already registered, so these calls append second entries at the
        // end of the list.
        bus.Register(EventTypes::OpenRails, L(middle), false);
        bus.Register(EventTypes::OpenRails, L(last), false);
    };
    bus.Register(EventTypes::OpenRails, L(first), false);
    bus.Register(EventTypes::OpenRails, L(middle), false);
    bus.Register(EventTypes::OpenRails, L(last), false);

    EXPECT_EQ(Raise(EventTypes::OpenRails), (Journal{"first", "middle", "last"}));
    // Starting from first, middle, last, the first dispatch removed first and appended middle and
    // last, which leaves middle, last, middle, last.
    EXPECT_EQ(Raise(EventTypes::OpenRails), (Journal{"middle", "last", "middle", "last"}));
}

TEST_F(EventBus, AThrowingListenerEndsTheDispatchAndTheErrorReachesTheRaiser) {
    // Registered between two listeners that write to the journal, so the journal shows where the
    // dispatch broke off.
    struct Thrower {
        void Hear(EventArgs*) { throw std::runtime_error("listener failed"); }
    } thrower;
    Ear before = Make("before"), after = Make("after");
    bus.Register(EventTypes::DeleteSave, L(before), false);
    bus.Register(EventTypes::DeleteSave, Listener::Of<&Thrower::Hear>(&thrower), false);
    bus.Register(EventTypes::DeleteSave, L(after), false);

    journal.clear();
    // Called directly and not through Raise, which could not return a journal once the exception
    // passes through it. The bus does not catch the exception, so whoever raises the event has to
    // handle it.
    EXPECT_THROW(bus.InvokeEvent(EventTypes::DeleteSave, nullptr), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"before"}));

    // With the thrower removed, the same event can be raised again. The listener behind it missed
    // the failed dispatch but kept its place.
    bus.Unregister(EventTypes::DeleteSave, Listener::Of<&Thrower::Hear>(&thrower));
    EXPECT_EQ(Raise(EventTypes::DeleteSave), (Journal{"before", "after"})) << "the chain survives the failure";
}

TEST_F(EventBus, AListenerWhoseObjectWasDestroyedIsSkippedAndRemoved) {
    TestWorld world;
    EarBehaviour& first = world.MakeWith<EarBehaviour>("first");
    EarBehaviour& victim = world.MakeWith<EarBehaviour>("victim");
    EarBehaviour& last = world.MakeWith<EarBehaviour>("last");
    EarBehaviour& between = world.MakeWith<EarBehaviour>("between");
    for (EarBehaviour* e : {&first, &victim, &last, &between}) {
        e->journal = &journal;
        e->name = e->gameObject().GetName();
    }
    // An earlier listener destroys a later one in the middle of the dispatch.
    first.onHear = [&] { world.engine().DestroyImmediate(victim.gameObject()); };
    bus.Register(EventTypes::Save, L(first), false);
    // Marked, unlike the others, so that the LevelFinish sweep near the end of this test meets a
    // registration whose object no longer exists.
    bus.Register(EventTypes::Save, L(victim), true);
    bus.Register(EventTypes::Save, L(last), false);
    bus.Register(EventTypes::Load, L(between), false);

    // The victim is alive when the dispatch begins and gone by its turn, so it is not enough to
    // check for destroyed objects once at the start.
    EXPECT_EQ(Raise(EventTypes::Save), (Journal{"first", "last"}));
    // Skipping also takes the entry out of the list: three were registered and two are left.
    EXPECT_EQ(bus.events[static_cast<std::size_t>(EventTypes::Save)].Count(), 2u);

    // Destroyed between dispatches, the normal way.
    world.engine().Destroy(between.gameObject());
    // Destroy, unlike DestroyImmediate, is followed by a frame so that the object is gone before
    // the event is raised.
    world.Step();
    EXPECT_TRUE(Raise(EventTypes::Load).empty());
    // No one unregistered this listener; raising the event dropped its entry.
    EXPECT_EQ(bus.events[static_cast<std::size_t>(EventTypes::Load)].Count(), 0u);

    // The sweep of an entry whose object is gone is harmless.
    first.onHear = nullptr;
    // The callback of first is cleared by now, as it refers to the destroyed victim. Both first
    // and last were registered without the mark, so they are still called after the sweep.
    bus.InvokeEvent(EventTypes::LevelFinish, nullptr);
    EXPECT_EQ(Raise(EventTypes::Save), (Journal{"first", "last"}));
}

TEST_F(EventBus, AValueOutsideTheEnumerationLogsOneLineAndStoresNothing) {
    // Nothing here needs a scene or a clock, so a LogCapture alone collects the error lines.
    platform::LogCapture logs;
    Ear a = Make("A");
    // One value just below the range, the first one past its end, and one far beyond it.
    for (int value : {-1, EventTypesCount, 1000}) {
        SCOPED_TRACE(value);
        const auto bad = static_cast<EventTypes>(value);
        logs.Clear();
        // Asks for the mark as well, so the check of autoUnregisterEvents below shows that a
        // rejected event leaves no removal record either.
        bus.Register(bad, L(a), true);
        bus.Unregister(bad, L(a));
        bus.InvokeEvent(bad, nullptr);
        // One error line each from Register, Unregister and InvokeEvent.
        EXPECT_EQ(logs.CountLevel(platform::LogLevel::Error), 3u);
        EXPECT_EQ(logs.Count("no event " + std::to_string(value)), 3u);
        EXPECT_TRUE(bus.autoUnregisterEvents.empty());
    }
    // Raises each valid event in turn, to show that the rejected registrations did not land under
    // another event.
    for (int value = 0; value < EventTypesCount; ++value) {
        EXPECT_TRUE(Raise(static_cast<EventTypes>(value)).empty()) << value;
    }

    // Initialize is left out on purpose. Registering and raising then log a line each, and the
    // listener is never called.
    EventManager uninitialised;
    logs.Clear();
    uninitialised.Register(EventTypes::Shoot, L(a), false);
    uninitialised.InvokeEvent(EventTypes::Shoot, nullptr);
    EXPECT_EQ(logs.Count("not initialised"), 2u);
    EXPECT_TRUE(journal.empty());
}

TEST(EventArgsAs, YieldsTheExpectedRecordOrLogsTheListenerAndYieldsNone) {
    platform::LogCapture logs;
    IntArgs number(7);
    BoolArgs flag(true);
    // The second argument names the listener asking for the record. It opens the log line on
    // failure, so the line tells which listener received the wrong arguments.
    ASSERT_NE(EventArgsAs<IntArgs>(&number, "Camera.ChangeCamera"), nullptr);
    EXPECT_EQ(EventArgsAs<IntArgs>(&number, "Camera.ChangeCamera")->value, 7);
    EXPECT_EQ(logs.Lines().size(), 0u);

    // A record of another type and no record at all both give null and an error line, so a
    // listener has to test the result before using it.
    EXPECT_EQ(EventArgsAs<IntArgs>(&flag, "Camera.ChangeCamera"), nullptr);
    EXPECT_EQ(EventArgsAs<IntArgs>(nullptr, "Camera.ChangeCamera"), nullptr);
    ASSERT_EQ(logs.CountLevel(platform::LogLevel::Error), 2u);
    // The line names the expected type and the one received, each with its namespaces separated by
    // dots.
    EXPECT_TRUE(
        logs.Contains("Camera.ChangeCamera: expected a Orbek.Managers.Events.IntArgs record, got "
                      "Orbek.Managers.Events.BoolArgs"));
    EXPECT_TRUE(logs.Contains("got none"));
}

TEST_F(EventBus, OnStationaryChannelKeepsItsMarkedEntriesAcrossSweeps) {
    // Records just x, which is enough to tell one move from the next. The cast is unchecked and
    // relies on RunOnStationary being given a Vector3Args.
    struct Pointer {
        std::vector<float> seen;
        void Hear(EventArgs* args) { seen.push_back(static_cast<Vector3Args*>(args)->ToVector().x); }
    } marked, kept;
    const Listener m = Listener::Of<&Pointer::Hear>(&marked);
    const Listener k = Listener::Of<&Pointer::Hear>(&kept);
    bus.RegisterOnStationary(m, true);
    bus.RegisterOnStationary(k, false);
    Vector3Args move(1.0f, 2.0f, 3.0f);
    bus.RunOnStationary(&move);
    EXPECT_EQ(marked.seen, (std::vector<float>{1.0f}));
    EXPECT_EQ(kept.seen, (std::vector<float>{1.0f}));
    EXPECT_TRUE(Raise(EventTypes::OnStationary).empty()) << "the channel is not the table's entry";

    // The sweep takes the marked listener out of the channel but keeps its record in fastEvents,
    // whereas autoUnregisterEvents is emptied by a sweep.
    bus.InvokeEvent(EventTypes::LevelFinish, nullptr);
    ASSERT_EQ(bus.fastEvents.size(), 1u) << "the sweep keeps the on-stationary entries";
    // A different x value tells calls after the sweep from those before it: kept adds a 4, while
    // marked stays at its single 1.
    move.FromVector({4.0f, 0.0f, 0.0f});
    bus.RunOnStationary(&move);
    EXPECT_EQ(marked.seen, (std::vector<float>{1.0f}));
    EXPECT_EQ(kept.seen, (std::vector<float>{1.0f, 4.0f}));

    // The kept entry strikes again at the next sweep, even after an unmarked registration.
    bus.RegisterOnStationary(m, false);
    // The record from the first, marked registration is still held, so this sweep removes m again
    // although it was just registered without the mark. The move that follows does not reach it.
    bus.InvokeEvent(EventTypes::LevelRestart, nullptr);
    bus.RunOnStationary(&move);
    EXPECT_EQ(marked.seen, (std::vector<float>{1.0f}));
    EXPECT_EQ(kept.seen, (std::vector<float>{1.0f, 4.0f, 4.0f}));

    // Unregistering any listener drops the first kept entry, whichever listener it holds.
    bus.UnregisterOnStationary(k);
    // The record held m, yet unregistering k emptied the list. The listener k has left the channel
    // as well, since its values do not grow at the next run.
    EXPECT_TRUE(bus.fastEvents.empty());
    bus.RunOnStationary(&move);
    EXPECT_EQ(kept.seen, (std::vector<float>{1.0f, 4.0f, 4.0f}));
    bus.UnregisterOnStationary(k);  // nothing left to remove: no failure
}

TEST(EventArgsVector3, ToVectorFillsTheCacheFromTheFields) {
    Vector3Args args(glm::vec3(1.0f, 2.0f, 3.0f));
    // Writing to a field leaves the cached toVector3 as it was. ToVector copies the fields into
    // the cache and returns the result, here (5, 2, 3).
    args.x = 5.0f;
    EXPECT_EQ(args.ToVector(), glm::vec3(5.0f, 2.0f, 3.0f));
    EXPECT_EQ(args.toVector3, glm::vec3(5.0f, 2.0f, 3.0f));
    // Reset zeroes the fields but not the cache, so code that reads toVector3 directly sees the
    // old values until ToVector is called again.
    args.Reset();
    EXPECT_EQ(args.toVector3, glm::vec3(5.0f, 2.0f, 3.0f)) << "the cache changes only through ToVector";
    EXPECT_EQ(args.ToVector(), glm::vec3(0.0f));
}
