/*
 * Checks two components that turn an event into calls authored as data: a target object, a method
 * name and an argument. The trigger is raised by hand, while the listener is subscribed to a
 * GameEvent from its creation until its destruction.
 */
#include <gtest/gtest.h>

#include "framework/boot/QoEventTrigger.h"
#include "framework/variables/GameEvent.h"
#include "framework/variables/GameEventListener.h"
#include "support/TestWorld.h"

using testsupport::TestWorld;

TEST(EventTriggers, QoEventTriggerInvokesItsAuthoredCallsInOrder) {
    TestWorld world;
    platform::SceneObject& a = world.Make("a");
    platform::SceneObject& b = world.Make("b");
    auto& trigger = world.MakeWith<Orbek::Utility::QoEventTrigger>("trigger");
    trigger.myEvent.Add(a, "SetActive", platform::MethodArgument::FromBool(false));
    trigger.myEvent.Add(b, "SetActive", platform::MethodArgument::FromBool(false));
    world.engine().DestroyImmediate(a);  // a destroyed target is skipped, the next call still runs
    trigger.Raise();
    EXPECT_FALSE(b.activeSelf());
}

TEST(EventTriggers, GameEventListenerJoinsWhenCreatedAndLeavesWhenDestroyed) {
    TestWorld world;
    GameEvent event;
    platform::SceneObject& target = world.Make("target");
    platform::SceneObject& holder = world.Make("holder");
    // Inactive before the component is added, so creation waits until the event and the calls are
    // filled in. Activation then creates the listener, which joins the event it finds in its
    // field; joining earlier would find none.
    holder.SetActive(false);
    auto& listener = *holder.AddComponent<GameEventListener>();
    listener._GameEvent = &event;
    listener._GameEventTrigger.Add(target, "SetActive", platform::MethodArgument::FromBool(false));
    EXPECT_EQ(event.ListenerCount(), 0u) << "not created while inactive";
    holder.SetActive(true);
    EXPECT_EQ(event.ListenerCount(), 1u);
    event.Invoke(nullptr);
    EXPECT_FALSE(target.activeSelf());
    world.engine().DestroyImmediate(holder);
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Invoke(nullptr);  // nothing left to call
}
