/*
 * Raises events on an EventManager while a listener changes the bus from inside its own call,
 * either by destroying the behaviour that owns the bus or by registering more listeners. Each Ear
 * writes its name to a shared Journal and then runs its onHear callback, where the tests place the
 * disturbance. The journal therefore shows who was called, and in which order, despite the change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/EventManager.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "support/TestWorld.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;
using testsupport::TestWorld;

namespace {

using Journal = std::vector<std::string>;

struct Ear : platform::Behaviour {
    Journal* journal = nullptr;
    std::string name;
    std::function<void()> onHear;
    // The name is written before onHear runs, so the call is on record even if the callback
    // destroys objects or raises again. `journal` must be set before the first call, which MakeEar
    // does.
    void Hear(EventArgs*) {
        journal->push_back(name);
        if (onHear) onHear();
    }
};

Listener L(Ear& ear) { return Listener::Of<&Ear::Hear>(&ear); }

// With `on`, the Ear is added to that object and dies with it; otherwise it gets an object of its
// own. The journal is held by pointer and must outlive the calls.
Ear& MakeEar(TestWorld& world, Journal& journal, const std::string& name, platform::SceneObject* on = nullptr) {
    Ear& ear = on ? *on->AddComponent<Ear>() : world.MakeWith<Ear>(name);
    ear.journal = &journal;
    ear.name = name;
    return ear;
}

// The bus belongs to a behaviour, as the game's main manager holds it.
struct BusOwner : platform::Behaviour {
    std::unique_ptr<EventManager> bus = std::make_unique<EventManager>();
    BusOwner() { bus->Initialize(); }
};

}  // namespace

TEST(EventBusReentrancy, AListenerThatDestroysTheBusOwnerEndsNoOneElsesDispatch) {
    TestWorld world;
    Journal journal;
    BusOwner& owner = world.MakeWith<BusOwner>("Main");
    platform::Handle<BusOwner> ownerHandle(owner);
    // This reference dangles once the dispatch below has destroyed the owner, so the second half
    // of the test uses `next.bus` instead.
    EventManager& bus = *owner.bus;
    Ear& destroyer = MakeEar(world, journal, "destroyer");
    Ear& onOwner = MakeEar(world, journal, "onOwner", &owner.gameObject());  // dies with the bus
    Ear& after = MakeEar(world, journal, "after");
    destroyer.onHear = [&] { world.engine().DestroyImmediate(owner.gameObject()); };
    bus.Register(EventTypes::Save, L(destroyer));
    bus.Register(EventTypes::Save, L(onOwner));
    bus.Register(EventTypes::Save, L(after));

    bus.InvokeEvent(EventTypes::Save);
    EXPECT_FALSE(ownerHandle);
    // "onOwner" is missing because its object died with the owner, while "after" is still called
    // although the bus is gone. The running dispatch must therefore not need the bus once a
    // listener has returned.
    EXPECT_EQ(journal, (Journal{"destroyer", "after"})) << "the dispatch under way ends as it began";

    // A bus built again works as before.
    BusOwner& next = world.MakeWith<BusOwner>("Main again");
    destroyer.onHear = nullptr;
    next.bus->Register(EventTypes::Save, L(destroyer));
    journal.clear();
    next.bus->InvokeEvent(EventTypes::Save);
    EXPECT_EQ(journal, (Journal{"destroyer"}));
}

TEST(EventBusReentrancy, AListenerAddedDuringADispatchIsNotCalledByItAndDoesNotDisturbIt) {
    struct Case {
        const char* name;
        int added;        // listeners the first one registers while it is called
        bool raiseAgain;  // and then raises the event again, inside the dispatch
        bool addsItself;  // registers itself once more instead
    };
    const Case cases[] = {
        {"one listener", 1, false, false},
        {"enough listeners to grow the list", 100, false, false},
        {"itself again", 0, false, true},
        {"one, then a nested raise", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Journal journal;
        EventManager bus;
        bus.Initialize();
        Ear& first = MakeEar(world, journal, "first");
        Ear& second = MakeEar(world, journal, "second");
        Ear& third = MakeEar(world, journal, "third");
        std::vector<Ear*> newcomers;
        for (int i = 0; i < c.added; ++i) newcomers.push_back(&MakeEar(world, journal, "new"));
        // Lets `first` make its changes once. The nested raise calls `first` again, and without
        // this flag it would register and raise again without end.
        bool armed = true;
        Journal nested;
        first.onHear = [&] {
            if (!armed) return;
            armed = false;
            for (Ear* ear : newcomers) bus.Register(EventTypes::Shoot, L(*ear));
            if (c.addsItself) bus.Register(EventTypes::Shoot, L(first));
            if (c.raiseAgain) {
                // Sets the outer entries aside so the nested dispatch writes to an empty journal.
                // In the last case {"first"} is parked, `nested` receives first, second, third,
                // new, and the outer dispatch then goes on behind "first".
                Journal outer;
                outer.swap(journal);
                bus.InvokeEvent(EventTypes::Shoot);
                nested.swap(journal);
                journal.swap(outer);
            }
        };
        bus.Register(EventTypes::Shoot, L(first));
        bus.Register(EventTypes::Shoot, L(second));
        bus.Register(EventTypes::Shoot, L(third));

        bus.InvokeEvent(EventTypes::Shoot);
        EXPECT_EQ(journal, (Journal{"first", "second", "third"}));

        // Newcomers go to the end in the order they were added, so the case with 100 of them
        // expects 103 names.
        Journal expectedNext{"first", "second", "third"};
        if (c.addsItself) expectedNext.push_back("first");
        for (int i = 0; i < c.added; ++i) expectedNext.push_back("new");
        if (c.raiseAgain) {
            EXPECT_EQ(nested, expectedNext) << "a dispatch begun later sees the newcomers";
        }
        journal.clear();
        bus.InvokeEvent(EventTypes::Shoot);
        EXPECT_EQ(journal, expectedNext);
    }
}
