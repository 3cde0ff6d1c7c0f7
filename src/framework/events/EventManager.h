#pragma once

#include <vector>

#include "framework/events/EventArgs.h"
#include "framework/events/EventCallback.h"
#include "framework/events/EventTypes.h"
#include "framework/events/Listener.h"
#include "framework/events/ListenerChain.h"
#include "framework/events/Vector3Args.h"

namespace Orbek::Managers::Events {

// The game's event bus. Listeners of an event run in registration order, on the raiser's
// thread, before the raise returns. Level-scoped listeners register with the auto-unregister
// mark and are all removed when the level finishes or restarts.
class EventManager {
public:
    // Registrations made with the auto-unregister mark, in order.
    std::vector<EventCallback> autoUnregisterEvents;
    // On-stationary registrations made with the mark. The sweep keeps them.
    std::vector<EventCallback> fastEvents;
    // One chain per EventTypes value, indexed by the value; built by Initialize.
    std::vector<ListenerChain> events;
    // The pointer-movement channel, called without a table lookup.
    ListenerChain onStationary;

    // Builds the table and registers the sweep as the first listener of LevelFinish and
    // LevelRestart.
    void Initialize();

    void Register(EventTypes eventType, const Listener& callback, bool autoUnregister = false);
    // Removes the last listener equal to `callback`; the auto-unregister list is left alone.
    void Unregister(EventTypes eventType, const Listener& callback);
    // Calls the listeners present when the dispatch begins. A listener that throws ends the
    // dispatch and the error reaches the caller.
    void InvokeEvent(EventTypes eventType, EventArgs* eventArgs = nullptr);

    // The sweep: undoes every auto-unregister registration.
    void AutoUnregister(EventArgs* args);

    void RegisterOnStationary(const Listener& callback, bool autoUnregister = false);
    // Also drops the first entry of fastEvents, whichever listener it holds.
    void UnregisterOnStationary(const Listener& callback);
    void RunOnStationary(Vector3Args* args);

    // The chain of an event, or null (with a log line) for a value that has no entry.
    ListenerChain* Chain(EventTypes eventType, const char* operation = "Chain");

private:
    Listener Sweep();
};

}  // namespace Orbek::Managers::Events
